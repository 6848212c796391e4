#pragma once
// What the runner checks before it launches the game, so that a run that
// cannot work ends at once with a message instead of losing the player's
// progress or running on unseen.
#include <string>
#include <vector>

namespace desktop {

// The data folder as an absolute path (relative ones are taken from the
// current folder, so that paths the game stores stay valid); the given text
// when it is empty or the current folder cannot be read.
std::string absoluteFolder(const std::string& folder);

// Empty when `folder` is a directory the runner can create files in and
// remove them again; otherwise what is wrong. Never throws (a name too long
// for the file system is a reason, not an abort).
std::string unusableDataFolder(const std::string& folder);

// The asset folders that are not directories, each warned about.
std::vector<std::string> missingAssetFolders(const std::vector<std::string>& folders);

// Empty when this desktop names a display to open a window on (an X or
// Wayland display, or SDL_VIDEODRIVER); otherwise the message to stop with.
// A display named but not there is found when the window opens.
std::string missingDisplay();

}  // namespace desktop

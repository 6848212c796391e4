#pragma once
// Where the runner finds its built-in content (the generated level and asset
// packs): next to itself, so an installed copy and the build tree both work
// wherever they are placed.
#include <filesystem>
#include <string>

namespace desktop {

// The folder holding the running executable (from /proc/self/exe); empty when
// the system does not tell.
std::filesystem::path runnerDirectory();

// The built-in content for a runner in runnerDir: the installed layout's share
// folder (SUDOKU_INSTALLED_CONTENT, relative to the runner) first, then the
// build tree's content folder (SUDOKU_BUILD_CONTENT, relative to the runner).
// Empty when neither is a folder.
std::filesystem::path builtInContentFor(const std::filesystem::path& runnerDir);

// The two places, relative to the runner's folder, in the order they are tried.
const char* installedContentRelative();
const char* buildContentRelative();

}  // namespace desktop

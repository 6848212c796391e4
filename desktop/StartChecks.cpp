/*
 * Looks for reasons a run could not work and hands them back as text or a list, empty when none
 * was found. Nothing is kept between calls. Session::launch makes the data path absolute first,
 * then probes the folder the engine reports back.
 */
#include "StartChecks.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace desktop {
namespace fs = std::filesystem;

namespace {

bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

}  // namespace

std::string absoluteFolder(const std::string& folder) {
    // Empty must stay empty: it is how a run without --data lets the engine choose its own folder.
    if (folder.empty()) return folder;
    std::error_code ec;
    const fs::path absolute = fs::absolute(folder, ec);
    return ec ? folder : absolute.string();
}

std::string unusableDataFolder(const std::string& folder) {
    std::error_code ec;
    const bool directory = fs::is_directory(folder, ec);
    // Tested first, since is_directory also returns false when the lookup itself fails, and the
    // system's text then tells more.
    if (ec) return std::string(ec.message());
    if (!directory) return "not a directory";
    // Only a file really made and removed there proves the folder takes the saves
    // (a read-only mount, /proc, a folder of another user all refuse one).
    std::string probe = (fs::path(folder) / ".sudoku-write-check-XXXXXX").string();
    // mkstemp overwrites the six X's inside probe, so the unlink below gets the name really
    // created.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return std::string("cannot write there: ") + std::strerror(errno);
    ::close(fd);
    if (::unlink(probe.c_str()) != 0) return std::string("cannot remove a file there: ") + std::strerror(errno);
    return {};
}

std::vector<std::string> missingAssetFolders(const std::vector<std::string>& folders) {
    std::vector<std::string> missing;
    for (const std::string& folder : folders) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) missing.push_back(folder);
    }
    return missing;
}

std::string missingDisplay() {
    if (named("SDL_VIDEODRIVER") || named("DISPLAY") || named("WAYLAND_DISPLAY")) return {};
    return "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); "
           "run on a desktop, or with --headless";
}

}  // namespace desktop

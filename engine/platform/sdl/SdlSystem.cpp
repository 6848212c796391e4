// The clock and the data folder of a Linux desktop.
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "engine/platform/Platform.h"

namespace engine::platform {
namespace {

std::string withTrailingSlash(std::string dir) {
    if (dir.back() != '/') dir.push_back('/');
    return dir;
}

std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return ".";
}

}  // namespace

double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// $XDG_DATA_HOME/NAME/, or ~/.local/share/NAME/ when it is unset or not absolute
// (relative values are invalid for XDG and would depend on the working directory).
std::string defaultDataFolder(const std::string& folderName) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return withTrailingSlash(xdg) + folderName + "/";
    }
    return withTrailingSlash(homeDirectory()) + ".local/share/" + folderName + "/";
}

}  // namespace engine::platform

/*
 * Finds the built-in content by joining two relative paths to the running executable's folder and
 * taking the first that is an existing directory. The build can replace either path through its
 * macro. Failures give an empty path instead of an exception, so callers test for that.
 */
#include "ContentLocation.h"

#include <system_error>

#ifndef SUDOKU_INSTALLED_CONTENT
#define SUDOKU_INSTALLED_CONTENT "../share/sudoku"
#endif
#ifndef SUDOKU_BUILD_CONTENT
#define SUDOKU_BUILD_CONTENT "../content"
#endif

namespace desktop {

namespace fs = std::filesystem;

const char* installedContentRelative() { return SUDOKU_INSTALLED_CONTENT; }
const char* buildContentRelative() { return SUDOKU_BUILD_CONTENT; }

fs::path runnerDirectory() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) return {};
    return self.parent_path();
}

fs::path builtInContentFor(const fs::path& runnerDir) {
    if (runnerDir.empty()) return {};
    for (const char* relative : {installedContentRelative(), buildContentRelative()}) {
        // With the default, a runner in /opt/bin gives /opt/share/sudoku. The ".." is resolved on
        // the text alone.
        const fs::path candidate = (runnerDir / relative).lexically_normal();
        std::error_code ec;
        if (fs::is_directory(candidate, ec)) return candidate;
    }
    return {};
}

}  // namespace desktop

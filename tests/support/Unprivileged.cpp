/*
 * Lets a test running as root do part of its work as an ordinary user. A throwaway child first
 * tries the switch, so the test process keeps its rights; ReachableDir and copyForAnyone then
 * provide folders and program copies that user can enter and read.
 */
#include "support/Unprivileged.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

namespace fs = std::filesystem;

bool canRunUnprivileged() {
    // The probe forks once per process, and later calls return the stored answer.
    static const bool possible = [] {
        if (::geteuid() != 0) return false;
        const pid_t child = ::fork();
        // _exit leaves the child without running the parent's exit handlers or flushing its copied
        // stream buffers.
        if (child == 0) ::_exit(becomeUnprivileged() ? 0 : 1);
        int status = 0;
        return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }();
    return possible;
}

bool becomeUnprivileged() noexcept {
    // Groups first: once the user is switched, it may not change them.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kUnprivilegedGroup) == 0 && ::setuid(kUnprivilegedUser) == 0;
}

ReachableDir::ReachableDir(const std::string& prefix) : TempDir(prefix, "/tmp") {
    // mkdtemp makes the folder with mode 0700, which would shut out other users.
    if (::chmod(dir().c_str(), 0755) != 0) throw std::runtime_error("cannot open " + path() + " to other users");
}

namespace {

// Folders open to everyone, files readable by everyone (programs keep their
// execute bits).
void openToAnyone(const fs::path& path) {
    const fs::perms add = fs::is_directory(path)
                              ? fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec
                              : fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(path, add, fs::perm_options::add);
}

void copyOpen(const fs::path& from, const fs::path& to, const fs::path& into) {
    fs::create_directories(to.parent_path());
    // Opens the folders between the copy and `into`, leaving `into` alone; the second condition
    // ends the walk at the root if `into` is never met.
    for (fs::path folder = to.parent_path(); folder != into && folder.has_relative_path();
         folder = folder.parent_path())
        openToAnyone(folder);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    openToAnyone(to);
    if (fs::is_directory(to)) {
        for (const auto& entry : fs::recursive_directory_iterator(to)) {
            // Changing permissions follows a link and would alter its target, possibly outside the
            // copy.
            if (!entry.is_symlink()) openToAnyone(entry.path());
        }
    }
}

}  // namespace

fs::path copyForAnyone(const fs::path& program, const fs::path& content, const fs::path& into) {
    const fs::path a = fs::weakly_canonical(program);
    const fs::path b = fs::weakly_canonical(content);
    // The deepest folder holding both.
    fs::path base;
    // For /src/build/run and /src/content the base is /src, so the copies land in into/build/run
    // and into/content.
    for (auto i = a.begin(), j = b.begin(); i != a.end() && j != b.end() && *i == *j; ++i, ++j) base /= *i;
    const fs::path programCopy = into / a.lexically_relative(base);
    copyOpen(a, programCopy, into);
    copyOpen(b, into / b.lexically_relative(base), into);
    return programCopy;
}

}  // namespace testsupport

#pragma once
// Running part of a test as an unprivileged user when the suite runs as root
// (root writes any file, so a read-only file means nothing to it): whether
// the switch is possible, the switch itself, and folders that user can reach
// wherever the checkout lies (a clone in root's 0700 home folder or in a
// private temporary folder cannot be entered by it).
#include <sys/types.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace testsupport {

// The user the unprivileged parts run as ("nobody").
inline constexpr uid_t kUnprivilegedUser = 65534;
inline constexpr gid_t kUnprivilegedGroup = 65534;

// Root, and able to become the unprivileged user (a container may not let it).
bool canRunUnprivileged();

// Leaves every group and becomes the unprivileged user; false when it could
// not. Only async-signal-safe calls, for a child between fork and exec.
bool becomeUnprivileged() noexcept;

// A fresh folder of its own under /tmp (not $TMPDIR, which may lie in a
// private folder), open to every user (0755); removed with everything in it.
class ReachableDir : public TempDir {
public:
    explicit ReachableDir(const std::string& prefix);
};

// Copies `program` and the folder `content` into `into`, keeping where they
// lie relative to each other (a runner finds its content that way), every
// folder open and every file readable by any user. The copy of the program.
std::filesystem::path copyForAnyone(const std::filesystem::path& program, const std::filesystem::path& content,
                                    const std::filesystem::path& into);

}  // namespace testsupport

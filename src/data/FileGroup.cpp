#include "data/FileGroup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace record {
namespace {

std::string temporaryOf(const std::string& path) { return path + ".tmp"; }

// Writes the bytes as the whole content of a new file. Whatever was left under
// the name goes first and is never opened: a FIFO would block the open, a link
// would carry the write somewhere else.
bool writeWhole(const std::string& path, std::string_view bytes) {
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool written = true;
    while (written && !bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    const bool closed = ::close(fd) == 0;
    return written && closed;
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

FileGroup::FileGroup(std::string directory, std::string markerName, std::initializer_list<std::string> names)
    : m_directory(std::move(directory)), m_names(names) {
    if (!m_directory.empty() && m_directory.back() != '/') m_directory += '/';
    m_markerPath = m_directory + markerName;
}

bool FileGroup::mayReplace(const std::string& name) const {
    const std::string target = path(name);
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) return errno == ENOENT;
    // A rename would put a file in place of anything else, and would replace
    // even a write-protected file; those keep what they are.
    return S_ISREG(info.st_mode) && ::access(target.c_str(), W_OK) == 0;
}

bool FileGroup::renameTemporaries() const {
    for (const std::string& name : m_names) {
        const std::string target = path(name);
        if (::rename(temporaryOf(target).c_str(), target.c_str()) != 0 && errno != ENOENT) return false;
    }
    return true;
}

bool FileGroup::finishInterrupted() const {
    if (!exists(m_markerPath)) return true;
    return renameTemporaries() && ::unlink(m_markerPath.c_str()) == 0;
}

bool FileGroup::replace(std::initializer_list<std::string_view> contents) const {
    if (contents.size() != m_names.size() || !finishInterrupted()) return false;
    for (const std::string& name : m_names) {
        if (!mayReplace(name)) return false;
    }

    const auto dropTemporaries = [this] {
        for (const std::string& name : m_names) ::unlink(temporaryOf(path(name)).c_str());
    };
    auto content = contents.begin();
    for (const std::string& name : m_names) {
        if (!writeWhole(temporaryOf(path(name)), *content++)) {
            dropTemporaries();
            return false;
        }
    }
    // From here on every temporary is complete: the group is committed.
    if (!writeWhole(m_markerPath, {})) {
        ::unlink(m_markerPath.c_str());
        dropTemporaries();
        return false;
    }
    // A rename that fails now leaves the marker, so the next replacement or
    // start finishes the group before anything else touches it.
    return renameTemporaries() && ::unlink(m_markerPath.c_str()) == 0;
}

}  // namespace record

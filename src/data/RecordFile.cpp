#include "data/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/FileUtils.h"

namespace record {
namespace {

// Closes a POSIX descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports whether the close succeeded.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes the rename itself durable; a failure here does not undo the write.
void syncDirectory(const std::string& dir) {
    Descriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
}

}  // namespace

std::optional<std::string> readFile(const std::string& path) {
    return engine::FileUtils::getInstance().getStringFromFile(path, kMaxRecordBytes);
}

std::string textBeforeZero(std::string bytes) {
    if (const auto zero = bytes.find('\0'); zero != std::string::npos) bytes.resize(zero);
    return bytes;
}

namespace {

enum class Durability { Synced, Unsynced };

bool writeThroughTemporary(const std::string& path, std::string_view text, Durability durability) {
    // A rename would replace even a write-protected file; one that could not be
    // written in place keeps its content.
    if (::access(path.c_str(), W_OK) != 0 && errno != ENOENT) return false;
    const std::string temporary = path + ".tmp";
    // A fresh file of our own: whatever a crash left under the temporary name
    // (a FIFO would block the open, a link would lead elsewhere) goes first.
    ::unlink(temporary.c_str());
    Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.valid()) return false;
    const bool written =
        writeAll(fd.get(), text) && (durability == Durability::Unsynced || ::fsync(fd.get()) == 0);
    if (!fd.close() || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (durability == Durability::Synced) syncDirectory(directoryOf(path));
    return true;
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view text) {
    return writeThroughTemporary(path, text, Durability::Synced);
}

bool writeDefaultFile(const std::string& path, std::string_view text) {
    return writeThroughTemporary(path, text, Durability::Unsynced);
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

// unlink, not remove: a directory in the record's place is not ours to delete.
bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace record

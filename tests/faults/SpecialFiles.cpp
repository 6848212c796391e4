/*
 * Makes one non-regular filesystem entry per call, and lists and names the kinds so that a test
 * can loop over them. A failed system call comes back as false, with errno not reported.
 */
#include "SpecialFiles.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace faults {

const std::vector<SpecialFile>& allSpecialFiles() {
    static const std::vector<SpecialFile> kinds{SpecialFile::Directory, SpecialFile::Fifo, SpecialFile::Socket,
                                                SpecialFile::Device, SpecialFile::DanglingSymlink};
    return kinds;
}

std::string nameOf(SpecialFile kind) {
    switch (kind) {
    case SpecialFile::Directory: return "Directory";
    case SpecialFile::Fifo: return "Fifo";
    case SpecialFile::Socket: return "Socket";
    case SpecialFile::Device: return "Device";
    case SpecialFile::DanglingSymlink: return "DanglingSymlink";
    }
    return "Unknown";
}

bool makeSpecialFile(const std::string& path, SpecialFile kind) {
    switch (kind) {
    case SpecialFile::Directory: return ::mkdir(path.c_str(), 0755) == 0;
    case SpecialFile::Fifo: return ::mkfifo(path.c_str(), 0644) == 0;
    // A link needs no privileges, while making a device node with mknod usually does.
    case SpecialFile::Device: return ::symlink("/dev/zero", path.c_str()) == 0;
    // symlink does not check its target: "save" becomes a link to "save.nowhere".
    case SpecialFile::DanglingSymlink: return ::symlink((path + ".nowhere").c_str(), path.c_str()) == 0;
    case SpecialFile::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The terminating zero must fit too: with Linux's 108-byte sun_path, 107 characters pass
        // and 108 fail.
        if (path.size() >= sizeof address.sun_path) return false;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0) return false;
        // bind is what creates the file, and it fails if the path already exists.
        const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);  // the socket file stays
        return bound;
    }
    }
    return false;
}

}  // namespace faults

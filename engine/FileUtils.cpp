/*
 * Turns file names into paths, reads regular files into memory, and chooses and creates the
 * writable folder. Lookup and reading are separate steps: a relative name goes through
 * fullPathForFilename first, and the readers open whatever path they are given. Both readers share
 * one template and differ only in the buffer they fill. The search list and the writable-folder
 * settings are state of the single instance, so a change affects later calls everywhere.
 */
#include "engine/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/platform/Platform.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Lookup joins folder and name by plain concatenation, so the slash must be there: "assets"
// becomes "assets/", "/" stays as it is.
std::string withTrailingSlash(std::string dir) {
    if (dir.empty()) return "./";
    if (dir.back() != '/') dir.push_back('/');
    return dir;
}

bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

void createDirectories(const std::string& dir) {
    std::error_code ignored;
    fs::create_directories(dir, ignored);
}

// Reads a file with plain POSIX calls. Only a regular file is read: a
// directory, FIFO, socket or device reads as missing. The open does not wait
// (a FIFO without a writer would block it for ever) and reads stop after
// maxBytes.
template <typename Buffer>
std::optional<Buffer> readRegularFile(const std::string& path, std::size_t maxBytes) {
    if (path.empty()) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    // Checks the open descriptor, not the path, so the file checked is the file read even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    Buffer data;
    // The reported size only saves reallocations; the loop reads until end of file, so a file
    // reporting 0 is still read.
    if (info.st_size > 0) data.reserve(std::min(static_cast<std::size_t>(info.st_size), maxBytes));
    char chunk[64 * 1024];
    while (data.size() < maxBytes) {
        // The last request shrinks to the cap: with maxBytes 100000, a full first read of 65536
        // leaves 34464 to ask for.
        const ssize_t got = ::read(fd, chunk, std::min(sizeof chunk, maxBytes - data.size()));
        if (got == 0) break;
        if (got < 0) {
            // A signal interrupted the read before any data came, so it is retried; any other
            // error discards what was read.
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        data.insert(data.end(), chunk, chunk + got);
    }
    ::close(fd);
    return data;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() = default;

void FileUtils::addSearchPath(const std::string& dir) { searchPaths_.push_back(withTrailingSlash(dir)); }

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) {
    searchPaths_.clear();
    for (const auto& dir : dirs) addSearchPath(dir);
}

const std::vector<std::string>& FileUtils::getSearchPaths() const { return searchPaths_; }

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    if (isAbsolute(filename)) return filename;
    std::error_code ec;
    if (searchPaths_.empty()) {
        // No search path configured: the working directory is the only place to look.
        return fs::exists(filename, ec) ? filename : std::string{};
    }
    for (const auto& dir : searchPaths_) {
        std::string candidate = dir + filename;
        // Accepts directories too, which isDirectoryExist relies on; isFileExist narrows the
        // result afterwards.
        if (fs::exists(candidate, ec)) return candidate;
    }
    return {};
}

std::optional<std::vector<std::uint8_t>> FileUtils::getDataFromFile(const std::string& fullPath,
                                                                    std::size_t maxBytes) const {
    return readRegularFile<std::vector<std::uint8_t>>(fullPath, maxBytes);
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& fullPath, std::size_t maxBytes) const {
    return readRegularFile<std::string>(fullPath, maxBytes);
}

std::string FileUtils::getWritablePath() const {
    // An explicit path wins over the data-folder name. The folder is created on every call, so one
    // deleted meanwhile is made again.
    std::string path = writablePath_.empty() ? (dataFolderName_.empty() ? std::string("./") : platform::defaultDataFolder(dataFolderName_)) : writablePath_;
    createDirectories(path);
    return path;
}

void FileUtils::setWritablePath(const std::string& dir) {
    // Empty stays empty here instead of becoming "./", because it marks the default as being in
    // force.
    writablePath_ = dir.empty() ? std::string{} : withTrailingSlash(dir);
    if (!writablePath_.empty()) createDirectories(writablePath_);
}

void FileUtils::setDataFolderName(const std::string& name) {
    // One plain folder name: anything with a separator or a dot-only name would
    // leave the user's data home.
    const bool plain = name.find('/') == std::string::npos && name != "." && name != "..";
    dataFolderName_ = plain ? name : std::string{};
}

bool FileUtils::isFileExist(const std::string& path) const { return isRegularFile(fullPathForFilename(path)); }

bool FileUtils::isDirectoryExist(const std::string& path) const {
    const std::string full = fullPathForFilename(path);
    if (full.empty()) return false;
    std::error_code ec;
    // An absolute path comes back from the lookup unchecked, so this test also decides whether it
    // exists.
    return fs::is_directory(full, ec);
}

}  // namespace engine

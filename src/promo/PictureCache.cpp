/*
 * Gives each picture address a stable file path inside the cache folder and keeps that folder
 * within its bounds. A name joins a hash of the whole address with a readable, cleaned tail, so
 * the hash tells addresses apart and the tail is only an aid. Trimming lists the folder, sorts it
 * by age and deletes from the oldest end.
 */
#include "promo/PictureCache.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <tuple>
#include <vector>

namespace promo {
namespace {

constexpr std::size_t kTailLength = 48;

// FNV-1a, 64 bits: stable across runs and builds, so a picture cached by one
// run is found by the next.
std::uint64_t addressHash(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        // The cast stops bytes above 127 from being sign-extended, which would change the hash
        // where char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

bool safeNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-' || c == '_';
}

}  // namespace

std::string pictureCacheName(std::string_view address) {
    const std::size_t slash = address.find_last_of('/');
    // An address ending in a slash has an empty tail; its name is then the hash and "_" alone.
    std::string_view tail = slash == std::string_view::npos ? address : address.substr(slash + 1);
    if (tail.size() > kTailLength) tail = tail.substr(tail.size() - kTailLength);

    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(addressHash(address)));
    std::string name(hash);
    name += '_';
    for (const char c : tail) name += safeNameChar(c) ? c : '_';
    return name;
}

std::string pictureCacheFolder(const std::string& writableDir) {
    std::string folder = writableDir;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    folder += kPictureCacheFolder;
    folder += '/';
    return folder;
}

std::string pictureCachePath(const std::string& writableDir, std::string_view address) {
    return pictureCacheFolder(writableDir) + pictureCacheName(address);
}

std::size_t trimPictureCache(const std::string& folder, const std::set<std::string>& keep, std::size_t maxFiles,
                             std::uintmax_t maxBytes) {
    namespace fs = std::filesystem;
    struct File {
        fs::file_time_type modified;
        std::string path;
        std::uintmax_t bytes;
    };
    std::vector<File> files;
    std::uintmax_t total = 0;
    std::error_code ec;
    // A folder that cannot be opened sets ec, so the loop is skipped and 0 is returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError) || it->is_symlink(entryError)) continue;
        const std::uintmax_t bytes = it->file_size(entryError);
        const fs::file_time_type modified = it->last_write_time(entryError);
        if (entryError) continue;
        files.push_back({modified, it->path().string(), bytes});
        total += bytes;
    }
    std::sort(files.begin(), files.end(),
              [](const File& a, const File& b) { return std::tie(a.modified, a.path) < std::tie(b.modified, b.path); });
    std::size_t count = files.size();
    std::size_t removed = 0;
    for (const File& file : files) {
        if (count <= maxFiles && total <= maxBytes) break;
        // Paths are compared as text, so keep must spell them as folder plus name. A kept file
        // still counts, so the folder can stay over its bounds when the kept files alone exceed
        // them.
        if (keep.count(file.path) != 0) continue;
        std::error_code removeError;
        // A file that could not be deleted stays in the totals, and the next oldest is tried.
        if (!fs::remove(file.path, removeError)) continue;
        --count;
        total -= file.bytes;
        ++removed;
    }
    return removed;
}

}  // namespace promo

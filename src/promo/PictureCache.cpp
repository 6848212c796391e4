#include "promo/PictureCache.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

namespace promo {
namespace {

constexpr std::size_t kTailLength = 48;

// FNV-1a, 64 bits: stable across runs and builds, so a picture cached by one
// run is found by the next.
std::uint64_t addressHash(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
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

}  // namespace promo

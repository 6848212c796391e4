#pragma once
// Where the downloaded catalogue pictures are kept: a folder of their own
// under the writable directory, one file per picture address. A file name is
// made from the whole address, so no address (one ending in "/" or "..", or
// naming one of the game's own files) can reach outside the folder, and two
// addresses with the same last part do not share a file.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace promo {

// The folder under the writable directory.
inline constexpr std::string_view kPictureCacheFolder = "more_cache";

// The file name (no folder) for a picture address: a 16-digit hash of the
// whole address, "_", and the address's last part reduced to letters, digits,
// '.', '-' and '_' (at most its last 48 characters, so the extension stays).
std::string pictureCacheName(std::string_view address);

// The cache folder's path: writable directory + folder + "/".
std::string pictureCacheFolder(const std::string& writableDir);
// Folder path + pictureCacheName(address).
std::string pictureCachePath(const std::string& writableDir, std::string_view address);

// Bounds the folder: while it holds more than maxFiles files or more than
// maxBytes in all, its oldest file (by modification time, then name) that is
// not in `keep` (full paths) is deleted. Anything but a regular file is left
// alone and not counted. Returns the number of files deleted.
std::size_t trimPictureCache(const std::string& folder, const std::set<std::string>& keep, std::size_t maxFiles,
                             std::uintmax_t maxBytes);

}  // namespace promo

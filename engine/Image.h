#pragma once
// Decoded images (RGBA, 8 bits per channel, rows top to bottom) and the cache
// that sprites take them from.
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
    // The largest picture decoded (width times height, 16 MB of pixels); no
    // screen needs more, and the cap bounds what one hostile file can cost.
    static constexpr std::int64_t kMaxPixels = 2048 * 2048;
    // No cap on a side beyond kMaxPixels.
    static constexpr std::int64_t kAnySide = kMaxPixels;

    // Decodes the formats the game ships, PNG and WebP, and nothing else. The
    // size in the file's header is checked before any pixel is decoded: a
    // picture with no pixels, more than kMaxPixels or a side longer than
    // maxSide does not decode (callers that show a picture small pass the
    // size they draw it at, so an oversized one costs nothing).
    // Nullopt when the file is missing, not a regular file or does not decode.
    static std::optional<Image> loadFromFile(const std::string& fullPath, std::int64_t maxSide = kAnySide);
    static std::optional<Image> decode(std::span<const std::uint8_t> bytes, std::string path = {},
                                       std::int64_t maxSide = kAnySide);
    // Whether the bytes start with the header of a PNG or WebP picture that
    // decode() would accept by its size (the pixels themselves are not read).
    static bool headerFits(std::span<const std::uint8_t> bytes, std::int64_t maxSide = kAnySide);
    static Image fromPixels(int width, int height, std::vector<std::uint8_t> rgba, std::string path = {});
    // As loadFromFile, the file checked to decode the same way, but holding only
    // the file's bytes until its pixels are first asked for: a picture nothing
    // draws (a headless run draws only its screenshots) costs no pixel memory,
    // and loading one keeps no converted copy of it.
    static std::optional<Image> loadOnDemand(const std::string& fullPath);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // width * height * 4 bytes: R, G, B, A; first row is the top of the picture.
    // A picture loaded on demand is decoded here the first time (on the
    // engine's main thread, which draws).
    const std::vector<std::uint8_t>& getPixels() const;
    const std::string& getPath() const { return path_; }

private:
    int width_ = 0;
    int height_ = 0;
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::vector<std::uint8_t> encoded_;  // the file, until the pixels are decoded
    std::string path_;
};

// Images by full path. A file replaced on disk (newer time or other size) is
// decoded again on its next use.
class TextureCache {
public:
    static TextureCache& getInstance();

    // Looks the name up through FileUtils; nullptr when it is missing or does
    // not decode (reported once per name on stderr).
    std::shared_ptr<const Image> addImage(const std::string& filename);
    // Same, without the report: for callers that only probe a file.
    std::shared_ptr<const Image> tryAddImage(const std::string& filename);
    void removeImageForFile(const std::string& filename);
    void removeAll();
    std::size_t size() const { return images_.size(); }

private:
    TextureCache() = default;
    struct Entry {
        std::shared_ptr<const Image> image;
        std::time_t modified = 0;
        std::uintmax_t bytes = 0;
    };
    std::shared_ptr<const Image> load(const std::string& filename, bool report);
    std::map<std::string, Entry> images_;
    std::set<std::string> reported_;
};

}  // namespace engine

/*
 * Loads PNG and WebP pictures and shares them between users by full path. Each route from encoded
 * bytes to pixels first reads the size from the header and refuses one that is too large, and only
 * then calls the platform's decoder, whose answer is checked again. loadFromFile() and decode()
 * give pixels at once, while loadOnDemand() may keep the encoded bytes until getPixels() first
 * needs them. TextureCache loads on demand and reuses an image while the file's time and size stay
 * the same.
 */
#include "engine/Image.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iostream>
#include <string_view>

#include "engine/FileUtils.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

using platform::ImageFormat;

struct ImageHeader {
    ImageFormat format;
    std::int64_t width;
    std::int64_t height;
};

std::uint32_t bigEndian32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

std::uint32_t littleEndian(std::span<const std::uint8_t> b, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;) value = value << 8 | b[at + i];
    return value;
}

bool startsWith(std::span<const std::uint8_t> b, std::size_t at, std::string_view text) {
    return b.size() >= at + text.size() && std::memcmp(b.data() + at, text.data(), text.size()) == 0;
}

// The format and the picture size the file's header claims, read from the
// bytes alone; nothing for any other format or a header cut short.
std::optional<ImageHeader> readHeader(std::span<const std::uint8_t> b) {
    // The first chunk's name stands at 12, after the 8-byte signature and a 4-byte length; width
    // and height follow at 16 and 20, hence at least 24 bytes.
    if (startsWith(b, 0, "\x89PNG\r\n\x1a\n") && startsWith(b, 12, "IHDR") && b.size() >= 24) {
        return ImageHeader{ImageFormat::Png, bigEndian32(b, 16), bigEndian32(b, 20)};
    }
    if (!startsWith(b, 0, "RIFF") || !startsWith(b, 8, "WEBP")) return std::nullopt;
    if (startsWith(b, 12, "VP8X") && b.size() >= 30) {  // extended: 24-bit canvas size minus one
        return ImageHeader{ImageFormat::WebP, std::int64_t{littleEndian(b, 24, 3)} + 1,
                           std::int64_t{littleEndian(b, 27, 3)} + 1};
    }
    if (startsWith(b, 12, "VP8L") && b.size() >= 25 && b[20] == 0x2f) {  // lossless: 14-bit sizes minus one
        // Width minus one is in the low 14 bits and height minus one in the next 14: 7848575 is
        // 479 * 16384 + 639, a picture of 640 by 480.
        const std::uint32_t bits = littleEndian(b, 21, 4);
        return ImageHeader{ImageFormat::WebP, std::int64_t{bits & 0x3fff} + 1, std::int64_t{(bits >> 14) & 0x3fff} + 1};
    }
    if (startsWith(b, 12, "VP8 ") && b.size() >= 30 && b[23] == 0x9d && b[24] == 0x01 && b[25] == 0x2a) {  // lossy
        // The top two bits of each field are a scaling hint and are masked off. Sizes are stored
        // as they are here, so 0 is possible and is left to acceptableSize() to refuse.
        return ImageHeader{ImageFormat::WebP, std::int64_t{littleEndian(b, 26, 2) & 0x3fff},
                           std::int64_t{littleEndian(b, 28, 2) & 0x3fff}};
    }
    return std::nullopt;
}

bool acceptableSize(std::int64_t width, std::int64_t height, std::int64_t maxSide) {
    const std::int64_t side = std::min(maxSide, Image::kMaxPixels);
    // Both sides are capped before the multiplication, so the product stays within 2^44 and cannot
    // overflow. 4096 by 1024 is exactly the limit and passes, 4096 by 1025 is refused.
    return width > 0 && height > 0 && width <= side && height <= side && width * height <= Image::kMaxPixels;
}

// The bytes of the picture's RGBA rows.
std::size_t rgbaBytes(const platform::Pixels& picture) {
    return static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4;
}

// No picture the game ships comes near this size; a longer file is not read to its end.
constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;

}  // namespace

std::optional<Image> Image::loadFromFile(const std::string& fullPath, std::int64_t maxSide) {
    const auto bytes = FileUtils::getInstance().getDataFromFile(fullPath, kMaxFileBytes);
    if (!bytes) return std::nullopt;
    return decode(*bytes, fullPath, maxSide);
}

std::optional<Image> Image::loadOnDemand(const std::string& fullPath) {
    auto bytes = FileUtils::getInstance().getDataFromFile(fullPath, kMaxFileBytes);
    if (!bytes) return std::nullopt;
    const auto header = readHeader(*bytes);
    if (!header || !acceptableSize(header->width, header->height, kAnySide)) return std::nullopt;
    // The same limits that decode() uses with kAnySide, so the later decode in getPixels() is held
    // to what was checked here.
    const platform::ImageLimits limits{kMaxPixels, kMaxPixels};
    std::optional<platform::Pixels> checked = platform::imageDecoder().check(header->format, *bytes, limits);
    if (!checked || !acceptableSize(checked->width, checked->height, kAnySide)) return std::nullopt;
    // A platform that decoded the picture already: its pixels are kept.
    if (!checked->rgba.empty() && checked->rgba.size() != rgbaBytes(*checked)) return std::nullopt;
    Image image;
    image.width_ = checked->width;
    image.height_ = checked->height;
    image.path_ = fullPath;
    if (checked->rgba.empty()) {
        image.encoded_ = std::move(*bytes);
    } else {
        image.pixels_ = std::move(checked->rgba);
    }
    return image;
}

// Changes mutable members without a lock, and the cache shares one Image among its holders, so
// first calls must not run on two threads at once.
const std::vector<std::uint8_t>& Image::getPixels() const {
    if (encoded_.empty()) return pixels_;
    // The same bytes decoded again, as they were when checked.
    if (std::optional<Image> decoded = decode(encoded_, path_);
        decoded && decoded->width_ == width_ && decoded->height_ == height_) {
        pixels_ = std::move(decoded->pixels_);
    }
    // Emptied even when decoding failed, so later calls return at once with whatever pixels_
    // holds, an empty vector in that case.
    encoded_ = {};
    return pixels_;
}

std::optional<Image> Image::decode(std::span<const std::uint8_t> bytes, std::string path, std::int64_t maxSide) {
    const auto header = readHeader(bytes);
    if (!header || !acceptableSize(header->width, header->height, maxSide)) return std::nullopt;
    const platform::ImageLimits limits{std::min(maxSide, Image::kMaxPixels), Image::kMaxPixels};
    std::optional<platform::Pixels> decoded = platform::imageDecoder().decode(header->format, bytes, limits);
    if (!decoded || !acceptableSize(decoded->width, decoded->height, maxSide)) return std::nullopt;
    // getPixels() promises width * height * 4 bytes, so a buffer of any other length is refused.
    if (decoded->rgba.size() != rgbaBytes(*decoded)) return std::nullopt;
    Image image;
    image.width_ = decoded->width;
    image.height_ = decoded->height;
    image.path_ = std::move(path);
    image.pixels_ = std::move(decoded->rgba);
    return image;
}

bool Image::headerFits(std::span<const std::uint8_t> bytes, std::int64_t maxSide) {
    const auto header = readHeader(bytes);
    return header && acceptableSize(header->width, header->height, maxSide);
}

Image Image::fromPixels(int width, int height, std::vector<std::uint8_t> rgba, std::string path) {
    Image image;
    image.width_ = width;
    image.height_ = height;
    image.pixels_ = std::move(rgba);
    // A short buffer is padded with zero bytes, transparent black, and a long one is cut; 2 by 2
    // gives 16 bytes. Neither side may be negative, since the cast would make it huge.
    image.pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    image.path_ = std::move(path);
    return image;
}

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

std::shared_ptr<const Image> TextureCache::addImage(const std::string& filename) { return load(filename, true); }

std::shared_ptr<const Image> TextureCache::tryAddImage(const std::string& filename) { return load(filename, false); }

std::shared_ptr<const Image> TextureCache::load(const std::string& filename, bool report) {
    if (filename.empty()) return nullptr;  // no picture asked for: nothing to report
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(filename);
    struct stat info {};
    const bool exists = !fullPath.empty() && ::stat(fullPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    if (exists) {
        auto cached = images_.find(fullPath);
        if (cached != images_.end() && cached->second.modified == info.st_mtime &&
            cached->second.bytes == static_cast<std::uintmax_t>(info.st_size)) {
            return cached->second.image;
        }
        if (auto decoded = Image::loadOnDemand(fullPath)) {
            auto image = std::make_shared<const Image>(std::move(*decoded));
            // The time and size come from the stat before the read, so a file replaced in between
            // carries the old stamp and is loaded again at the next use.
            images_[fullPath] = Entry{image, info.st_mtime, static_cast<std::uintmax_t>(info.st_size)};
            return image;
        }
        // Drops a picture cached from an earlier content of the file; holders of its shared
        // pointer keep it alive.
        images_.erase(fullPath);
    }
    // Only a reporting call enters the name, so an earlier tryAddImage() does not silence
    // addImage().
    if (report && reported_.insert(filename).second) {
        std::cerr << "engine: cannot load image \"" << filename << "\""
                  << (exists ? " (not a readable image)" : " (file not found)") << '\n';
    }
    return nullptr;
}

void TextureCache::removeImageForFile(const std::string& filename) {
    images_.erase(FileUtils::getInstance().fullPathForFilename(filename));
}

// Names already reported stay in reported_, so clearing the cache does not repeat messages.
void TextureCache::removeAll() { images_.clear(); }

}  // namespace engine

#include "engine/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <cstring>
#include <iostream>

#include "engine/FileUtils.h"

namespace engine {
namespace {

void initDecoders() {
    static const bool initialised = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP);
        return true;
    }();
    (void)initialised;
}

}  // namespace

std::optional<Image> Image::loadFromFile(const std::string& fullPath) {
    if (fullPath.empty()) return std::nullopt;
    initDecoders();
    SDL_Surface* decoded = IMG_Load(fullPath.c_str());
    if (!decoded) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) return std::nullopt;

    Image image;
    image.width_ = rgba->w;
    image.height_ = rgba->h;
    image.path_ = fullPath;
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    image.pixels_.resize(rowBytes * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        std::memcpy(image.pixels_.data() + rowBytes * static_cast<std::size_t>(row),
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(row) * rgba->pitch,
                    rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

Image Image::fromPixels(int width, int height, std::vector<std::uint8_t> rgba, std::string path) {
    Image image;
    image.width_ = width;
    image.height_ = height;
    image.pixels_ = std::move(rgba);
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
    if (filename.empty()) return nullptr;   // no picture asked for: nothing to report
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(filename);
    struct stat info {};
    const bool exists = !fullPath.empty() && ::stat(fullPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    if (exists) {
        auto cached = images_.find(fullPath);
        if (cached != images_.end() && cached->second.modified == info.st_mtime &&
            cached->second.bytes == static_cast<std::uintmax_t>(info.st_size)) {
            return cached->second.image;
        }
        if (auto decoded = Image::loadFromFile(fullPath)) {
            auto image = std::make_shared<const Image>(std::move(*decoded));
            images_[fullPath] = Entry{image, info.st_mtime, static_cast<std::uintmax_t>(info.st_size)};
            return image;
        }
        images_.erase(fullPath);
    }
    if (report && reported_.insert(filename).second) {
        std::cerr << "engine: cannot load image \"" << filename << "\""
                  << (exists ? " (not a readable image)" : " (file not found)") << '\n';
    }
    return nullptr;
}

void TextureCache::removeImageForFile(const std::string& filename) {
    images_.erase(FileUtils::getInstance().fullPathForFilename(filename));
}

void TextureCache::removeAll() { images_.clear(); }

}  // namespace engine

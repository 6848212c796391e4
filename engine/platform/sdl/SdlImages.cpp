// PNG and WebP through SDL_image, converted to the engine's RGBA rows.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlSurface.h"

namespace engine::platform {
namespace {

// The picture as SDL_image decodes it, or null when it does not or is larger
// than the limits.
SDL_Surface* load(ImageFormat format, std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    static const bool initialised = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP);
        return true;
    }();
    (void)initialised;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX)));
    if (!stream) return nullptr;
    SDL_Surface* decoded = format == ImageFormat::Png ? IMG_LoadPNG_RW(stream) : IMG_LoadWEBP_RW(stream);
    SDL_RWclose(stream);
    if (!decoded) return nullptr;
    // A picture larger than its header said is not converted at all.
    if (decoded->w > limits.maxSide || decoded->h > limits.maxSide ||
        std::int64_t{decoded->w} * decoded->h > limits.maxPixels) {
        SDL_FreeSurface(decoded);
        return nullptr;
    }
    return decoded;
}

class SdlImageDecoder : public ImageDecoder {
public:
    std::optional<Pixels> decode(ImageFormat format, std::span<const std::uint8_t> bytes,
                                 const ImageLimits& limits) override {
        SDL_Surface* decoded = load(format, bytes, limits);
        if (!decoded) return std::nullopt;
        return sdl::takeRgbaPixels(decoded);
    }

    std::optional<Pixels> check(ImageFormat format, std::span<const std::uint8_t> bytes,
                                const ImageLimits& limits) override {
        SDL_Surface* decoded = load(format, bytes, limits);
        if (!decoded) return std::nullopt;
        Pixels size;
        size.width = decoded->w;
        size.height = decoded->h;
        SDL_FreeSurface(decoded);
        return size;
    }
};

}  // namespace

ImageDecoder& imageDecoder() {
    static SdlImageDecoder decoder;
    return decoder;
}

}  // namespace engine::platform

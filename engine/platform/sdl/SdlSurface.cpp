/*
 * Copies an SDL surface into tightly packed RGBA rows, taking over the surface and freeing it
 * whether or not the conversion succeeds.
 */
#include "engine/platform/sdl/SdlSurface.h"

#include <SDL.h>

#include <cstring>

namespace engine::platform::sdl {

std::optional<Pixels> takeRgbaPixels(SDL_Surface* surface) {
    if (surface == nullptr) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (rgba == nullptr) return std::nullopt;
    Pixels pixels;
    pixels.width = rgba->w;
    pixels.height = rgba->h;
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    pixels.rgba.resize(rowBytes * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba);
    // SDL may pad its rows, so the source advances by pitch and the target by rowBytes. A picture
    // 3 pixels wide copies 12 bytes a row, even where the pitch is 16.
    for (int row = 0; row < rgba->h; ++row) {
        std::memcpy(pixels.rgba.data() + rowBytes * static_cast<std::size_t>(row),
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(row) * rgba->pitch,
                    rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return pixels;
}

}  // namespace engine::platform::sdl

#pragma once
// SDL surfaces to and from the engine's RGBA pixels.
#include <optional>

#include "engine/platform/Platform.h"

struct SDL_Surface;

namespace engine::platform::sdl {

// The surface's pixels as RGBA rows (converted when it has another format);
// frees the surface. Nothing when it cannot be converted.
std::optional<Pixels> takeRgbaPixels(SDL_Surface* surface);

}  // namespace engine::platform::sdl

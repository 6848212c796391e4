#pragma once
// A picture in memory drawn by SDL's software renderer: no display needed.
// For screenshots, tests and the headless benchmark.
#include <memory>
#include <string>

#include "engine/DrawList.h"
#include "engine/Types.h"
#include "engine/platform/sdl/DrawListRenderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine::render {

class OffscreenCanvas {
public:
    OffscreenCanvas(int width, int height);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    // False (with the reason in error()) when SDL could not make the surface.
    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Clears to the colour, then draws the list with the design area stretched
    // over the whole picture.
    void drawFrame(const DrawList& list, const Size& designSize, const Color3B& background = Color3B::BLACK);

    // The pixel at (x, y), origin top left; transparent black outside.
    Color4B pixel(int x, int y) const;
    // Writes the picture as PNG; false with a message.
    bool savePng(const std::string& path, std::string& error) const;

    DrawListRenderer& drawer() { return *drawer_; }
    SDL_Surface* surface() const { return surface_; }

private:
    int width_ = 0;
    int height_ = 0;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<DrawListRenderer> drawer_;
    std::string error_;
};

}  // namespace engine::render

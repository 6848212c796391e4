/*
 * Draws frames into a surface in memory and lets the result be read back by pixel or written as
 * PNG. The constructor makes the surface, the software renderer and the drawer in that order, each
 * resting on the one before, and stops at the first failure with the reason in error_.
 * CanvasPicture puts the canvas behind the Picture interface. The createPicture function returns
 * an object even when that setup failed, so ok() has to be asked.
 */
#include "engine/platform/sdl/OffscreenCanvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/platform/Platform.h"

namespace engine::render {

OffscreenCanvas::OffscreenCanvas(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_ == nullptr) {
        error_ = std::string("cannot make a picture: ") + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) {
        error_ = std::string("cannot make the software renderer: ") + SDL_GetError();
        return;
    }
    drawer_ = std::make_unique<DrawListRenderer>(renderer_);
}

OffscreenCanvas::~OffscreenCanvas() {
    drawer_.reset();  // its textures belong to the renderer
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    // The software renderer draws into this surface, so the surface is freed last.
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

void OffscreenCanvas::drawFrame(const DrawList& list, const Size& designSize, const Color3B& background) {
    if (!ok()) return;
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
    SDL_RenderClear(renderer_);
    drawer_->render(list, PixelMapping::exactFit(designSize, width_, height_));
    // SDL may queue draw calls; flushing makes sure they have reached the surface before pixel or
    // savePng reads it.
    SDL_RenderFlush(renderer_);
}

Color4B OffscreenCanvas::pixel(int x, int y) const {
    if (surface_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    // Rows are stepped by pitch, since SDL may pad them beyond width * 4 bytes. Within a row, x =
    // 3 starts at byte 12.
    const auto* row =
        static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;  // RGBA32: bytes R, G, B, A
    return Color4B(p[0], p[1], p[2], p[3]);
}

bool OffscreenCanvas::savePng(const std::string& path, std::string& error) const {
    if (surface_ == nullptr) {
        error = error_;
        return false;
    }
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        // SDL_image reports its errors through SDL, so SDL_GetError has the reason.
        error = "cannot write '" + path + "': " + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace engine::render

namespace engine::platform {
namespace {

class CanvasPicture : public Picture {
public:
    CanvasPicture(int width, int height) : canvas_(width, height) {}
    bool ok() const override { return canvas_.ok(); }
    const std::string& error() const override { return canvas_.error(); }
    void draw(const DrawList& list, const Size& design, const Color3B& background) override {
        canvas_.drawFrame(list, design, background);
    }
    Color4B pixel(int x, int y) const override { return canvas_.pixel(x, y); }
    bool savePng(const std::string& path, std::string& error) const override { return canvas_.savePng(path, error); }

private:
    render::OffscreenCanvas canvas_;
};

}  // namespace

std::unique_ptr<Picture> createPicture(int width, int height) { return std::make_unique<CanvasPicture>(width, height); }

}  // namespace engine::platform

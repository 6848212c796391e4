// A window of SDL2 with an SDL renderer: events become the engine's input,
// draw lists are drawn by the DrawListRenderer.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/DrawList.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/DrawListRenderer.h"
#include "engine/platform/sdl/OffscreenCanvas.h"
#include "engine/platform/sdl/SdlEventPump.h"
#include "engine/platform/sdl/SdlKeys.h"
#include "engine/render/ChangedArea.h"
#include "engine/render/PixelMapping.h"

namespace engine::platform {
namespace {

// A variable that is set but empty counts as not set.
bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// open must succeed before present or capture, which use the renderer and the drawer without
// testing them. The size queries and rendererName can be called earlier and then give zeros or an
// empty string.
class SdlWindow : public Window {
public:
    SdlWindow() = default;
    ~SdlWindow() override {
        // Taken down in the reverse order of making: the drawer works on the renderer, and the
        // renderer on the window. Each step tests its own member, so a window whose open stopped
        // halfway is cleaned up too.
        drawer_.reset();
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool open(const WindowOptions& options, Renderer renderer, std::string& error) override {
        // Linear scaling. SDL reads the hint when a texture is created, so it is set before there
        // is a renderer.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        // Only X named: SDL need not try Wayland first (which complains on the terminal).
        if (!named("SDL_VIDEODRIVER") && !named("WAYLAND_DISPLAY") && named("DISPLAY")) {
            // The driver is chosen inside SDL_InitSubSystem, so the hint has to be set before it.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        // Set before any later step can fail, so that the destructor matches the start above on
        // those paths too.
        videoStarted_ = true;
        // Without a reachable display SDL may settle on a driver that shows nothing.
        const char* driver = SDL_GetCurrentVideoDriver();
        // A driver named in the environment is taken as it is, even one that shows nothing, which
        // lets a run without a display open a window.
        if (!named("SDL_VIDEODRIVER") && (driver == nullptr || (std::strcmp(driver, "x11") != 0 &&
                                                                std::strcmp(driver, "wayland") != 0))) {
            error = std::string("no display to open a window on (only the '") + (driver != nullptr ? driver : "?") +
                    "' video driver started)";
            return false;
        }
        // A size the screen cannot hold opens as large as its usable area allows.
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {};
        const render::PixelRect size = render::shrinkToFit(options.width, options.height, {0, 0, usable.w, usable.h});
        // With high DPI allowed, the window can have more pixels than points, which is why the two
        // sizes are queried separately below.
        const Uint32 flags = (options.resizable ? SDL_WINDOW_RESIZABLE : 0) | SDL_WINDOW_ALLOW_HIGHDPI;
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                                   flags);
        if (window_ == nullptr) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        // Anything but Software tries an accelerated renderer first. When that fails, renderer_
        // stays null and the software branch below takes over, even if the caller asked for
        // acceleration.
        if (renderer != Renderer::Software) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        // Only Automatic gives up an accelerated renderer that draws on the processor; a caller
        // who chose one keeps it.
        if (renderer_ != nullptr && renderer == Renderer::Automatic && drawsOnTheProcessor(renderer_)) {
            // OpenGL drawn by the processor (Mesa's llvmpipe) costs several
            // times what SDL's own software renderer does for the same picture.
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
        if (renderer_ == nullptr) {
            // The window's own pixels, not an OpenGL texture standing in for them.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (renderer_ == nullptr) {
            error = std::string("cannot draw in the window: ") + SDL_GetError();
            return false;
        }
        drawer_ = std::make_unique<render::DrawListRenderer>(renderer_);
        SDL_RendererInfo info{};
        // When the renderer's flags cannot be read this stays false and present draws every
        // picture in full.
        keepsPicture_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        events_.watch(window_);
        SDL_StopTextInput();  // keys only, no input method
        if (options.minWidth > 0 && options.minHeight > 0) {
            // The minimum may not exceed the size the window opened with: a minWidth of 800 on a
            // window shrunk to 640 becomes 640.
            SDL_SetWindowMinimumSize(window_, std::min(options.minWidth, size.w), std::min(options.minHeight, size.h));
        }
        return true;
    }

    // True means an SDL event was taken, not that it matters to the engine: unmapped ones come
    // back as a default InputEvent. Callers poll until false, which also ends the pump's round.
    bool pollEvent(InputEvent& event) override {
        SDL_Event sdlEvent;
        if (!events_.poll(sdlEvent)) return false;
        event = translate(sdlEvent);
        return true;
    }

    bool waitEvent(double seconds) override {
        // A plain sleep to the next frame: SDL's own waiting for X events sends
        // itself wake-up events from other threads, which can reach a window
        // being closed (an X error that ends the process). Input waits at most
        // one frame, as it always did.
        if (seconds > 0.0) SDL_Delay(static_cast<Uint32>(std::ceil(seconds * 1000.0)));
        // No event is ever reported from here; the caller finds input by polling.
        return false;
    }

    Size sizeInPoints() const override {
        int width = 0;
        int height = 0;
        if (window_ != nullptr) SDL_GetWindowSize(window_, &width, &height);
        return {static_cast<float>(width), static_cast<float>(height)};
    }

    Size sizeInPixels() const override {
        int width = 0;
        int height = 0;
        if (renderer_ != nullptr) SDL_GetRendererOutputSize(renderer_, &width, &height);
        return {static_cast<float>(width), static_cast<float>(height)};
    }

    void present(const DrawList& list, const render::PixelMapping& mapping) override {
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        // The software renderer draws on the window's own pixels, which keep
        // the last picture: only what changed is drawn again.
        std::optional<render::PixelRect> area;
        // The old picture can be built on only if nothing spoiled it and both mapping and output
        // size are the same. Otherwise area stays unset and the whole picture is drawn.
        if (keepsPicture_ && shownValid_ && mapping == shownMapping_ && width == shownWidth_ &&
            height == shownHeight_) {
            area = render::changedArea(shown_, list, mapping, width, height);
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        if (area) {
            // An empty area means nothing changed: drawing is skipped, but the picture is still
            // presented and recorded below. An unset area means the opposite, a full redraw.
            if (!area->empty()) {
                const SDL_Rect box{area->x, area->y, area->w, area->h};
                SDL_RenderSetClipRect(renderer_, &box);
                // The fill has to replace the old pixels with black, not blend over them, or the
                // last picture could show through what is drawn next.
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_RenderFillRect(renderer_, &box);
                drawer_->render(list, mapping, &*area);
            }
        } else {
            SDL_RenderClear(renderer_);
            drawer_->render(list, mapping);
        }
        SDL_RenderPresent(renderer_);
        events_.pictureShown();
        // Kept for the next comparison. Mapping and size are stored with the list, because a
        // changed area in pixels holds only under the same ones.
        shown_ = list;
        shownMapping_ = mapping;
        shownWidth_ = width;
        shownHeight_ = height;
        shownValid_ = true;
    }

    // Draws the list at a size of its own into a PNG, through a texture of the window's renderer
    // where that works and on a separate in-memory canvas where it does not. Returns false with
    // error filled when the picture cannot be made or written.
    bool capture(const DrawList& list, const Size& design, int width, int height, const std::string& path,
                 std::string& error) override {
        if (SDL_RenderTargetSupported(renderer_) == SDL_FALSE) return captureInMemory(list, design, width, height, path, error);
        shownValid_ = false;  // the window's pixels are not relied on across a drawing elsewhere
        SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
        if (target == nullptr) return captureInMemory(list, design, width, height, path, error);
        // The same pixel format as the read-back below, so the pixels can go straight into the
        // surface.
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        bool done = false;
        if (picture != nullptr && SDL_SetRenderTarget(renderer_, target) == 0) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
            drawer_->render(list, render::PixelMapping::exactFit(design, width, height));
            // Read while the texture is still the target; after the reset below, the renderer
            // draws to the window again.
            done =
                SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, picture->pixels, picture->pitch) == 0;
            SDL_SetRenderTarget(renderer_, nullptr);
            if (!done) error = std::string("cannot read the picture back: ") + SDL_GetError();
        } else {
            error = std::string("cannot draw the picture: ") + SDL_GetError();
        }
        SDL_DestroyTexture(target);
        // Saving needs only the surface, so the texture is already gone. The surface is freed
        // after this, on success and failure alike.
        if (done && IMG_SavePNG(picture, path.c_str()) != 0) {
            error = "cannot write '" + path + "': " + SDL_GetError();
            done = false;
        }
        if (picture != nullptr) SDL_FreeSurface(picture);
        return done;
    }

    std::string rendererName() const override {
        SDL_RendererInfo info{};
        if (renderer_ == nullptr || SDL_GetRendererInfo(renderer_, &info) != 0 || info.name == nullptr) return {};
        return info.name;
    }

private:
    // An "accelerated" renderer whose OpenGL is a software rasteriser.
    static bool drawsOnTheProcessor(SDL_Renderer* renderer) {
        // Each question that cannot be answered returns false, so a renderer is given up only on a
        // clear sign.
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
        if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
        // Compares the first six letters, so "opengl", "opengles" and "opengles2" all go on to the
        // test below.
        if (info.name == nullptr || std::strncmp(info.name, "opengl", 6) != 0) return false;
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int kGlRenderer = 0x1F01;  // GL_RENDERER
        // Fetched through SDL, so the program needs no link to OpenGL. glGetString works only with
        // a current context, hence the second test.
        const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (getString == nullptr || SDL_GL_GetCurrentContext() == nullptr) return false;
        const unsigned char* name = getString(kGlRenderer);
        if (name == nullptr) return false;
        const std::string text(reinterpret_cast<const char*>(name));
        // Looks for a part of the text, since drivers add details such as the vector width after
        // the name.
        for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast"}) {
            if (text.find(software) != std::string::npos) return true;
        }
        return false;
    }

    // Static, as it uses nothing of the window: the canvas brings its own drawing and its own
    // error text.
    static bool captureInMemory(const DrawList& list, const Size& design, int width, int height,
                                const std::string& path, std::string& error) {
        render::OffscreenCanvas canvas(width, height);
        if (!canvas.ok()) {
            error = canvas.error();
            return false;
        }
        canvas.drawFrame(list, design);
        return canvas.savePng(path, error);
    }

    // Besides translating, this updates shownValid_, the drawer's textures and heldKeys_, so each
    // SDL event must pass through it exactly once. Events without a case leave the InputEvent at
    // its defaults.
    InputEvent translate(const SDL_Event& sdlEvent) {
        using Kind = InputEvent::Kind;
        InputEvent event;
        switch (sdlEvent.type) {
        case SDL_QUIT: event.kind = Kind::CloseRequested; break;
        case SDL_WINDOWEVENT:
            // Shown, exposed, resized: what the window's pixels hold is drawn anew.
            shownValid_ = false;
            windowEvent(sdlEvent.window, event);
            break;
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET:
            // The textures are gone with the device; they are made again at the next frame.
            if (drawer_) drawer_->dropTextures();
            shownValid_ = false;
            event.kind = Kind::Exposed;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            event.kind = sdlEvent.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp;
            // Other buttons are reported too, with primary false.
            event.primary = sdlEvent.button.button == SDL_BUTTON_LEFT;
            event.x = static_cast<float>(sdlEvent.button.x);
            event.y = static_cast<float>(sdlEvent.button.y);
            break;
        case SDL_MOUSEMOTION:
            event.kind = Kind::PointerMove;
            event.x = static_cast<float>(sdlEvent.motion.x);
            event.y = static_cast<float>(sdlEvent.motion.y);
            event.held = (sdlEvent.motion.state & SDL_BUTTON_LMASK) != 0;
            break;
        case SDL_MOUSEWHEEL: {
            // Natural-scrolling systems report the turn flipped; the game wants
            // the physical direction (positive away from the user).
            event.kind = Kind::Wheel;
            event.wheel = sdlEvent.wheel.preciseY;
            // A flipped turn of -1.0 becomes 1.0.
            if (sdlEvent.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) event.wheel = -event.wheel;
            int x = 0;
            int y = 0;
            // The position is SDL's current one when the event is translated, not one recorded
            // with the turn.
            SDL_GetMouseState(&x, &y);
            event.x = static_cast<float>(x);
            event.y = static_cast<float>(y);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A key held down gives one press; its repeats leave the event at its defaults.
            if (sdlEvent.key.repeat != 0) break;
            const KeyCode key = sdl::engineKeyFor(sdlEvent.key.keysym.sym);
            // Unknown keys stop here at press and release alike, so they leave no entry in
            // heldKeys_.
            if (key == KeyCode::NONE) break;
            event.kind = Kind::Key;
            event.key = key;
            event.pressed = sdlEvent.type == SDL_KEYDOWN;
            const KeyModifiers now = sdl::engineModifiersFor(sdlEvent.key.keysym.mod);
            // Stored under SDL's key, not the engine's, so Enter and keypad Enter held together
            // keep separate modifiers.
            event.modifiers = event.pressed ? heldKeys_.pressed(sdlEvent.key.keysym.sym, now)
                                            : heldKeys_.released(sdlEvent.key.keysym.sym, now);
            break;
        }
        default: break;
        }
        return event;
    }

    static void windowEvent(const SDL_WindowEvent& window, InputEvent& event) {
        using Kind = InputEvent::Kind;
        switch (window.event) {
        case SDL_WINDOWEVENT_CLOSE: event.kind = Kind::CloseRequested; break;
        // SDL sends this for every change of size, by the user or the program.
        // SDL_WINDOWEVENT_RESIZED may follow it and is ignored, so one change is not reported
        // twice.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            event.kind = Kind::Resized;
            event.width = window.data1;
            event.height = window.data2;
            break;
        case SDL_WINDOWEVENT_MINIMIZED: event.kind = Kind::Minimized; break;
        // Maximized counts as restored, since a minimized window can come back that way.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: event.kind = Kind::Restored; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: event.kind = Kind::FocusLost; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: event.kind = Kind::FocusGained; break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED: event.kind = Kind::Exposed; break;
        default: break;
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<render::DrawListRenderer> drawer_;
    sdl::HeldKeys heldKeys_;
    sdl::EventPump events_;
    bool keepsPicture_ = false;  // the renderer draws on pixels kept between pictures
    DrawList shown_;             // the last picture presented, while shownValid_
    render::PixelMapping shownMapping_;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    // Set by present; cleared by window events, a reset of the device or its targets, and a
    // capture through the renderer. Anything new that disturbs the window's pixels must clear it
    // too, or present will leave stale parts on screen.
    bool shownValid_ = false;
    bool videoStarted_ = false;
};

}  // namespace

// The window comes back unopened; the caller has to call open and check its result.
std::unique_ptr<Window> createWindow() { return std::make_unique<SdlWindow>(); }

}  // namespace engine::platform

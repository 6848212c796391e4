#include "WindowLoop.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <iostream>
#include <string>

#include "AnsweringHost.h"
#include "Letterbox.h"
#include "Options.h"
#include "Screenshot.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/EventDispatcher.h"
#include "engine/HostCalls.h"
#include "engine/View.h"
#include "engine/render/DrawListRenderer.h"

namespace desktop {
namespace {

constexpr int kDesignWidth = 480;
constexpr int kDesignHeight = 800;
// A frame after a long stall (a debugger, a suspended machine) counts as this much.
constexpr double kLongestFrameSeconds = 0.25;
constexpr int kTouchId = 0;

engine::EventDispatcher& dispatcher() { return *engine::Director::getInstance()->getEventDispatcher(); }

class WindowLoop : public PlatformLoop {
public:
    explicit WindowLoop(const RunnerOptions& options)
        : options_(options), foreground_(options.versusHost.empty() && options.versusJoin.empty()) {}

    ~WindowLoop() override {
        useSoftwareShots();
        if (host_) engine::setHostCallService(nullptr);
        drawer_.reset();
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    bool open(std::string& error) override {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        videoStarted_ = true;
        const int width = std::max(1, static_cast<int>(static_cast<float>(kDesignWidth) * options_.windowScale + 0.5f));
        const int height =
            std::max(1, static_cast<int>(static_cast<float>(kDesignHeight) * options_.windowScale + 0.5f));
        window_ = SDL_CreateWindow("Sudoku", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ == nullptr) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_ == nullptr) {
            error = std::string("cannot draw in the window: ") + SDL_GetError();
            return false;
        }
        drawer_ = std::make_unique<engine::render::DrawListRenderer>(renderer_);
        SDL_StopTextInput();  // keys only, no input method
        const WindowSize smallest = minimumWindowSize(width, height, kDesignWidth, kDesignHeight);
        SDL_SetWindowMinimumSize(window_, smallest.width, smallest.height);

        // The view: the design-shaped box of the window, in points; the app
        // fits its design into it.
        windowWidth_ = width;
        windowHeight_ = height;
        SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
        box_ = Letterbox::fit(windowWidth_, windowHeight_, kDesignWidth, kDesignHeight);
        engine::View* view = engine::View::create("sudoku");
        view->setFrameSize(static_cast<float>(box_.width), static_cast<float>(box_.height));
        engine::Director::getInstance()->setOpenGLView(view);

        // The answering host replaces the quiet one, and tells what a phone would.
        const std::string locale = currentLocale();
        AnsweringHostSettings hostSettings;
        hostSettings.deviceCountry = options_.country.value_or(countryForLocale(locale));
        hostSettings.openLinks = options_.openLinks;
        hostSettings.versusRoom = !options_.versusHost.empty() || !options_.versusJoin.empty();
        host_ = std::make_unique<AnsweringHost>(hostSettings, std::cout, xdgOpenLinkOpener());
        engine::setHostCallService(host_->registry());
        host_->reportStart(options_.language, options_.country, locale);

        setScreenshotHook([this](const std::string& path, std::string& message) { return shot(path, message); });
        lastFrame_ = SDL_GetPerformanceCounter();
        deadline_ = lastFrame_;
        return true;
    }

    bool frame() override {
        // What the host answered during the last frame arrives first.
        if (host_) host_->deliverAnswers();
        runFrameStart();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) handle(event);
        engine::Director* director = engine::Director::getInstance();
        if (closed_) {
            director->end();
            return false;
        }

        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed =
            static_cast<double>(now - lastFrame_) / static_cast<double>(SDL_GetPerformanceFrequency());
        lastFrame_ = now;
        director->mainLoop(static_cast<float>(std::clamp(elapsed, 0.0, kLongestFrameSeconds)));
        draw();
        pace();
        return !director->hasEnded();
    }

    void runUntilEnd() override {
        while (frame()) {}
    }

private:
    void handle(const SDL_Event& event) {
        switch (event.type) {
        case SDL_QUIT: closed_ = true; break;
        case SDL_WINDOWEVENT: windowEvent(event.window); break;
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET:
            if (drawer_) drawer_->dropTextures();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A press on the bars around the game touches nothing.
            if (event.button.button == SDL_BUTTON_LEFT && !mouseDown_ &&
                box_.contains({static_cast<float>(event.button.x), static_cast<float>(event.button.y)})) {
                mouseDown_ = true;
                dispatcher().dispatchTouchBegan(kTouchId, toDesign(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_) dispatcher().dispatchTouchMoved(kTouchId, toDesign(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                dispatcher().dispatchTouchEnded(kTouchId, toDesign(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEWHEEL: {
            // Natural-scrolling systems report the turn flipped; the game wants
            // the physical direction (positive away from the user).
            float turn = event.wheel.preciseY;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) turn = -turn;
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
            if (turn != 0.0f) dispatcher().dispatchMouseScroll(turn, toDesign(x, y));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat != 0) break;
            const engine::KeyCode key = engineKeyFor(event.key.keysym.sym);
            if (key == engine::KeyCode::NONE) break;
            const bool down = event.type == SDL_KEYDOWN;
            const engine::KeyModifiers now = engineModifiersFor(event.key.keysym.mod);
            const engine::KeyModifiers modifiers =
                down ? heldKeys_.pressed(event.key.keysym.sym, now) : heldKeys_.released(event.key.keysym.sym, now);
            dispatcher().dispatchKey(key, down, modifiers);
            break;
        }
        default: break;
        }
    }

    void windowEvent(const SDL_WindowEvent& window) {
        switch (window.event) {
        case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: resized(window.data1, window.data2); break;
        case SDL_WINDOWEVENT_MINIMIZED: apply(foreground_.setMinimized(true)); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: apply(foreground_.setMinimized(false)); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: apply(foreground_.setFocused(false)); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: apply(foreground_.setFocused(true)); break;
        default: break;
        }
    }

    void apply(ForegroundTracker::Change change) {
        engine::Application* app = engine::Application::getInstance();
        if (change == ForegroundTracker::Change::EnteredBackground) {
            // A press in progress is not finished by a window that went away.
            if (mouseDown_) {
                mouseDown_ = false;
                dispatcher().dispatchTouchCancelled(kTouchId, lastTouch_);
            }
            if (app != nullptr) app->applicationDidEnterBackground();
        } else if (change == ForegroundTracker::Change::WillEnterForeground) {
            if (app != nullptr) app->applicationWillEnterForeground();
        }
    }

    // The game's screen is the design-shaped box of the window: the app sees
    // the box's size, the window keeps the rest as bars.
    void resized(int width, int height) {
        if (width <= 0 || height <= 0) return;
        windowWidth_ = width;
        windowHeight_ = height;
        box_ = Letterbox::fit(width, height, kDesignWidth, kDesignHeight);
        if (engine::Application* app = engine::Application::getInstance()) {
            app->applicationScreenSizeChanged(box_.width, box_.height);
        }
        // Without an application taking it, the view follows the box itself.
        if (engine::View* view = engine::Director::getInstance()->getOpenGLView()) {
            const engine::Size& frame = view->getFrameSize();
            if (frame.width != static_cast<float>(box_.width) || frame.height != static_cast<float>(box_.height)) {
                view->setFrameSize(static_cast<float>(box_.width), static_cast<float>(box_.height));
            }
        }
    }

    engine::Vec2 toDesign(int x, int y) {
        const engine::Vec2 point = box_.toFrame({static_cast<float>(x), static_cast<float>(y)});
        engine::View* view = engine::Director::getInstance()->getOpenGLView();
        lastTouch_ =
            view != nullptr ? view->convertFramePixelToDesign(point) : engine::Vec2(point.x, kDesignHeight - point.y);
        return lastTouch_;
    }

    engine::render::PixelMapping windowMapping() const {
        int outputWidth = 0;
        int outputHeight = 0;
        SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
        const engine::View* view = engine::Director::getInstance()->getOpenGLView();
        if (view == nullptr) {
            return engine::render::PixelMapping::exactFit(
                {static_cast<float>(kDesignWidth), static_cast<float>(kDesignHeight)}, outputWidth, outputHeight);
        }
        // A high-density display has more pixels than the window has points.
        return letterboxMapping(*view, box_, windowWidth_, windowHeight_, outputWidth, outputHeight);
    }

    void draw() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        engine::Director::getInstance()->drawScene(frameList_);
        drawer_->render(frameList_, windowMapping());
        // Emptied, not dropped: the next frame fills the same storage, and no
        // picture is held past its frame.
        frameList_.clear();
        SDL_RenderPresent(renderer_);
    }

    // Sleeps to the next 1/60 s mark; a frame that ran late starts a new count.
    void pace() {
        const auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        const auto period = static_cast<Uint64>(frequency * kFrameSeconds);
        deadline_ += period;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now >= deadline_) {
            if (now - deadline_ > period) deadline_ = now;
            return;
        }
        const double wait = static_cast<double>(deadline_ - now) / frequency;
        SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }

    // The current scene at 480 x 800, drawn by the window's own renderer.
    bool shot(const std::string& path, std::string& error) {
        if (SDL_RenderTargetSupported(renderer_) == SDL_FALSE) return saveSoftwareShot(path, error);
        SDL_Texture* target =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kShotWidth, kShotHeight);
        if (target == nullptr) return saveSoftwareShot(path, error);
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, kShotWidth, kShotHeight, 32, SDL_PIXELFORMAT_RGBA32);
        bool done = false;
        if (picture != nullptr && SDL_SetRenderTarget(renderer_, target) == 0) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
            engine::DrawList list;
            const engine::Size design = collectRunningScene(list);
            drawer_->render(list, engine::render::PixelMapping::exactFit(design, kShotWidth, kShotHeight));
            done =
                SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, picture->pixels, picture->pitch) == 0;
            SDL_SetRenderTarget(renderer_, nullptr);
            if (!done) error = std::string("cannot read the picture back: ") + SDL_GetError();
        } else {
            error = std::string("cannot draw the picture: ") + SDL_GetError();
        }
        SDL_DestroyTexture(target);
        if (done && IMG_SavePNG(picture, path.c_str()) != 0) {
            error = "cannot write '" + path + "': " + SDL_GetError();
            done = false;
        }
        if (picture != nullptr) SDL_FreeSurface(picture);
        return done;
    }

    RunnerOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::render::DrawListRenderer> drawer_;
    engine::DrawList frameList_;  // the frame being drawn
    std::unique_ptr<AnsweringHost> host_;
    ForegroundTracker foreground_;
    HeldKeys heldKeys_;
    int windowWidth_ = 0;  // in points
    int windowHeight_ = 0;
    Letterbox box_;  // where the game's screen sits in the window
    engine::Vec2 lastTouch_;
    bool videoStarted_ = false;
    bool closed_ = false;
    bool mouseDown_ = false;
    Uint64 lastFrame_ = 0;
    Uint64 deadline_ = 0;
};

}  // namespace

engine::KeyCode engineKeyFor(SDL_Keycode key) {
    using engine::KeyCode;
    if (key >= SDLK_0 && key <= SDLK_9) return engine::digitKey(key - SDLK_0);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return engine::digitKey(key - SDLK_KP_1 + 1);
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    switch (key) {
    case SDLK_KP_0: return KeyCode::KEY_0;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::BACK;
    case SDLK_LEFT: return KeyCode::LEFT_ARROW;
    case SDLK_RIGHT: return KeyCode::RIGHT_ARROW;
    case SDLK_UP: return KeyCode::UP_ARROW;
    case SDLK_DOWN: return KeyCode::DOWN_ARROW;
    case SDLK_SPACE: return KeyCode::SPACE;
    case SDLK_BACKSPACE: return KeyCode::BACKSPACE;
    case SDLK_DELETE: return KeyCode::DELETE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::ENTER;
    case SDLK_TAB: return KeyCode::TAB;
    default: return KeyCode::NONE;
    }
}

engine::KeyModifiers engineModifiersFor(Uint16 sdlModifiers) {
    return {.control = (sdlModifiers & KMOD_CTRL) != 0,
            .shift = (sdlModifiers & KMOD_SHIFT) != 0,
            .alt = (sdlModifiers & KMOD_ALT) != 0};
}

engine::KeyModifiers HeldKeys::pressed(SDL_Keycode key, engine::KeyModifiers modifiers) {
    held_[key] = modifiers;
    return modifiers;
}

engine::KeyModifiers HeldKeys::released(SDL_Keycode key, engine::KeyModifiers modifiers) {
    const auto found = held_.find(key);
    if (found == held_.end()) return modifiers;
    const engine::KeyModifiers atPress = found->second;
    held_.erase(found);
    return atPress;
}

ForegroundTracker::Change ForegroundTracker::setMinimized(bool minimized) {
    minimized_ = minimized;
    // Restored from the task bar: the window has the focus again.
    if (!minimized) focused_ = true;
    return update();
}

ForegroundTracker::Change ForegroundTracker::setFocused(bool focused) {
    focused_ = focused;
    return update();
}

ForegroundTracker::Change ForegroundTracker::update() {
    const bool background = minimized_ || (focusCounts_ && !focused_);
    if (background == background_) return Change::None;
    background_ = background;
    return background ? Change::EnteredBackground : Change::WillEnterForeground;
}

std::unique_ptr<PlatformLoop> makeSdlWindowLoop(const RunnerOptions& options) {
    return std::make_unique<WindowLoop>(options);
}

}  // namespace desktop

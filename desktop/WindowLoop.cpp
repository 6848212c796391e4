#include "WindowLoop.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <iostream>
#include <string>

#include "AnsweringHost.h"
#include "HostNotice.h"
#include "Letterbox.h"
#include "Options.h"
#include "Screenshot.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/DrawOnChange.h"
#include "engine/EventDispatcher.h"
#include "engine/HostCalls.h"
#include "engine/View.h"
#include "engine/platform/Platform.h"

namespace desktop {
namespace {

constexpr int kDesignWidth = 480;
constexpr int kDesignHeight = 800;
// A frame after a long stall (a debugger, a suspended machine) counts as this much.
constexpr double kLongestFrameSeconds = 0.25;
constexpr int kTouchId = 0;

engine::EventDispatcher& dispatcher() { return *engine::Director::getInstance()->getEventDispatcher(); }

// SUDOKU_RENDERER=software or =accelerated forces that renderer; otherwise the
// platform takes the cheapest for the machine.
engine::platform::Renderer rendererAsked() {
    const char* asked = std::getenv("SUDOKU_RENDERER");
    if (asked == nullptr) return engine::platform::Renderer::Automatic;
    const std::string name(asked);
    if (name == "software") return engine::platform::Renderer::Software;
    if (name == "accelerated") return engine::platform::Renderer::Accelerated;
    return engine::platform::Renderer::Automatic;
}

class WindowLoop : public PlatformLoop {
public:
    WindowLoop(const RunnerOptions& options, LinkOpener opener)
        : options_(options),
          opener_(std::move(opener)),
          foreground_(options.versusHost.empty() && options.versusJoin.empty()) {}

    ~WindowLoop() override {
        // SUDOKU_FRAME_STATS=1: what the window cost, for measurements from outside.
        if (const char* stats = std::getenv("SUDOKU_FRAME_STATS"); stats != nullptr && *stats == '1' && window_) {
            std::cerr << "window: " << frames_ << " frames, " << scenes_.visits() << " scenes visited, " << presented_
                      << " pictures shown, renderer "
                      << window_->rendererName() << '\n';
        }
        useSoftwareShots();
        if (host_) engine::setHostCallService(nullptr);
    }

    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    bool open(std::string& error) override {
        const int width = std::max(1, static_cast<int>(static_cast<float>(kDesignWidth) * options_.windowScale + 0.5f));
        const int height =
            std::max(1, static_cast<int>(static_cast<float>(kDesignHeight) * options_.windowScale + 0.5f));
        const WindowSize smallest = minimumWindowSize(width, height, kDesignWidth, kDesignHeight);
        window_ = engine::platform::createWindow();
        const engine::platform::WindowOptions windowOptions{"Sudoku", width, height, smallest.width, smallest.height, true};
        if (!window_->open(windowOptions, rendererAsked(), error)) return false;

        // The view: the design-shaped box of the window, in points; the app
        // fits its design into it.
        const engine::Size points = window_->sizeInPoints();
        windowWidth_ = static_cast<int>(points.width);
        windowHeight_ = static_cast<int>(points.height);
        box_ = Letterbox::fit(windowWidth_, windowHeight_, kDesignWidth, kDesignHeight);
        engine::View* view = engine::View::create("sudoku");
        view->setFrameSize(static_cast<float>(box_.width), static_cast<float>(box_.height));
        engine::Director::getInstance()->setOpenGLView(view);

        // The answering host replaces the quiet one, and tells what a phone would.
        const std::string locale = currentLocale();
        AnsweringHostSettings hostSettings;
        hostSettings.deviceCountry = options_.country.value_or(countryForLocale(locale));
        hostSettings.openLinks = options_.openLinks;
        hostSettings.versusRoom = !options_.versusHost.empty() || !options_.versusJoin.empty() || !options_.lobby.empty();
        hostSettings.notice = showHostNotice;
        host_ = std::make_unique<AnsweringHost>(hostSettings, std::cout, opener_);
        engine::setHostCallService(host_->registry());
        host_->reportStart(options_.language, options_.country, locale, currentLanguage());

        setScreenshotHook([this](const std::string& path, std::string& message) { return shot(path, message); });
        lastFrame_ = engine::platform::monotonicSeconds();
        deadline_ = lastFrame_;
        return true;
    }

    bool frame() override {
        // What the host answered during the last frame arrives first.
        if (host_) host_->deliverAnswers();
        runFrameStart();
        engine::platform::InputEvent event;
        while (window_->pollEvent(event)) handle(event);
        engine::Director* director = engine::Director::getInstance();
        if (closed_) {
            director->end();
            return false;
        }

        const double now = engine::platform::monotonicSeconds();
        const double elapsed = now - lastFrame_;
        lastFrame_ = now;
        director->mainLoop(static_cast<float>(std::clamp(elapsed, 0.0, kLongestFrameSeconds)));
        ++frames_;
        draw();
        pace();
        return !director->hasEnded();
    }

    void runUntilEnd() override {
        while (frame()) {}
    }

    std::uint64_t picturesShown() const override { return presented_; }
    std::uint64_t scenesVisited() const override { return scenes_.visits(); }

private:
    void handle(const engine::platform::InputEvent& event) {
        using Kind = engine::platform::InputEvent::Kind;
        switch (event.kind) {
        case Kind::CloseRequested: closed_ = true; break;
        case Kind::Resized: resized(event.width, event.height); break;
        case Kind::Minimized: apply(foreground_.setMinimized(true)); break;
        case Kind::Restored: apply(foreground_.setMinimized(false)); break;
        case Kind::FocusLost: apply(foreground_.setFocused(false)); break;
        case Kind::FocusGained: apply(foreground_.setFocused(true)); break;
        case Kind::PointerDown:
            // A press on the bars around the game touches nothing.
            if (event.primary && !mouseDown_ && box_.contains({event.x, event.y})) {
                mouseDown_ = true;
                dispatcher().dispatchTouchBegan(kTouchId, toDesign(event.x, event.y));
            }
            break;
        case Kind::PointerMove:
            if (mouseDown_) dispatcher().dispatchTouchMoved(kTouchId, toDesign(event.x, event.y));
            break;
        case Kind::PointerUp:
            if (event.primary && mouseDown_) {
                mouseDown_ = false;
                dispatcher().dispatchTouchEnded(kTouchId, toDesign(event.x, event.y));
            }
            break;
        case Kind::Wheel:
            if (event.wheel != 0.0f) dispatcher().dispatchMouseScroll(event.wheel, toDesign(event.x, event.y));
            break;
        case Kind::Key: dispatcher().dispatchKey(event.key, event.pressed, event.modifiers); break;
        case Kind::Exposed: mustDraw_ = true; break;
        case Kind::Other: break;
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

    engine::Vec2 toDesign(float x, float y) {
        const engine::Vec2 point = box_.toFrame({x, y});
        engine::View* view = engine::Director::getInstance()->getOpenGLView();
        lastTouch_ =
            view != nullptr ? view->convertFramePixelToDesign(point) : engine::Vec2(point.x, kDesignHeight - point.y);
        return lastTouch_;
    }

    engine::render::PixelMapping windowMapping() const {
        const engine::Size pixels = window_->sizeInPixels();
        const int outputWidth = static_cast<int>(pixels.width);
        const int outputHeight = static_cast<int>(pixels.height);
        const engine::View* view = engine::Director::getInstance()->getOpenGLView();
        if (view == nullptr) {
            return engine::render::PixelMapping::exactFit(
                {static_cast<float>(kDesignWidth), static_cast<float>(kDesignHeight)}, outputWidth, outputHeight);
        }
        // A high-density display has more pixels than the window has points.
        return letterboxMapping(*view, box_, windowWidth_, windowHeight_, outputWidth, outputHeight);
    }

    // Draws and shows the frame only when its picture differs from the one
    // shown: another draw list (an action running, a node moved, shown,
    // hidden or retextured, a label changed), another fit in the window, or a
    // window that lost what it showed. A still screen costs no drawing, and
    // a scene graph unchanged since the last frame not even a visit.
    void draw() {
        const engine::render::PixelMapping mapping = windowMapping();
        const bool sameFit = mapping == shownMapping_;
        if (mustDraw_ || !sameFit) scenes_.forget();
        if (!scenes_.build(frameList_)) return;
        if (!mustDraw_ && sameFit && frameList_.drawsSameAs(shownList_)) {
            frameList_.clear();
            return;
        }
        window_->present(frameList_, mapping);
        ++presented_;
        mustDraw_ = false;
        shownMapping_ = mapping;
        // The shown list is kept to compare the next frame with; the other is
        // emptied, not dropped, so the next frame fills the same storage.
        std::swap(frameList_, shownList_);
        frameList_.clear();
    }

    // Sleeps until the next 1/60 s mark or the next event, whichever comes
    // first; a frame that ran late starts a new count. An event wakes the loop
    // for a frame at once, and the count goes on to the same mark.
    void pace() {
        if (!wokenEarly_) deadline_ += kFrameSeconds;
        wokenEarly_ = false;
        const double now = engine::platform::monotonicSeconds();
        if (now >= deadline_) {
            if (now - deadline_ > kFrameSeconds) deadline_ = now;
            return;
        }
        wokenEarly_ = window_->waitEvent(deadline_ - now) && engine::platform::monotonicSeconds() < deadline_;
    }

    // The current scene at 480 x 800, drawn by the window's own renderer.
    bool shot(const std::string& path, std::string& error) {
        engine::DrawList list;
        const engine::Size design = collectRunningScene(list);
        return window_->capture(list, design, kShotWidth, kShotHeight, path, error);
    }

    RunnerOptions options_;
    LinkOpener opener_;
    std::unique_ptr<engine::platform::Window> window_;
    engine::DrawList frameList_;  // the frame being drawn
    engine::DrawList shownList_;  // what the window shows
    engine::render::PixelMapping shownMapping_;
    engine::DrawOnChange scenes_;  // visits the scenes only when they changed
    bool mustDraw_ = true;
    bool wokenEarly_ = false;
    std::uint64_t presented_ = 0;
    std::uint64_t frames_ = 0;
    std::unique_ptr<AnsweringHost> host_;
    ForegroundTracker foreground_;
    int windowWidth_ = 0;  // in points
    int windowHeight_ = 0;
    Letterbox box_;  // where the game's screen sits in the window
    engine::Vec2 lastTouch_;
    bool closed_ = false;
    bool mouseDown_ = false;
    double lastFrame_ = 0.0;
    double deadline_ = 0.0;
};

}  // namespace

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

std::unique_ptr<PlatformLoop> makeWindowLoop(const RunnerOptions& options, LinkOpener opener) {
    return std::make_unique<WindowLoop>(options, std::move(opener));
}

}  // namespace desktop

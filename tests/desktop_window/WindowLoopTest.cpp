// The runner's window loop in this process, on a private X server: SDL events
// pushed into its queue become touches, keys and application events.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Options.h"
#include "PlatformLoop.h"
#include "WindowLoop.h"
#include "XServer.h"
#include "bridge/SudokuNetwork.h"
#include "data/hDataManager.h"
#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/FileUtils.h"
#include "engine/HostCalls.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/View.h"
#include "engine/platform/sdl/SdlKeys.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;
using engine::KeyCode;
using engine::platform::sdl::engineKeyFor;
using engine::platform::sdl::engineModifiersFor;

// The table checks three things. Several SDL keys may share one engine key, as Escape and the Back
// key do, and as each keypad digit shares with its main-row twin. Slash stands for the engine's
// QUESTION. Keys without an engine counterpart here, such as F5 or a Shift pressed alone, come out
// as NONE.
TEST(WindowKeysTest, DesktopKeysBecomeTheEnginesKeys) {
    const std::vector<std::pair<SDL_Keycode, KeyCode>> cases = {
        {SDLK_ESCAPE, KeyCode::BACK},
        {SDLK_AC_BACK, KeyCode::BACK},
        {SDLK_0, KeyCode::KEY_0},
        {SDLK_5, KeyCode::KEY_5},
        {SDLK_9, KeyCode::KEY_9},
        {SDLK_KP_0, KeyCode::KEY_0},
        {SDLK_KP_7, KeyCode::KEY_7},
        {SDLK_LEFT, KeyCode::LEFT_ARROW},
        {SDLK_RIGHT, KeyCode::RIGHT_ARROW},
        {SDLK_UP, KeyCode::UP_ARROW},
        {SDLK_DOWN, KeyCode::DOWN_ARROW},
        {SDLK_SPACE, KeyCode::SPACE},
        {SDLK_BACKSPACE, KeyCode::BACKSPACE},
        {SDLK_DELETE, KeyCode::DELETE},
        {SDLK_q, KeyCode::Q},
        {SDLK_e, KeyCode::E},
        {SDLK_a, KeyCode::A},
        {SDLK_z, KeyCode::Z},
        {SDLK_RETURN, KeyCode::ENTER},
        {SDLK_TAB, KeyCode::TAB},
        {SDLK_F1, KeyCode::F1},
        {SDLK_PAGEUP, KeyCode::PAGE_UP},
        {SDLK_PAGEDOWN, KeyCode::PAGE_DOWN},
        {SDLK_HOME, KeyCode::HOME},
        {SDLK_END, KeyCode::END},
        {SDLK_SLASH, KeyCode::QUESTION},
        {SDLK_F5, KeyCode::NONE},
        {SDLK_LSHIFT, KeyCode::NONE},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the SDL key name
    // tells which row failed.
    for (const auto& [sdl, engineKey] : cases) {
        EXPECT_EQ(engineKeyFor(sdl), engineKey) << SDL_GetKeyName(sdl);
    }
}

// Losing the focus and being minimised both lead to the same background state, and a change is
// reported just when that state flips. A second cause arriving while already in the background
// returns None, so a caller can act on each result without counting.
TEST(ForegroundTrackerTest, RaisesEachChangeOnce) {
    using Change = ForegroundTracker::Change;
    ForegroundTracker tracker;
    EXPECT_EQ(tracker.setFocused(true), Change::None);
    EXPECT_EQ(tracker.setMinimized(true), Change::EnteredBackground);
    EXPECT_EQ(tracker.setFocused(false), Change::None);  // already in the background
    EXPECT_EQ(tracker.setMinimized(true), Change::None);
    // Restoring ends the background by itself, although the last focus report was a loss. The
    // focus gained on the next line therefore finds the tracker in the foreground already and
    // returns None.
    EXPECT_EQ(tracker.setMinimized(false), Change::WillEnterForeground);
    EXPECT_EQ(tracker.setFocused(true), Change::None);
    EXPECT_EQ(tracker.setFocused(false), Change::EnteredBackground);
    EXPECT_EQ(tracker.setFocused(false), Change::None);
    EXPECT_EQ(tracker.setFocused(true), Change::WillEnterForeground);
    EXPECT_FALSE(tracker.inBackground());
}

TEST(ForegroundTrackerTest, WhereFocusDoesNotCountOnlyMinimisingIsTheBackground) {
    using Change = ForegroundTracker::Change;
    // Built with false, the tracker leaves focus out of account: losing it neither enters the
    // background nor holds back the return from a minimise.
    ForegroundTracker tracker(false);
    EXPECT_EQ(tracker.setFocused(false), Change::None);
    EXPECT_FALSE(tracker.inBackground());
    EXPECT_EQ(tracker.setMinimized(true), Change::EnteredBackground);
    EXPECT_EQ(tracker.setMinimized(false), Change::WillEnterForeground);
    EXPECT_EQ(tracker.setFocused(false), Change::None);
    EXPECT_EQ(tracker.setFocused(true), Change::None);
    EXPECT_FALSE(tracker.inBackground());
}

// An application that counts its events and fits the view like the game's.
class CountingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    // The frame takes its new size first, then the 480 x 800 design is fitted to it. A frame of
    // 240 x 400 gives a scale of 0.5 on both axes, and touch positions are converted with that
    // scale.
    void applicationScreenSizeChanged(int width, int height) override {
        sizes.emplace_back(width, height);
        engine::View* view = engine::Director::getInstance()->getOpenGLView();
        view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        view->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::EXACT_FIT);
    }
    int background = 0;
    int foreground = 0;
    std::vector<std::pair<int, int>> sizes;
};

class WindowLoopTest : public ::testing::Test {
protected:
    // One X server and one data directory serve the whole suite. The process id in the directory
    // name keeps two runs at the same time from writing over each other's pictures.
    static void SetUpTestSuite() {
        testsupport::SuiteXServer::start();
        dataDir() = fs::temp_directory_path() / ("window_loop_" + std::to_string(::getpid()));
        fs::create_directories(dataDir());
        engine::FileUtils::getInstance().setWritablePath(dataDir().string());
    }
    // The error_code overload makes a directory that cannot be removed go unreported instead of
    // throwing out of the teardown.
    static void TearDownTestSuite() {
        testsupport::SuiteXServer::stop();
        std::error_code ec;
        fs::remove_all(dataDir(), ec);
    }

    // The order matters: the director is emptied of the previous test, the app exists before the
    // loop is made, and the loop is opened before the director's view is used. The listeners are
    // added before the window settles, and what they noted meanwhile is dropped at the end.
    void SetUp() override {
        const std::string& skipReason = testsupport::SuiteXServer::skipReason();
        if (!skipReason.empty()) GTEST_SKIP() << "no X server: " << skipReason;
        director()->reset();
        app_ = std::make_unique<CountingApp>();
        RunnerOptions options;
        // The country is read back through a host call in the test of the answering host, so the
        // two values have to change together.
        options.country = "ES";
        loop_ = makeWindowLoop(options);
        std::string error;
        ASSERT_TRUE(loop_->open(error)) << error;
        director()->getOpenGLView()->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::EXACT_FIT);
        scene_ = engine::Scene::create();
        director()->runWithScene(scene_);

        auto* touches = engine::EventListenerTouchOneByOne::create();
        // Returning true claims the touch, so that its moves and its end or cancel are reported to
        // this listener as well.
        touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            events_.push_back({'b', touch->getLocation()});
            return true;
        };
        touches->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
            events_.push_back({'m', touch->getLocation()});
        };
        touches->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
            events_.push_back({'e', touch->getLocation()});
        };
        touches->onTouchCancelled = [this](engine::Touch* touch, engine::Event*) {
            events_.push_back({'c', touch->getLocation()});
        };
        // The listener belongs to no node and its callbacks capture this fixture, so TearDown has
        // to remove it from the shared dispatcher before the fixture is destroyed.
        dispatcher()->addEventListenerWithFixedPriority(touches, -1);
        auto* keys = engine::EventListenerKeyboard::create();
        // Each key event adds one entry to keys_ and one to modifiers_, so the same index in both
        // lists means the same event during a test.
        keys->onKeyPressed = [this](KeyCode key, engine::Event* event) {
            keys_.emplace_back(key, true);
            modifiers_.push_back(engine::keyModifiersOf(event));
        };
        keys->onKeyReleased = [this](KeyCode key, engine::Event* event) {
            keys_.emplace_back(key, false);
            modifiers_.push_back(engine::keyModifiersOf(event));
        };
        dispatcher()->addEventListenerWithFixedPriority(keys, -1);
        ASSERT_TRUE(settle()) << "the window never got the keyboard focus";
        events_.clear();
        keys_.clear();
    }

    // GoogleTest calls this after a skipped or failed SetUp too, so loop_ and app_ may still be
    // null here. The loop goes first, while the app still exists. The director, dispatcher,
    // scheduler and action manager outlive the test, and are emptied so that no callback into this
    // fixture or its scene reaches the next one.
    void TearDown() override {
        loop_.reset();
        director()->reset();
        dispatcher()->removeAllEventListeners();
        director()->getScheduler()->unscheduleAll();
        director()->getActionManager()->removeAllActions();
        engine::AutoreleasePool::getInstance().clear();
        app_.reset();
    }

    // A function-local static is built on first use and shared by the suite's static functions and
    // the tests, without a separate definition outside the class.
    static fs::path& dataDir() {
        static fs::path dir;
        return dir;
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    // The window's own first events (shown, exposed, sized, and the focus the
    // X server gives the window under the pointer, which comes last) have all
    // arrived once it has the keyboard focus: frames run until then however
    // slowly the server gets them out, so that none of them lands in a test.
    bool settle() {
        // 3600 frames make a minute at 60 frames a second. The bound turns a focus that does not
        // arrive into a failed SetUp instead of an endless wait.
        constexpr int kAMinuteOfFrames = 3600;
        for (int i = 0; i < kAMinuteOfFrames; ++i) {
            if (!frames(1)) return false;
            SDL_Window* shown = window();
            if (shown != nullptr && SDL_GetKeyboardFocus() == shown &&
                (SDL_GetWindowFlags(shown) & SDL_WINDOW_SHOWN) != 0)
                return true;
        }
        return false;
    }

    // Stops at the first frame that returns false, so the result says whether the app is still
    // running after the frames asked for.
    bool frames(int count) {
        bool going = true;
        for (int i = 0; i < count && going; ++i) going = loop_->frame();
        return going;
    }
    // The loop is not asked for its window; SDL's ids, which count up from 1, are searched
    // instead. The lowest id in use wins, so this relies on one window being open at a time.
    static SDL_Window* window() {
        for (Uint32 id = 1; id < 64; ++id) {
            if (SDL_Window* found = SDL_GetWindowFromID(id)) return found;
        }
        return nullptr;
    }
    // Pushing just queues the event; the loop sees it at the next frame. Several pushes followed
    // by frames(1) are therefore handled in their order within that single frame.
    static void pushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            // The mask says the left button is held for every motion pushed here, even one that
            // follows a release. The loop has to go by the presses it has seen, not by this field,
            // for such a motion to raise no touch.
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.x = x;
            event.button.y = y;
            event.button.button = button;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
        }
        SDL_PushEvent(&event);
    }
    // The modifiers travel inside the event itself, so a test can give a press and its release
    // different ones without touching SDL's own keyboard state.
    static void pushKey(Uint32 type, SDL_Keycode key, bool repeat = false, Uint16 modifiers = KMOD_NONE) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&event);
    }
    // This queues the notice alone: the real window is not minimised, closed or unfocused, and its
    // flags stay as they were.
    static void pushWindow(SDL_WindowEventID what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        SDL_PushEvent(&event);
    }

    struct TouchEvent {
        // One letter for the callback that ran: b for began, m for moved, e for ended, c for
        // cancelled.
        char kind;
        engine::Vec2 at;
    };
    // Declared before loop_, so that it is also destroyed after it if TearDown has not released
    // both already.
    std::unique_ptr<CountingApp> app_;
    std::unique_ptr<PlatformLoop> loop_;
    engine::Scene* scene_ = nullptr;
    std::vector<TouchEvent> events_;
    std::vector<std::pair<KeyCode, bool>> keys_;
    std::vector<engine::KeyModifiers> modifiers_;  // of each key event, in order
};

// Window y runs down and design y runs up. At 480 x 800 the scale is 1, so y becomes 800 minus y:
// a press at 200 arrives at 600, and a release on the bottom edge at 0.
TEST_F(WindowLoopTest, LeftButtonPressesBecomeTouchesInDesignPoints) {
    pushMouse(SDL_MOUSEBUTTONDOWN, 120, 200);
    pushMouse(SDL_MOUSEMOTION, 240, 400);
    pushMouse(SDL_MOUSEBUTTONUP, 480, 800);
    pushMouse(SDL_MOUSEMOTION, 10, 10);                        // no button held: no touch
    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);  // other buttons: no touch
    frames(1);
    ASSERT_EQ(events_.size(), 3u);
    EXPECT_EQ(events_[0].kind, 'b');
    EXPECT_TRUE(events_[0].at.fuzzyEquals({120, 600}));
    EXPECT_EQ(events_[1].kind, 'm');
    EXPECT_TRUE(events_[1].at.fuzzyEquals({240, 400}));
    EXPECT_EQ(events_[2].kind, 'e');
    EXPECT_TRUE(events_[2].at.fuzzyEquals({480, 0}));
}

TEST_F(WindowLoopTest, ResizingTheWindowRaisesTheScreenSizeEventAndTouchesFollowTheFit) {
    SDL_Window* shown = window();
    ASSERT_NE(shown, nullptr);
    // The new size comes back from the X server as an event some frames later, so the loop below
    // waits up to 120 frames for it.
    SDL_SetWindowSize(shown, 240, 600);
    for (int i = 0; i < 120 && app_->sizes.empty(); ++i) frames(1);
    ASSERT_FALSE(app_->sizes.empty()) << "no size change arrived";
    // The game's screen is the design-shaped box in the middle: 240 x 400,
    // with bars of 100 points above and below.
    EXPECT_EQ(app_->sizes.back(), (std::pair<int, int>{240, 400}));
    // Half the design size: a point 100 points into the box is 200 design points down.
    pushMouse(SDL_MOUSEBUTTONDOWN, 60, 200);
    pushMouse(SDL_MOUSEBUTTONUP, 60, 200);
    frames(1);
    ASSERT_EQ(events_.size(), 2u);
    // Worked through: x is 60 / 0.5 = 120. For y, 200 less the bar of 100 leaves 100, which is 200
    // design points from the top, and 800 - 200 = 600.
    EXPECT_TRUE(events_[0].at.fuzzyEquals({120, 600})) << events_[0].at.x << "," << events_[0].at.y;
    // A press on a bar touches nothing.
    pushMouse(SDL_MOUSEBUTTONDOWN, 60, 50);
    pushMouse(SDL_MOUSEBUTTONUP, 60, 50);
    frames(1);
    // y = 50 lies within the upper bar, 0 to 99. The press starts no touch, so its release has
    // none to end and the count stays at 2.
    EXPECT_EQ(events_.size(), 2u);
}

TEST_F(WindowLoopTest, TheWindowCannotShrinkBelowHalfTheDesign) {
    SDL_Window* shown = window();
    ASSERT_NE(shown, nullptr);
    int width = 0;
    int height = 0;
    SDL_GetWindowMinimumSize(shown, &width, &height);
    EXPECT_EQ(width, 240);
    EXPECT_EQ(height, 400);
    EXPECT_NE(SDL_GetWindowFlags(shown) & SDL_WINDOW_ALLOW_HIGHDPI, 0u);
}

TEST_F(WindowLoopTest, KeysArriveOnceEachWithEscapeAsTheBackKey) {
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE, true);  // held down: repeats are dropped
    pushKey(SDL_KEYUP, SDLK_ESCAPE);
    pushKey(SDL_KEYDOWN, SDLK_7);
    pushKey(SDL_KEYUP, SDLK_7);
    pushKey(SDL_KEYDOWN, SDLK_F2);  // unknown to the engine
    frames(1);
    const std::vector<std::pair<KeyCode, bool>> expected = {
        {KeyCode::BACK, true}, {KeyCode::BACK, false}, {KeyCode::KEY_7, true}, {KeyCode::KEY_7, false}};
    EXPECT_EQ(keys_, expected);
}

// A release carries the modifiers its key was pressed with, not those held when it comes up.
// Ctrl+Z released after Ctrl still reports Ctrl both times, and a plain 5 released while Ctrl is
// down reports none both times.
TEST_F(WindowLoopTest, ShortcutsArriveWithTheirModifiersAlsoWhenCtrlIsLetGoFirst) {
    pushKey(SDL_KEYDOWN, SDLK_z, false, KMOD_LCTRL);
    pushKey(SDL_KEYUP, SDLK_z, false, KMOD_NONE);  // Ctrl went up before the Z
    pushKey(SDL_KEYDOWN, SDLK_z, false, KMOD_RCTRL | KMOD_LSHIFT);
    pushKey(SDL_KEYUP, SDLK_z, false, KMOD_RCTRL | KMOD_LSHIFT);
    pushKey(SDL_KEYDOWN, SDLK_y, false, KMOD_LCTRL);
    pushKey(SDL_KEYUP, SDLK_y, false, KMOD_LCTRL);
    pushKey(SDL_KEYDOWN, SDLK_LCTRL, false, KMOD_LCTRL);  // a modifier alone is no engine key
    pushKey(SDL_KEYDOWN, SDLK_5);
    pushKey(SDL_KEYUP, SDLK_5, false, KMOD_LCTRL);  // pressed plain, released plain
    frames(1);
    const std::vector<std::pair<KeyCode, bool>> keys = {
        {KeyCode::Z, true}, {KeyCode::Z, false}, {KeyCode::Z, true},     {KeyCode::Z, false},
        {KeyCode::Y, true}, {KeyCode::Y, false}, {KeyCode::KEY_5, true}, {KeyCode::KEY_5, false}};
    EXPECT_EQ(keys_, keys);
    const engine::KeyModifiers ctrl{.control = true};
    const engine::KeyModifiers ctrlShift{.control = true, .shift = true};
    const std::vector<engine::KeyModifiers> modifiers = {ctrl, ctrl, ctrlShift, ctrlShift, ctrl, ctrl, {}, {}};
    EXPECT_EQ(modifiers_, modifiers);
}

// Left and right keys set the same flag, while Num Lock and Caps Lock set none. Without that, a
// shortcut compared for equality would stop matching when a lock is on.
TEST(EngineModifiers, EitherSideOfEachModifierCounts) {
    EXPECT_EQ(engineModifiersFor(KMOD_NONE), engine::KeyModifiers{});
    EXPECT_EQ(engineModifiersFor(KMOD_LCTRL), (engine::KeyModifiers{.control = true}));
    EXPECT_EQ(engineModifiersFor(KMOD_RCTRL | KMOD_RSHIFT), (engine::KeyModifiers{.control = true, .shift = true}));
    EXPECT_EQ(engineModifiersFor(KMOD_LALT | KMOD_NUM | KMOD_CAPS), (engine::KeyModifiers{.alt = true}));
}

TEST_F(WindowLoopTest, MinimisingAndFocusRaiseBackgroundAndForegroundOnlyOnChange) {
    // The minimise raises the background, and the focus loss right after it adds nothing. The same
    // holds on the way back, where the restore counts and the focus gain does not.
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    frames(1);
    EXPECT_EQ(app_->background, 1);
    EXPECT_EQ(app_->foreground, 0);
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    frames(1);
    EXPECT_EQ(app_->background, 1);
    EXPECT_EQ(app_->foreground, 1);
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    frames(1);
    EXPECT_EQ(app_->background, 2);
}

TEST_F(WindowLoopTest, InAVersusRoomAWindowThatLosesTheFocusKeepsRunningUntilMinimised) {
    // The window of a player in a room (the room itself is the runner's, not the loop's).
    loop_.reset();
    RunnerOptions options;
    options.versusJoin = "127.0.0.1:9";
    loop_ = makeWindowLoop(options);
    std::string error;
    ASSERT_TRUE(loop_->open(error)) << error;
    // This window is a new one with first events of its own, so the settling done in SetUp does
    // not cover it.
    ASSERT_TRUE(settle());
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    frames(1);
    EXPECT_EQ(app_->background, 0);
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    frames(1);
    EXPECT_EQ(app_->background, 1);
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    frames(1);
    EXPECT_EQ(app_->foreground, 1);
}

// The press ends in a cancel when the focus goes. The release that follows finds no touch to end,
// so there are two events and no 'e'.
TEST_F(WindowLoopTest, GoingToTheBackgroundCancelsAHeldPress) {
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pushMouse(SDL_MOUSEBUTTONUP, 100, 100);
    frames(1);
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_EQ(events_[0].kind, 'b');
    EXPECT_EQ(events_[1].kind, 'c');
}

TEST_F(WindowLoopTest, ClosingTheWindowEndsTheApp) {
    EXPECT_TRUE(frames(2));
    pushWindow(SDL_WINDOWEVENT_CLOSE);
    // The very frame that handles the close returns false, which is what ends a caller's loop.
    EXPECT_FALSE(loop_->frame());
    EXPECT_TRUE(director()->hasEnded());
}

TEST_F(WindowLoopTest, TheAnsweringHostIsInstalledAndAnswersFromTheNextFrame) {
    const auto country = engine::hostCalls().callStaticString(
        {"com/velmora/util/GdprManager", "gdpr_getCountry", "()Ljava/lang/String;", {}});
    EXPECT_EQ(country, std::optional<std::string>("ES"));
    EXPECT_FALSE(SudokuNetwork::ShardeInstance()->m_bLogin);
    const int before = hDataManager::SharedInstance()->m_iHint;
    // The request is answered at the next frame and not inside the call, so the hint count must
    // still be unchanged right after it.
    SudokuNetwork::JniMessage(hostmsg::kMsgBuyHintPack5, 0);
    EXPECT_EQ(hDataManager::SharedInstance()->m_iHint, before);
    frames(1);
    EXPECT_EQ(hDataManager::SharedInstance()->m_iHint, before + 5);
}

TEST_F(WindowLoopTest, ShotDrawsTheRunningSceneWithTheWindowsRenderer) {
    // A 40 x 40 red square in the middle, drawn from a real picture file.
    const fs::path picture = dataDir() / "red.png";
    {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
        ASSERT_EQ(IMG_SavePNG(surface, picture.c_str()), 0);
        SDL_FreeSurface(surface);
    }
    engine::Sprite* sprite = engine::Sprite::create(picture.string());
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(240, 400);
    scene_->addChild(sprite);
    frames(1);
    const fs::path shot = dataDir() / "shot.png";
    std::string error;
    ASSERT_TRUE(takeScreenshot(shot.string(), error)) << error;
    const std::optional<engine::Image> back = engine::Image::loadFromFile(shot.string());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->getWidth(), 480);
    ASSERT_EQ(back->getHeight(), 800);
    // Four bytes a pixel in rows of 480, so the middle pixel (240, 400) starts at byte (400 * 480
    // + 240) * 4 = 768960.
    const auto pixel = [&](int x, int y) { return &back->getPixels()[(static_cast<std::size_t>(y) * 480 + x) * 4]; };
    EXPECT_EQ(pixel(240, 400)[0], 255);
    EXPECT_EQ(pixel(240, 400)[1], 0);
    // The square reaches 20 points to each side of the middle, so this point lies outside it and
    // must hold no red.
    EXPECT_EQ(pixel(100, 100)[0], 0);
}

// The window draws a frame only when its picture changed; between frames the
// logic still runs, and the window's own losses (exposed) draw it again.
TEST_F(WindowLoopTest, OnlyFramesWhosePictureChangedAreDrawn) {
    engine::Sprite* square = engine::Sprite::create();
    square->setTextureRect(engine::Rect(0, 0, 40, 40));
    square->setPosition(240, 400);
    scene_->addChild(square);
    frames(1);
    const std::uint64_t first = loop_->picturesShown();
    const std::uint64_t visited = loop_->scenesVisited();

    int updates = 0;
    // An interval of 0 runs the callback every frame. It holds a reference to a local, so it is
    // good just while the test body runs frames.
    scene_->schedule([&updates](float) { ++updates; }, 0.0f, "count");
    frames(10);
    EXPECT_EQ(loop_->picturesShown(), first) << "a still picture is not drawn again";
    EXPECT_EQ(loop_->scenesVisited(), visited) << "nor is an unchanged scene visited";
    EXPECT_EQ(updates, 10) << "the logic runs every frame";

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes build on one another: the square has to be shown again before the recolouring
    // and fading, since neither would alter the picture of a hidden one. The last entry changes
    // nothing in the scene and still needs a drawing.
    const std::vector<Change> changes = {
        {"moved", [&] { square->setPosition(250, 400); }},
        {"hidden", [&] { square->setVisible(false); }},
        {"shown", [&] { square->setVisible(true); }},
        {"recoloured", [&] { square->setColor(engine::Color3B(255, 0, 0)); }},
        {"faded", [&] { square->setOpacity(128); }},
        {"exposed", [&] { pushWindow(SDL_WINDOWEVENT_EXPOSED); }},
    };
    for (const Change& change : changes) {
        const std::uint64_t before = loop_->picturesShown();
        change.apply();
        // Three frames for one change: exactly one more picture shows both that the change was
        // drawn and that the frames after it were not.
        frames(3);
        EXPECT_EQ(loop_->picturesShown(), before + 1) << change.what;
    }

    // An action draws every frame it runs.
    square->runAction(engine::MoveBy::create(10.0f, engine::Vec2(100, 0)));
    const std::uint64_t moving = loop_->picturesShown();
    frames(5);
    EXPECT_EQ(loop_->picturesShown(), moving + 5);
}


// A window drawing only what changed over the pixels it kept shows what a
// whole drawing of the same frame shows: a backdrop, pictures drawn pixel for
// pixel, scaled and turned over the changed part, a text, and a small
// picture that moves.
TEST_F(WindowLoopTest, APictureDrawnInPartShowsWhatItDrawnWholeShows) {
    const fs::path stripes = dataDir() / "stripes.png";
    {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 64; ++y) {
            // Rows are stepped by the surface's pitch, since SDL may pad a row beyond its 64 * 4
            // bytes.
            auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < 64; ++x) {
                // Neighbouring pixels differ clearly, by 37 levels across and 11 down before
                // wrapping at 256, so a picture drawn one pixel off is noticed. The alpha of 200
                // lets what lies beneath show through, so blending twice over kept pixels would
                // give different colours.
                const Uint8 level = static_cast<Uint8>((x * 37 + y * 11) % 256);
                const Uint8 pixel[4] = {level, static_cast<Uint8>(255 - level), static_cast<Uint8>(x * 4), 200};
                std::copy(pixel, pixel + 4, row + x * 4);
            }
        }
        ASSERT_EQ(IMG_SavePNG(surface, stripes.c_str()), 0);
        SDL_FreeSurface(surface);
    }
    const auto add = [this, &stripes](float x, float y, float scale, float rotation) {
        engine::Sprite* sprite = engine::Sprite::create(stripes.string());
        sprite->setPosition(x, y);
        sprite->setScale(scale);
        sprite->setRotation(rotation);
        scene_->addChild(sprite);
        return sprite;
    };
    scene_->addChild(engine::LayerColor::create(engine::Color4B(30, 60, 90, 255), 480, 800));
    add(200, 420, 1.0f, 0.0f);
    add(260, 380, 1.7f, 0.0f);
    add(230, 440, 1.0f, 20.0f);
    engine::Label* text = engine::Label::createWithSystemFont("12:34", "Arial", 30);
    text->setPosition(250, 410);
    scene_->addChild(text);
    // Added last, the digit lies over the others. At half scale its 64 pixels cover 32 points, in
    // the middle of the overlapping pictures and the text.
    engine::Sprite* digit = add(240, 400, 0.5f, 0.0f);

    SDL_Renderer* renderer = SDL_GetRenderer(window());
    ASSERT_NE(renderer, nullptr);
    // The size is asked of the renderer because its output is in pixels, which may be more than
    // the window's points. The check inside is an EXPECT, as an ASSERT cannot be used in a
    // function that returns a value.
    const auto pixels = [renderer] {
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        std::vector<Uint8> read(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, read.data(), width * 4), 0)
            << SDL_GetError();
        return read;
    };
    frames(2);
    const std::vector<Uint8> before = pixels();
    // The first two steps, 10 and 12 points, leave the digit's old and new places overlapping. The
    // last, 57 points back, is wider than its 32, so two separate areas need redrawing.
    for (const float x : {250.0f, 262.0f, 205.0f}) {
        digit->setPositionX(x);
        const std::uint64_t shown = loop_->picturesShown();
        frames(2);
        ASSERT_EQ(loop_->picturesShown(), shown + 1);
        const std::vector<Uint8> inPart = pixels();
        // The scene stays as it is, so the exposed event is the sole reason for another drawing
        // and the two sets of pixels must agree.
        pushWindow(SDL_WINDOWEVENT_EXPOSED);
        frames(2);
        ASSERT_EQ(loop_->picturesShown(), shown + 2) << "the window drew it again whole";
        EXPECT_TRUE(inPart == pixels()) << "digit at " << x;
        // Guards the comparison above: had the digit not moved on screen, both drawings would be
        // equal and prove nothing.
        EXPECT_FALSE(inPart == before) << "digit at " << x;
    }
}

}  // namespace
}  // namespace desktop

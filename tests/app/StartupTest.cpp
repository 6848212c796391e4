// Start-up: the native start hook, the launch steps, the first scene, the
// splash and its timing, background and foreground, screen-size changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>

#include "support/EngineFixture.h"
#include "app/GameApplication.h"
#include "app/InitScene.h"
#include "app/NativeStart.h"
#include "app/AppOwner.h"
#include "shell/SafeareaManager.h"
#include "bridge/NativeHandlers.h"
#include "bridge/SudokuNetwork.h"
#include "consent/GdprManager.h"
#include "engine/AudioEngine.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Transition.h"

namespace {

// count() compares complete recorded lines, so this holds the full call: class, method, the
// signature for three ints, then message 49 with two zero values.
const std::string kMsg49 = "com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V 49 0 0";

// The name of the first layer of the running scene (the stand-in screens name
// theirs after the screen), or its kind.
std::string runningScreen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return "none";
    // A fade is itself the running scene while it lasts, so it is answered by kind before any
    // child is read.
    if (std::string(scene->kindName()) == "TransitionFade") return "TransitionFade";
    if (scene->getChildren().empty()) return "empty";
    // front() needs at least one child, which the return for an empty scene above ensures.
    engine::Node* layer = scene->getChildren().front();
    return layer->getName().empty() ? layer->kindName() : layer->getName();
}

// The 480 x 800 design area stretched over the whole frame.
void expectDesignAreaFitsExactly(const engine::View& view) {
    // Stretching over the whole frame scales each axis on its own: a 720 x 1280 frame takes 720 /
    // 480 = 1.5 across and 1280 / 800 = 1.6 down, while the design size stays 480 x 800.
    EXPECT_EQ(view.getResolutionPolicy(), engine::ResolutionPolicy::EXACT_FIT);
    EXPECT_FLOAT_EQ(view.getDesignResolutionSize().width, 480.0f);
    EXPECT_FLOAT_EQ(view.getDesignResolutionSize().height, 800.0f);
}

}  // namespace

// Gives each test its own application and a neutral language and consent flag, the two singleton
// fields that steer the choice of first scene. Tests launch app_, move time on with frames(), and
// read what went out from the inherited host_ and audio_ lists.
class StartupTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SudokuNetwork::ShardeInstance()->m_iLanguage = 0;
        GdprManager::getInstance()->m_bGdprOn = false;
        // Has to follow the getInstance() call above. A line left in the list would shift host_[0]
        // and break the tests that compare the whole list.
        host_.clear();  // the consent manager's country request, when it was made here
    }
    void TearDown() override {
        // Undoes what a first-scene case may have set. The reset in SetUp does not cover this,
        // since a test under another fixture would not run it.
        SudokuNetwork::ShardeInstance()->m_iLanguage = 0;
        GdprManager::getInstance()->m_bGdprOn = false;
        EngineFixture::TearDown();
    }

    long count(const std::string& line) const { return std::count(host_.begin(), host_.end(), line); }

    // As a member it is constructed before SetUp and destroyed after TearDown, so it exists for
    // the whole of a test.
    GameApplication app_;
};

TEST_F(StartupTest, NativeStartWritesTheDebugLineAndCreatesTheApplication) {
    // Shows that app_ was the current application beforehand, so the difference checked below is a
    // real replacement.
    ASSERT_EQ(engine::Application::getInstance(), &app_);
    testing::internal::CaptureStderr();
    app_native_start();
    const std::string err = testing::internal::GetCapturedStderr();
    // rfind from position 0 can match only at the very start, so the result 0 means that the text
    // begins with the tag.
    EXPECT_EQ(err.rfind("D/main: ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    // A new application, not the fixture's own.
    EXPECT_NE(engine::Application::getInstance(), &app_);
    // A null application would also differ from &app_, so it is this cast that proves one was
    // created, and of the game's type.
    EXPECT_NE(dynamic_cast<GameApplication*>(engine::Application::getInstance()), nullptr);
    // The hook's application is not a member of the fixture, so the test has to remove it itself.
    destroyApplication();
}

TEST_F(StartupTest, LaunchCreatesTheViewAndFitsTheDesignAreaExactly) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();  // no view yet
    // Switched on first, so that the false checked below can come only from the launch and not
    // from a default.
    director->setDisplayStats(true);
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
    engine::View* view = director->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), "sudoku");
    expectDesignAreaFitsExactly(*view);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(runningScreen(), "InitScene");
}

// The fixture's view is called "test" and one made by the launch "sudoku", so the pointer and the
// name both show that no second view took its place.
TEST_F(StartupTest, LaunchKeepsTheViewThePlatformMade) {
    engine::View* platformView = engine::Director::getInstance()->getOpenGLView();
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
    EXPECT_EQ(engine::Director::getInstance()->getOpenGLView(), platformView);
    EXPECT_EQ(platformView->getViewName(), "test");
}

TEST_F(StartupTest, SurfaceAttributes) {
    // Start from attributes unlike the game's, so that only the game's own
    // request can produce what is checked below.
    engine::GLContextAttrs other;
    // Each value differs from the one expected later: 5 against 8 here, then 0 against 24 and 8,
    // and 4 against 0.
    other.redBits = other.greenBits = other.blueBits = other.alphaBits = 5;
    other.depthBits = other.stencilBits = 0;
    other.multisamplingCount = 4;
    engine::Application::setGLContextAttrs(other);

    app_.initGLContextAttrs();
    const engine::GLContextAttrs a = engine::Application::getGLContextAttrs();
    EXPECT_EQ(a.redBits, 8);
    EXPECT_EQ(a.greenBits, 8);
    EXPECT_EQ(a.blueBits, 8);
    EXPECT_EQ(a.alphaBits, 8);
    EXPECT_EQ(a.depthBits, 24);
    EXPECT_EQ(a.stencilBits, 8);
    EXPECT_EQ(a.multisamplingCount, 0);
    // The attributes belong to the class and not to app_, so they would stay set for later tests
    // if they were not put back to their defaults.
    engine::Application::setGLContextAttrs(engine::GLContextAttrs{});
}

// One row of the first-scene table: three inputs and the name runningScreen() must then return.
// PrintTo makes googletest show a failing row in words, such as "not agreed, language 2, consent
// due: GDPRScene".
struct FirstSceneCase {
    bool agreed;
    int language;
    bool gdprOn;
    const char* screen;
    friend void PrintTo(const FirstSceneCase& c, std::ostream* os) {
        *os << (c.agreed ? "agreed" : "not agreed") << ", language " << c.language << (c.gdprOn ? ", consent due" : "")
            << ": " << c.screen;
    }
};

// Takes WithParamInterface rather than TestWithParam, because the latter would bring in
// testing::Test a second time beside the one from StartupTest.
class FirstSceneLaunch : public StartupTest, public testing::WithParamInterface<FirstSceneCase> {};

TEST_P(FirstSceneLaunch, RunsTheChosenScene) {
    const FirstSceneCase& c = GetParam();
    // All three inputs are set before the launch, because the scene is chosen while the launch
    // runs.
    hDataManager::SharedInstance()->Save_PersonalInfo(c.agreed);
    SudokuNetwork::ShardeInstance()->m_iLanguage = c.language;
    GdprManager::getInstance()->m_bGdprOn = c.gdprOn;
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
    EXPECT_EQ(runningScreen(), c.screen);
}

// The first two rows show the agreement going ahead of consent: language 1 without agreement gives
// AgreeScene whether consent is due or not. The next two differ only in the consent flag, which
// decides between InitScene and GDPRScene. The last shows language 1 reaching the splash once the
// player has agreed.
INSTANTIATE_TEST_SUITE_P(Table, FirstSceneLaunch,
                         testing::Values(FirstSceneCase{false, 1, true, "AgreeScene"},
                                         FirstSceneCase{false, 1, false, "AgreeScene"},
                                         FirstSceneCase{false, 2, false, "InitScene"},
                                         FirstSceneCase{false, 2, true, "GDPRScene"},
                                         FirstSceneCase{true, 1, false, "InitScene"}));

TEST_F(StartupTest, SplashReportsTheRecordThenEndsAfterTwoSecondsWithAFade) {
    hDataManager* store = hDataManager::SharedInstance();
    // Two different values other than zero, so that swapped numbers or an unread default would
    // show in the message 117 line.
    store->m_iMultiWin = 3;
    store->m_iMultiLose = 4;
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
    // The list is compared as a whole and must match before the test goes on, because the indexes
    // 1 and 2 used further down count from this line.
    ASSERT_EQ(host_, (std::vector<std::string>{"com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V 117 3 4"}));
    EXPECT_EQ(audio_, (std::vector<std::string>{"music-volume 1.0", "effect sound/nosound2.ogg"}));

    // At 60 frames to the second 118 frames are about 1.97 s. The 4 that follow make 122, about
    // 2.03 s, so the timer has to fire between the two groups of checks.
    frames(118);  // just under 2 s
    EXPECT_EQ(count(kMsg49), 0);
    EXPECT_EQ(runningScreen(), "InitScene");
    frames(4);  // just over 2 s
    EXPECT_EQ(count(kMsg49), 1);
    // Message 49 is the splash's last; the main menu, built for the fade, then says it is there.
    ASSERT_EQ(host_.size(), 3u);
    EXPECT_EQ(host_[1], kMsg49);
    EXPECT_EQ(host_[2], "com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V 123 -1 0");
    // Gives the director two more frames to make the fade the running scene.
    frames(2);
    EXPECT_EQ(runningScreen(), "TransitionFade");
    auto* fade = dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    // At 60 frames to the second 0.5 s is 30 frames, so 32 leave a small margin for the change to
    // the menu.
    frames(32);  // the 0.5 s fade is over
    EXPECT_EQ(runningScreen(), "MainMenu");
    // Two more seconds in the menu, long enough for a repeating timer to send message 49 again.
    frames(120);
    EXPECT_EQ(count(kMsg49), 1);
}

// With sound off the volume goes to 0.0 and no effect is requested, so audio_ holds one line
// instead of two. The record still goes out, as 0 and 0, because this test sets no wins or losses.
TEST_F(StartupTest, SplashWithSoundOffSilencesMusicAndStillReportsTheRecord) {
    hDataManager::SharedInstance()->Save_Sound(false);
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
    EXPECT_EQ(audio_, (std::vector<std::string>{"music-volume 0.0"}));
    EXPECT_EQ(host_, (std::vector<std::string>{"com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V 117 0 0"}));
}

TEST_F(StartupTest, BackgroundStopsFramesSavesAdTimeAndPausesAudio) {
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
    const auto infoFile = dataDir() / "save_1.plist";
    for (int round = 0; round < 2; ++round) {  // every time, also with nothing changed
        // Removed at the start of each round, so that finding the file again proves a new write
        // and not one left by the launch or the round before.
        std::filesystem::remove(infoFile);
        audio_.clear();
        app_.applicationDidEnterBackground();
        EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
        EXPECT_TRUE(std::filesystem::exists(infoFile)) << round;
        EXPECT_EQ(audio_, (std::vector<std::string>{"music-pause", "effects-pause"}));
        // Cleared between the two halves, so that the resume lines are compared without the pause
        // lines before them.
        audio_.clear();
        app_.applicationWillEnterForeground();
        EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
        EXPECT_EQ(audio_, (std::vector<std::string>{"music-resume", "effects-resume"}));
    }
}

TEST_F(StartupTest, SplashWaitsWhileInTheBackground) {
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
    app_.applicationDidEnterBackground();
    // 300 frames would be 5 s, far beyond the splash's two seconds, but none of them may count
    // while the director is not animating.
    frames(300);
    EXPECT_EQ(count(kMsg49), 0);
    app_.applicationWillEnterForeground();
    // No splash time has passed up to here, so 125 frames, about 2.08 s, cover the whole wait.
    frames(125);
    EXPECT_EQ(count(kMsg49), 1);
}

TEST_F(StartupTest, ScreenSizeChangeRules) {
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
    engine::View* view = engine::Director::getInstance()->getOpenGLView();
    // Sets a known starting size, which makes the next call a change to the same size and gives
    // the checks for "unchanged" their numbers.
    view->setFrameSize(480.0f, 800.0f);

    app_.applicationScreenSizeChanged(480, 800);  // the same size
    // A zero on one axis rejects the change as a whole: the usable 1280 here, or the 720 in the
    // next call, is not taken over alone.
    app_.applicationScreenSizeChanged(0, 1280);
    app_.applicationScreenSizeChanged(720, 0);
    EXPECT_FLOAT_EQ(view->getFrameSize().width, 480.0f);
    EXPECT_FLOAT_EQ(view->getFrameSize().height, 800.0f);

    app_.applicationScreenSizeChanged(720, 1280);
    EXPECT_FLOAT_EQ(view->getFrameSize().width, 720.0f);
    EXPECT_FLOAT_EQ(view->getFrameSize().height, 1280.0f);
    expectDesignAreaFitsExactly(*view);

    // The view's own policy is kept.
    view->setDesignResolutionSize(480.0f, 800.0f, engine::ResolutionPolicy::SHOW_ALL);
    // This size differs from the current 720 x 1280, so the change is carried out. The width check
    // below proves it, and the policy cannot have survived merely because the call was ignored.
    app_.applicationScreenSizeChanged(600, 800);
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::SHOW_ALL);
    EXPECT_FLOAT_EQ(view->getFrameSize().width, 600.0f);
}

// With no policy to keep, the size change falls back to the exact fit of 480 x 800. There is no
// launch in this test, so the call has to set up the design area by itself.
TEST_F(StartupTest, ScreenSizeChangeWithAViewOfUnknownPolicyFitsExactly) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setOpenGLView(engine::View::create("platform"));  // no design resolution yet
    engine::View* view = director->getOpenGLView();
    ASSERT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::UNKNOWN);

    app_.applicationScreenSizeChanged(720, 1280);
    EXPECT_FLOAT_EQ(view->getFrameSize().width, 720.0f);
    EXPECT_FLOAT_EQ(view->getFrameSize().height, 1280.0f);
    expectDesignAreaFitsExactly(*view);
}

// With no view there is nothing to resize. The pointer is read again afterwards because the call
// must not create a view either.
TEST_F(StartupTest, ScreenSizeChangeWithoutAViewChangesNothing) {
    engine::Director::getInstance()->reset();
    app_.applicationScreenSizeChanged(720, 1280);
    EXPECT_EQ(engine::Director::getInstance()->getOpenGLView(), nullptr);
}

// The host reports the language before the engine starts; the store created by
// the launch picks the notice texts from it, and a later report changes nothing.
TEST_F(StartupTest, LanguageReportedBeforeLaunchChoosesTheNoticeTexts) {
    bridge::doneLanguageCode(9);  // simplified Chinese
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
    // Fetched only after the launch, so that this line cannot be the one that creates the store.
    hDataManager* store = hDataManager::SharedInstance();
    EXPECT_EQ(store->m_iNoticeFontSize, 20);
    EXPECT_EQ(store->getNotice(0), "要结束游戏吗？");

    bridge::doneLanguageCode(4);
    EXPECT_EQ(store->m_iNoticeFontSize, 20);
    EXPECT_EQ(store->getNotice(0), "要结束游戏吗？");
}

// The splash layer of the running scene.
static engine::Node* splashLayer() {
    // Returns null when there is no scene or the scene is empty, so the caller has to check the
    // result before using it. The layer belongs to the scene and must not be used after that scene
    // is gone.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front();
}

TEST_F(StartupTest, SplashShowsTheScaledWhitePageAndTheUnscaledLogoInTheMiddle) {
    SafeareaManager* safearea = SafeareaManager::getInstance();
    // The four scale values all differ from 1 and from one another, so a scale put on the wrong
    // axis or the wrong node would show.
    safearea->setScreenScale({0.9f, 0.8f});
    safearea->setBgScale({1.25f, 1.5f});
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
    // Put back right after the launch, because the manager is shared and a failed ASSERT below
    // would leave the test at once. The layer and page keep the scales they were built with.
    safearea->setScreenScale({1.0f, 1.0f});
    safearea->setBgScale({1.0f, 1.0f});

    engine::Node* layer = splashLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->kindName(), "InitScene");
    auto* splash = dynamic_cast<engine::Layer*>(layer);
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->isTouchEnabled());     // takes no touches
    EXPECT_FALSE(splash->isKeyboardEnabled());  // and no keys
    EXPECT_FLOAT_EQ(layer->getScaleX(), 0.9f);
    EXPECT_FLOAT_EQ(layer->getScaleY(), 0.8f);
    // A fatal check, since children 0 and 1 are read next. Their order counts too: the page comes
    // first and the logo second.
    ASSERT_EQ(layer->getChildren().size(), 2u);

    auto* page = dynamic_cast<engine::Sprite*>(layer->getChildren()[0]);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->getFileName().empty());  // a blank (white) page
    EXPECT_FLOAT_EQ(page->getTextureRect().size.width, 480.0f);
    EXPECT_FLOAT_EQ(page->getTextureRect().size.height, 800.0f);
    // The middle of the design area: 480 / 2 = 240 and 800 / 2 = 400. The logo shares this point.
    EXPECT_FLOAT_EQ(page->getPosition().x, 240.0f);
    EXPECT_FLOAT_EQ(page->getPosition().y, 400.0f);
    // These are the page's own scales. Together with the layer's 0.9 and 0.8 they come to 1.125
    // across and 1.2 down.
    EXPECT_FLOAT_EQ(page->getScaleX(), 1.25f);
    EXPECT_FLOAT_EQ(page->getScaleY(), 1.5f);

    auto* logo = dynamic_cast<engine::Sprite*>(layer->getChildren()[1]);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getFileName(), "etc/CI_velmora.png");
    EXPECT_FLOAT_EQ(logo->getPosition().x, 240.0f);
    EXPECT_FLOAT_EQ(logo->getPosition().y, 400.0f);
    // The background scale reaches only the page. The logo keeps a scale of 1 of its own and
    // changes size just with the layer.
    EXPECT_FLOAT_EQ(logo->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(logo->getScaleY(), 1.0f);
    EXPECT_EQ(logo->getNumberOfRunningActions(), 1u);  // the 2-second timer
}

// Who opens the audio device. On the phone the library does, at launch and
// before the first scene; the desktop runner opens it itself, or leaves it
// closed on purpose when headless. SDL's dummy driver stands in for a sound
// card (there is none here); a driver SDL does not have stands in for a phone
// without one. The game's real sounds come from the generated asset pack.
struct AudioLaunchCase {
    // Also becomes the last part of the test's name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    bool libraryOpens;  // the phone's load hook left the device to the library
    bool openBefore;    // the platform opened it before the launch
    const char* driver;
    bool openAfter;
    friend void PrintTo(const AudioLaunchCase& c, std::ostream* os) { *os << c.name; }
};

// Starts each test with the device closed and the real sounds in reach, and restores the SDL
// driver variable afterwards. The TEST_F tests further down share this set-up but must not call
// GetParam(), which has no value there.
class AudioDeviceLaunch : public StartupTest, public testing::WithParamInterface<AudioLaunchCase> {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // getenv returns null for an unset variable, and savedDriver_ then stays empty, which
        // tells TearDown to unset it again instead of restoring a text. The value is copied
        // because a later setenv may invalidate the pointer.
        if (const char* driver = std::getenv("SDL_AUDIODRIVER")) savedDriver_ = driver;
        engine::AudioEngine::getInstance().closeDevice();
        // The real files are needed because a test checks that the splash's sound was loaded, not
        // merely requested.
        engine::FileUtils::getInstance().setSearchPaths({assetDir().string(), APP_CONTENT_DIR});
    }
    void TearDown() override {
        // The flag is static, so a phone case would otherwise also make later launches open the
        // device.
        GameApplication::setOpensAudioDevice(false);
        engine::AudioEngine::getInstance().closeDevice();
        if (savedDriver_) {
            ::setenv("SDL_AUDIODRIVER", savedDriver_->c_str(), 1);
        } else {
            ::unsetenv("SDL_AUDIODRIVER");
        }
        StartupTest::TearDown();
    }
    std::optional<std::string> savedDriver_;
};

TEST_P(AudioDeviceLaunch, OpensTheDeviceOnlyWhenLeftToTheLibrary) {
    const AudioLaunchCase& c = GetParam();
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    ::setenv("SDL_AUDIODRIVER", c.driver, 1);
    // The driver variable is set before the device can be opened, here or in the launch, because
    // SDL reads it when it starts its audio.
    if (c.openBefore) {
        ASSERT_TRUE(audio.openDevice());
    }
    GameApplication::setOpensAudioDevice(c.libraryOpens);

    ASSERT_TRUE(app_.applicationDidFinishLaunching());

    EXPECT_EQ(audio.isDeviceOpen(), c.openAfter);
    // A device that fails to open does not stop the launch: the PhoneWithoutSoundDevice row
    // reaches the splash like the others.
    EXPECT_EQ(runningScreen(), "InitScene");
    // The splash's sound is requested either way and is loaded only into an open device.
    EXPECT_EQ(audio_, (std::vector<std::string>{"music-volume 1.0", "effect sound/nosound2.ogg"}));
    EXPECT_EQ(audio.isPreloaded("sound/nosound2.ogg"), c.openAfter);
}

// DesktopRunner shows that the launch leaves a device open that it was not asked to open, and
// PhoneDeviceAlreadyOpen that asking again does no harm. In the last row the library is asked to
// open one, but the driver does not exist, so it stays closed.
INSTANTIATE_TEST_SUITE_P(Platforms, AudioDeviceLaunch,
                         testing::Values(AudioLaunchCase{"HeadlessRunner", false, false, "dummy", false},
                                         AudioLaunchCase{"DesktopRunner", false, true, "dummy", true},
                                         AudioLaunchCase{"Phone", true, false, "dummy", true},
                                         AudioLaunchCase{"PhoneDeviceAlreadyOpen", true, true, "dummy", true},
                                         AudioLaunchCase{"PhoneWithoutSoundDevice", true, false, "no-such-driver",
                                                         false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A new application replaces the previous one, which goes first (and takes
// the audio device down with it).
TEST_F(AudioDeviceLaunch, ANewApplicationReplacesThePreviousOne) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    createApplication();
    // Opened by hand between the two calls, so that only the second createApplication() can have
    // closed it.
    ASSERT_TRUE(engine::AudioEngine::getInstance().openDevice());
    createApplication();
    EXPECT_FALSE(engine::AudioEngine::getInstance().isDeviceOpen());
    EXPECT_NE(dynamic_cast<GameApplication*>(engine::Application::getInstance()), nullptr);
    destroyApplication();
    // app_ still exists here, yet it does not become the current application again.
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
}

TEST_F(AudioDeviceLaunch, TheApplicationClosesTheDeviceWhenItGoes) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    GameApplication::setOpensAudioDevice(true);
    {
        // Lives in a scope of its own, so that its destructor has run by the time the device is
        // checked below.
        GameApplication phoneApp;
        ASSERT_TRUE(phoneApp.applicationDidFinishLaunching());
        ASSERT_TRUE(engine::AudioEngine::getInstance().isDeviceOpen());
        // Lets go of the running scene while phoneApp is still alive.
        engine::Director::getInstance()->reset();
    }
    EXPECT_FALSE(engine::AudioEngine::getInstance().isDeviceOpen());
}

// The scene factory and the scene flow: seams that nothing wired show their
// stand-ins, wired seams build through their builders, switches cut or fade,
// popups carry their seam's tag and are found by it until they close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"
#include "data/hDataManager.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Transition.h"
#include "shell/SafeareaManager.h"
#include "shell/SceneFactory.h"
#include "shell/SceneFlow.h"
#include "shell/StandIn.h"

namespace {

// A screen layer whose initialisation can be made to fail.
class TestScreen : public engine::Layer {
public:
    // One flag serves every instance, and init() reads it on each call. A test must set it before
    // the layer is created, and TearDown clears it so that later tests get working layers.
    static inline bool failInit = false;
    static TestScreen* create() { return engine::createAutoreleased<TestScreen>(); }
    bool init() override { return !failInit && Layer::init(); }
    const char* kindName() const override { return "TestScreen"; }
};

// The wiring, the screen scale and failInit outlive a single test, so the fixture puts them back
// around each one.
class SceneFlowTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        flow::ResetForTests();
    }
    void TearDown() override {
        // Several tests wire lambdas that capture their own locals by reference. Dropping the
        // wiring here keeps those builders from being called once the locals are gone.
        flow::ResetForTests();
        TestScreen::failInit = false;
        SafeareaManager::getInstance()->setScreenScale({1.0f, 1.0f});
        EngineFixture::TearDown();
    }

    // Runs the frame at which a replaced scene takes over.
    static engine::Scene* runningAfterSwitch() {
        // Exactly one frame: a cut has arrived by then, while a fade is still the running scene
        // and can be inspected.
        frames(1);
        return engine::Director::getInstance()->getRunningScene();
    }

    // The first layer's name (stand-ins) or kind.
    static std::string screenOf(const engine::Scene* scene) {
        // A missing or empty scene gives "none", so a failed build shows up as a readable mismatch
        // instead of a crash.
        if (scene == nullptr || scene->getChildren().empty()) return "none";
        const engine::Node* layer = scene->getChildren().front();
        return layer->getName().empty() ? layer->kindName() : layer->getName();
    }

    // The starting scene has no children, so screenOf would report "none" for it. Any other name
    // after a switch shows that the switch took place.
    void runSomeScene() { engine::Director::getInstance()->runWithScene(engine::Scene::create()); }
};

TEST_F(SceneFlowTest, TheFactoryScalesTheLayerByTheScreenScale) {
    // Set before makeScene, which applies the scale while building. The two factors differ so that
    // swapped axes would fail.
    SafeareaManager::getInstance()->setScreenScale({0.5f, 0.75f});
    engine::Scene* scene = shell::makeScene<TestScreen>();
    ASSERT_EQ(scene->getChildren().size(), 1u);
    const engine::Node* layer = scene->getChildren().front();
    EXPECT_STREQ(layer->kindName(), "TestScreen");
    EXPECT_FLOAT_EQ(layer->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(layer->getScaleY(), 0.75f);
}

TEST_F(SceneFlowTest, ALayerThatFailsLeavesTheFactorysSceneEmpty) {
    TestScreen::failInit = true;
    engine::Scene* scene = shell::makeScene<TestScreen>();
    // A failed layer costs only the child: callers still get a scene that they can show.
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(SceneFlowTest, EveryUnwiredScreenShowsItsNamedStandIn) {
    // The loop relies on the enumerators running from 0 without gaps up to Count, so a new screen
    // placed before Count is covered without a change here.
    for (int i = 0; i < static_cast<int>(flow::Screen::Count); ++i) {
        const auto screen = static_cast<flow::Screen>(i);
        engine::Scene* scene = flow::buildScene(screen);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(screenOf(scene), flow::nameOf(screen));
        EXPECT_FALSE(flow::nameOf(screen).empty());
    }
}

TEST_F(SceneFlowTest, AWiredScreenIsBuiltByItsBuilder) {
    int built = 0;
    flow::setScene(flow::Screen::MainMenu, [&built] {
        ++built;
        return shell::makeScene<TestScreen>();
    });
    runSomeScene();
    flow::goTo(flow::Screen::MainMenu);
    // Checked before any frame has run: goTo calls the builder at once, and only the takeover
    // waits for the next frame.
    EXPECT_EQ(built, 1);
    EXPECT_EQ(screenOf(runningAfterSwitch()), "TestScreen");
    // Another seam is untouched.
    EXPECT_EQ(screenOf(flow::buildScene(flow::Screen::Consent)), "GDPRScene");
}

TEST_F(SceneFlowTest, ABuilderThatYieldsNothingFallsBackToTheStandIn) {
    // The cast makes the lambda return a scene pointer; a bare nullptr would give it the type
    // std::nullptr_t.
    flow::setScene(flow::Screen::Consent, [] { return static_cast<engine::Scene*>(nullptr); });
    EXPECT_EQ(screenOf(flow::buildScene(flow::Screen::Consent)), "GDPRScene");
}

TEST_F(SceneFlowTest, AFadeSwitchRunsAHalfSecondFadeACutDoesNot) {
    runSomeScene();
    flow::goTo(flow::Screen::MainMenu, flow::Switch::Fade);
    // While a fade runs, the transition itself is the director's running scene, hence the cast.
    auto* fade = dynamic_cast<engine::TransitionFade*>(runningAfterSwitch());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), flow::kFadeSeconds);
    // Enough frames to outlast the fade, after which the target scene has replaced the transition.
    frames(35);
    EXPECT_EQ(screenOf(engine::Director::getInstance()->getRunningScene()), "MainMenu");

    flow::goTo(flow::Screen::MoreGames, flow::Switch::Cut);
    EXPECT_EQ(screenOf(runningAfterSwitch()), "MoreScene");
}

TEST_F(SceneFlowTest, StageSelectAndStageStartAreBuiltWithTheirModeAndStage) {
    std::vector<int> modesSeen;
    std::vector<int> stagesSeen;
    flow::setStageSelect([&modesSeen](int mode) {
        modesSeen.push_back(mode);
        return shell::makeScene<TestScreen>();
    });
    flow::setStage([&](int mode, int stage) {
        modesSeen.push_back(mode);
        stagesSeen.push_back(stage);
        // The flag beside the scene is what startStage hands back: true here, false for the
        // refusing builder in the next test.
        return flow::BuiltStage{shell::makeScene<TestScreen>(), true};
    });
    runSomeScene();
    flow::showStageSelect(12);
    EXPECT_EQ(screenOf(runningAfterSwitch()), "TestScreen");
    EXPECT_TRUE(flow::startStage(14, 7, flow::Switch::Fade));
    // Both builders write to this list, so {12, 14} shows the stage select built first and the
    // stage second, each with its own mode.
    EXPECT_EQ(modesSeen, (std::vector<int>{12, 14}));
    EXPECT_EQ(stagesSeen, (std::vector<int>{7}));
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(runningAfterSwitch()), nullptr);
}

TEST_F(SceneFlowTest, AStageThatCannotBeLoadedStillSwitchesToWhatItsBuilderMadeAndSaysSo) {
    // The builder's refusal: a scene without the stage's board.
    flow::setStage([](int, int) { return flow::BuiltStage{shell::makeScene<TestScreen>(), false}; });
    runSomeScene();
    // False does not mean that the old screen stayed: the switch goes ahead with the scene the
    // builder made.
    EXPECT_FALSE(flow::startStage(10, 2001));
    EXPECT_EQ(screenOf(runningAfterSwitch()), "TestScreen");
    // A builder that makes nothing at all leaves the puzzle's stand-in.
    flow::setStage([](int, int) { return flow::BuiltStage{}; });
    EXPECT_FALSE(flow::startStage(10, 1));
    EXPECT_EQ(screenOf(runningAfterSwitch()), flow::kPuzzleName);
}

TEST_F(SceneFlowTest, UnwiredStageSelectAndStageStartShowTheirStandIns) {
    runSomeScene();
    flow::showStageSelect(11);
    EXPECT_EQ(screenOf(runningAfterSwitch()), flow::kStageSelectName);
    EXPECT_FALSE(flow::startStage(10, 3));
    EXPECT_EQ(screenOf(runningAfterSwitch()), flow::kPuzzleName);
}

TEST_F(SceneFlowTest, EveryUnwiredPopupOpensItsNamedStandInWithItsTag) {
    engine::Node* screen = engine::Layer::create();
    // The screen is never added to a scene, so no parent owns it; this reference keeps it alive
    // until the release at the end.
    screen->retain();
    for (int i = 0; i < static_cast<int>(flow::Popup::Count); ++i) {
        const auto popup = static_cast<flow::Popup>(i);
        engine::Node* opened = flow::openPopup(popup, screen, 10 + i);
        ASSERT_NE(opened, nullptr) << flow::nameOf(popup);
        EXPECT_EQ(opened->getName(), flow::nameOf(popup));
        EXPECT_EQ(opened->getTag(), flow::popupTag(popup));
        EXPECT_EQ(opened->getLocalZOrder(), 10 + i);
        // Popups opened in earlier rounds are still on the screen, so a tag shared by two kinds
        // could make this find the wrong one.
        EXPECT_EQ(flow::findPopup(popup, screen), opened);
    }
    EXPECT_EQ(screen->getChildren().size(), static_cast<std::size_t>(flow::Popup::Count));
    screen->release();
}

TEST_F(SceneFlowTest, APopupThatClosedItselfIsNoLongerFound) {
    engine::Node* screen = engine::Layer::create();
    screen->retain();
    int valueSeen = -1;
    // Starting from -1 shows that the builder really received zeros, and not that the place was
    // left unset.
    flow::StagePlace placeSeen{-1, -1};
    flow::setPopup(flow::Popup::Reward, [&](const flow::PopupArgs& args) {
        valueSeen = args.value;
        placeSeen = args.place;
        return shell::standInLayer("reward");
    });
    engine::Node* popup = flow::openPopup(flow::Popup::Reward, screen, 10, 5);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(valueSeen, 5);
    EXPECT_EQ(placeSeen.mode, 0);  // over no stage
    EXPECT_EQ(placeSeen.stage, 0);
    popup->removeFromParent();
    // This form also passes a stage place: {13, 42} reaches the builder as mode and stage, and 7
    // as the value.
    ASSERT_NE(flow::openPopup(flow::Popup::Reward, screen, 10, {13, 42}, 7), nullptr);
    EXPECT_EQ(valueSeen, 7);
    EXPECT_EQ(placeSeen.mode, 13);
    EXPECT_EQ(placeSeen.stage, 42);
    popup = flow::findPopup(flow::Popup::Reward, screen);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(flow::findPopup(flow::Popup::Reward, screen), popup);
    EXPECT_EQ(flow::findPopup(flow::Popup::Pause, screen), nullptr);

    popup->removeFromParent();  // what a popup does when it closes
    // Removal from the parent is enough; the flow needs no separate notice that a popup has
    // closed.
    EXPECT_EQ(flow::findPopup(flow::Popup::Reward, screen), nullptr);
    screen->release();
}

TEST_F(SceneFlowTest, APopupBuilderThatYieldsNothingOpensNothing) {
    engine::Node* screen = engine::Layer::create();
    screen->retain();
    flow::setPopup(flow::Popup::Pause, [](const flow::PopupArgs&) { return static_cast<engine::Node*>(nullptr); });
    EXPECT_EQ(flow::openPopup(flow::Popup::Pause, screen, 12), nullptr);
    EXPECT_EQ(flow::openPopup(flow::Popup::Option, nullptr, 10), nullptr);
    EXPECT_TRUE(screen->getChildren().empty());
    screen->release();
}

TEST_F(SceneFlowTest, AnUnwiredActionDoesNothingAWiredOneRuns) {
    runSomeScene();
    engine::Scene* before = engine::Director::getInstance()->getRunningScene();
    flow::openMoreGames();
    EXPECT_EQ(runningAfterSwitch(), before);
    int runs = 0;
    flow::setAction(flow::Action::MoreGames, [&runs] { ++runs; });
    flow::openMoreGames();
    // The action runs inside the call, with no frame needed.
    EXPECT_EQ(runs, 1);
}

TEST_F(SceneFlowTest, ResetForgetsEveryWiring) {
    flow::setScene(flow::Screen::MainMenu, [] { return shell::makeScene<TestScreen>(); });
    flow::setPopup(flow::Popup::Pause, [](const flow::PopupArgs&) { return static_cast<engine::Node*>(nullptr); });
    flow::ResetForTests();
    EXPECT_EQ(screenOf(flow::buildScene(flow::Screen::MainMenu)), "MainMenu");
    engine::Node* screen = engine::Layer::create();
    screen->retain();
    EXPECT_NE(flow::openPopup(flow::Popup::Pause, screen, 12), nullptr);
    screen->release();
}

}  // namespace

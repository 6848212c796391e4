// The frame loop, scene replacement and the fade transition.
#include "SceneFixture.h"

#include "engine/HttpClient.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/Transition.h"

namespace engine::testing {
namespace {

// A scene that records its life cycle and draws one blank rectangle.
class ProbeScene : public Scene {
public:
    // The scene comes back autoreleased, so a test that reads it after a switch must hold it in a
    // RefPtr. deaths may be null, and then the destructor counts nothing; otherwise the counter
    // must outlive the scene.
    static ProbeScene* create(int* deaths = nullptr) {
        ProbeScene* scene = createAutoreleased<ProbeScene>();
        scene->deaths_ = deaths;
        Sprite* marker = Sprite::create();
        // The blank rectangle gives the scene exactly one quad, so the node of a list's single
        // quad tells which scene was drawn.
        marker->setTextureRect(Rect(0, 0, 10, 10));
        scene->addChild(marker);
        scene->marker = marker;
        return scene;
    }
    ~ProbeScene() override {
        if (deaths_) ++*deaths_;
    }
    void onEnter() override {
        Scene::onEnter();
        ++enters;
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        ++enterFinished;
    }
    void onExit() override {
        Scene::onExit();
        ++exits;
    }
    // Entering and finishing to enter are counted apart because a fade separates them: the new
    // scene enters when the fade starts and gets the second call when it ends.
    int enters = 0, enterFinished = 0, exits = 0;
    Sprite* marker = nullptr;

private:
    int* deaths_ = nullptr;
};

// Accepts any touch wherever it lands, so began tells how many reached the layer.
class TouchLayer : public Layer {
public:
    int began = 0;
    bool onTouchBegan(Touch*, Event*) override {
        ++began;
        return true;
    }
};

class DirectorTest : public SceneFixture {
protected:
    // Nodes whose quads the frame draws, in order.
    static std::vector<const Node*> drawnNodes() {
        std::vector<const Node*> nodes;
        const DrawList list = draw();
        for (const TexturedQuad* quad : list.quads()) nodes.push_back(quad->node);
        return nodes;
    }
    // Returns the first overlay, or null when the list has none. The pointer leads into the list's
    // own commands, so the list must stay alive in a variable while the overlay is read.
    static const FadeOverlay* overlayOf(const DrawList& list) {
        for (const DrawCommand& c : list.commands()) {
            if (const auto* o = std::get_if<FadeOverlay>(&c)) return o;
        }
        return nullptr;
    }
};

TEST_F(DirectorTest, WinSizeIsTheDesignSize) {
    EXPECT_EQ(director()->getWinSize(), Size(480, 800));
    EXPECT_EQ(scene()->getContentSize(), Size(480, 800));
}

TEST_F(DirectorTest, ReplaceSceneTakesEffectInTheNextFrame) {
    int oldDeaths = 0;
    // The director is reset and given a new view so that first can start through runWithScene,
    // which enters it at once without a frame.
    director()->reset();
    director()->setOpenGLView(View::create("test"));
    RefPtr<ProbeScene> first(ProbeScene::create(&oldDeaths));
    director()->runWithScene(first.get());
    EXPECT_EQ(director()->getRunningScene(), first.get());
    EXPECT_EQ(first->enters, 1);
    EXPECT_EQ(first->enterFinished, 1);
    int ticks = 0;
    first->marker->schedule([&ticks](float) { ++ticks; }, 0.0f, "tick");

    ProbeScene* second = ProbeScene::create();
    director()->replaceScene(second);
    // replaceScene just queues the scene: until the next frame the old one still runs and the new
    // one has not entered.
    EXPECT_EQ(director()->getRunningScene(), first.get());
    EXPECT_EQ(second->enters, 0);

    runFrames(1);
    EXPECT_EQ(director()->getRunningScene(), second);
    EXPECT_EQ(first->exits, 1);
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(second->enters, 1);
    EXPECT_EQ(second->enterFinished, 1);
    EXPECT_EQ(ticks, 1);                               // ran in that frame before the switch
    EXPECT_FALSE(first->marker->isScheduled("tick"));  // cleaned up
    // The test held the last reference, so dropping it destroys the scene; a director that still
    // kept one would leave oldDeaths at 0.
    first.reset();
    EXPECT_EQ(oldDeaths, 1);
    runFrames(2);
    EXPECT_EQ(ticks, 1);
}

TEST_F(DirectorTest, StoppedAnimationRunsNothingUntilStartedAgain) {
    Node* node = Node::create();
    scene()->addChild(node);
    int ticks = 0;
    node->schedule([&ticks](float) { ++ticks; }, 0.0f, "tick");
    Node* pending = Node::create();  // autoreleased, not added
    // Keeps the node alive after the pool lets it go, so the later contains() checks ask about a
    // pointer that is still valid.
    RefPtr<Node> watch(pending);

    director()->stopAnimation();
    EXPECT_FALSE(director()->isAnimating());
    runFrames(5);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    // A stopped director does not drain the pool either, so autoreleased objects stay in it until
    // frames run again.
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(pending));

    director()->startAnimation();
    runFrames(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(director()->getTotalFrames(), 2u);
    EXPECT_FALSE(AutoreleasePool::getInstance().contains(pending));
}

TEST_F(DirectorTest, FinishedHttpRequestsAreDeliveredByTheFrameLoop) {
    // Nothing listens on port 1 of this machine: the request fails at once, for real.
    int deliveries = 0;
    HttpClient::getInstance().get("http://127.0.0.1:1/catalogue.json", [&deliveries](const HttpResponse& response) {
        ++deliveries;
        EXPECT_FALSE(response.succeeded);
    });
    // Waits for the request itself to finish, so a count of 0 afterwards is down to delivery and
    // not to a slow connection.
    HttpClient::getInstance().waitIdle();
    EXPECT_EQ(deliveries, 0);  // finished, but only a frame hands it over
    director()->stopAnimation();
    runFrames(1);
    EXPECT_EQ(deliveries, 0);
    director()->startAnimation();
    runFrames(1);
    EXPECT_EQ(deliveries, 1);
}

TEST_F(DirectorTest, EndIsReportedToTheHost) {
    EXPECT_FALSE(director()->hasEnded());
    director()->end();
    EXPECT_TRUE(director()->hasEnded());
    director()->reset();
    EXPECT_FALSE(director()->hasEnded());
}

TEST_F(DirectorTest, FadeTransitionFadesOutThenInAndThenRunsTheNewScene) {
    int oldDeaths = 0;
    RefPtr<ProbeScene> oldScene(ProbeScene::create(&oldDeaths));
    director()->replaceScene(oldScene.get());
    runFrames(1);
    ASSERT_EQ(director()->getRunningScene(), oldScene.get());

    ProbeScene* newScene = ProbeScene::create();
    auto* fade = TransitionFade::create(0.5f, newScene, Color3B::BLACK);
    ASSERT_NE(fade, nullptr);
    director()->replaceScene(fade);
    // This frame switches the fade in without advancing it: progress is 0, and n further frames
    // give n/30.
    runFrames(1);
    ASSERT_EQ(director()->getRunningScene(), fade);
    EXPECT_FLOAT_EQ(fade->getProgress(), 0.0f);
    EXPECT_TRUE(oldScene->isRunning());
    EXPECT_EQ(newScene->enters, 1);
    EXPECT_EQ(newScene->enterFinished, 0);

    // A quarter in: the old scene half covered by black.
    runFrames(8);  // progress 8/30 ~ 0.27
    {
        const DrawList list = draw();
        // The fade draws a single scene at a time, the old one before the middle and the new one
        // after it.
        ASSERT_EQ(list.quads().size(), 1u);
        EXPECT_EQ(list.quads()[0]->node, oldScene->marker);
        const FadeOverlay* overlay = overlayOf(list);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->color, Color3B::BLACK);
        // In the first half alpha is twice the progress: 2 * 8/30 = 0.53.
        EXPECT_NEAR(overlay->alpha, 2.0f * 8.0f / 30.0f, 1e-3f);
        EXPECT_EQ(overlay->rect, Rect(0, 0, 480, 800));
    }
    // Past the middle: the new scene coming out of black.
    runFrames(12);  // progress 20/30
    {
        const DrawList list = draw();
        ASSERT_EQ(list.quads().size(), 1u);
        EXPECT_EQ(list.quads()[0]->node, newScene->marker);
        // In the second half alpha falls again as 2 * (1 - progress): 2 * 10/30 = 0.67.
        EXPECT_NEAR(overlayOf(list)->alpha, 2.0f * (1.0f - 20.0f / 30.0f), 1e-3f);
    }
    EXPECT_NEAR(fade->getProgress(), 20.0f / 30.0f, 1e-3f);

    // The last of the 8 + 12 + 10 frames already hands over to the new scene, without a second
    // onEnter.
    runFrames(10);  // 30 frames = 0.5 s
    EXPECT_EQ(director()->getRunningScene(), newScene);
    EXPECT_EQ(newScene->enters, 1);
    EXPECT_EQ(newScene->enterFinished, 1);
    EXPECT_EQ(oldScene->exits, 1);
    EXPECT_FALSE(oldScene->isRunning());
    EXPECT_EQ(oldScene->getReferenceCount(), 1u);  // only the test holds it now
    oldScene.reset();
    EXPECT_EQ(oldDeaths, 1);
    const DrawList after = draw();
    EXPECT_EQ(overlayOf(after), nullptr);
    EXPECT_EQ(after.quads().at(0)->node, newScene->marker);
}

TEST_F(DirectorTest, NeitherSceneGetsTouchesDuringTheTransition) {
    TouchLayer* oldLayer = createAutoreleased<TouchLayer>();
    oldLayer->setTouchEnabled(true);
    scene()->addChild(oldLayer);

    Scene* next = Scene::create();
    TouchLayer* newLayer = createAutoreleased<TouchLayer>();
    newLayer->setTouchEnabled(true);
    next->addChild(newLayer);

    // Shows that the layer does get touches before the fade, so the unchanged count later means
    // they were held back.
    dispatcher()->dispatchTouchBegan(1, {100, 100});
    dispatcher()->dispatchTouchEnded(1, {100, 100});
    EXPECT_EQ(oldLayer->began, 1);

    director()->replaceScene(TransitionFade::create(0.5f, next));
    // The first of these frames starts the fade, so the touches fall at 4/30 and, 20 frames later,
    // at 24/30: one in each half.
    runFrames(5);
    dispatcher()->dispatchTouchBegan(2, {100, 100});
    dispatcher()->dispatchTouchEnded(2, {100, 100});
    runFrames(20);
    dispatcher()->dispatchTouchBegan(3, {100, 100});
    dispatcher()->dispatchTouchEnded(3, {100, 100});
    EXPECT_EQ(oldLayer->began, 1);
    EXPECT_EQ(newLayer->began, 0);

    runFrames(10);
    ASSERT_EQ(director()->getRunningScene(), next);
    dispatcher()->dispatchTouchBegan(4, {100, 100});
    dispatcher()->dispatchTouchEnded(4, {100, 100});
    EXPECT_EQ(newLayer->began, 1);
}

TEST_F(DirectorTest, SceneReplacedDuringAFadeEndsTheFadeCleanly) {
    ProbeScene* fading = ProbeScene::create();
    director()->replaceScene(TransitionFade::create(0.5f, fading));
    runFrames(5);
    ProbeScene* direct = ProbeScene::create();
    // Taken before the switch, as the next frame drops the fade and with it the scene it was
    // leading to.
    RefPtr<ProbeScene> keep(fading);
    director()->replaceScene(direct);
    runFrames(1);
    EXPECT_EQ(director()->getRunningScene(), direct);
    EXPECT_FALSE(fading->isRunning());
    EXPECT_EQ(fading->exits, 1);
    // Longer than the 30 frames of the fade, to show that an abandoned fade does not finish later
    // and put its own scene back.
    runFrames(40);
    EXPECT_EQ(director()->getRunningScene(), direct);
}

TEST_F(DirectorTest, FadeColourIsTheGivenOne) {
    auto* fade = TransitionFade::create(1.0f, Scene::create(), Color3B::WHITE);
    EXPECT_EQ(fade->getFadeColor(), Color3B::WHITE);
    EXPECT_EQ(TransitionFade::create(1.0f, nullptr), nullptr);
}

}  // namespace
}  // namespace engine::testing

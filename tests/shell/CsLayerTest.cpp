// The touch layer base through the engine's real touch dispatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "support/EngineFixture.h"
#include "shell/CsLayer.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {

class RecordingLayer : public CsLayer {
public:
    static RecordingLayer* create() { return engine::createAutoreleased<RecordingLayer>(); }
    void callback_btn(int id) override { calls.push_back(id); }
    void onKeyReleased(engine::KeyCode key, engine::Event* /*event*/) override { releases.push_back(key); }
    std::vector<int> calls;
    std::vector<engine::KeyCode> releases;
};

// A blank 100 x 100 sprite centred at (x, y).
engine::Sprite* square(float x, float y) {
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setTextureRect(engine::Rect(0.0f, 0.0f, 100.0f, 100.0f));
    sprite->setPosition(x, y);
    return sprite;
}

}  // namespace

class CsLayerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = engine::Scene::create();
        layer_ = RecordingLayer::create();
        scene_->addChild(layer_);
        engine::Director::getInstance()->runWithScene(scene_);
    }

    engine::Sprite* addButton(float x, float y, int id, int z = 0) {
        engine::Sprite* sprite = square(x, y);
        layer_->addChild(sprite, z);
        layer_->addTouchObject(sprite, id);
        return sprite;
    }

    static engine::EventDispatcher& input() { return *engine::Director::getInstance()->getEventDispatcher(); }
    // An area sprite at (x, y) whose touches go to touches_.
    engine::Sprite* addArea(float x, float y) {
        engine::Sprite* sprite = addButton(x, y, 0);
        layer_->removeTouchObject(sprite);
        layer_->addTouchArea(sprite,
                             [this](const AreaTouch& t) { touches_.emplace_back(t.point.x, t.point.y, t.lifted); });
        return sprite;
    }
    static void down(float x, float y) { input().dispatchTouchBegan(0, {x, y}); }
    static void move(float x, float y) { input().dispatchTouchMoved(0, {x, y}); }
    static void up(float x, float y) { input().dispatchTouchEnded(0, {x, y}); }

    long effectCount(const std::string& path) const {
        return std::count(audio_.begin(), audio_.end(), "effect " + path);
    }

    engine::Scene* scene_ = nullptr;
    std::vector<std::tuple<float, float, bool>> touches_;
    RecordingLayer* layer_ = nullptr;
};

TEST_F(CsLayerTest, TapInsideCallsOnReleaseAndRestoresOpacity) {
    engine::Sprite* button = addButton(100, 100, 7);
    down(100, 100);
    EXPECT_EQ(button->getOpacity(), 100);
    EXPECT_TRUE(layer_->calls.empty());  // nothing at touch-down
    EXPECT_EQ(layer_->m_pressedObject, button);
    up(110, 90);
    EXPECT_EQ(layer_->calls, (std::vector<int>{7}));
    EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_EQ(layer_->m_pressedObject, nullptr);
    EXPECT_EQ(layer_->m_pressedId, 7);  // kept after the press ends
}

TEST_F(CsLayerTest, LiftingOutsideRestoresOpacityAndCallsNothing) {
    engine::Sprite* button = addButton(100, 100, 3);
    down(100, 100);
    up(300, 300);
    EXPECT_TRUE(layer_->calls.empty());
    EXPECT_EQ(button->getOpacity(), 255);
}

TEST_F(CsLayerTest, DraggingOutAndBackShowsTheHeldLookOnlyInside) {
    engine::Sprite* button = addButton(100, 100, 4);
    down(100, 100);
    move(300, 100);
    EXPECT_EQ(button->getOpacity(), 255);
    move(120, 100);
    EXPECT_EQ(button->getOpacity(), 100);
    up(120, 100);
    EXPECT_EQ(layer_->calls, (std::vector<int>{4}));
}

// Whichever of two overlapping sprites comes first in map order (pointer
// order), the one with the higher local z-order ends up with the press; when
// the lower one is visited first it is pressed and then let go again.
TEST_F(CsLayerTest, HigherLocalZOrderTakesThePressOfOverlappingSprites) {
    for (bool firstIsHigher : {false, true}) {
        SCOPED_TRACE(firstIsHigher ? "first in map order is higher" : "first in map order is lower");
        engine::Sprite* a = addButton(100, 100, 1);
        engine::Sprite* b = addButton(120, 100, 2);
        engine::Sprite* first = std::min(a, b, std::less<engine::Sprite*>());
        engine::Sprite* second = first == a ? b : a;
        engine::Sprite* high = firstIsHigher ? first : second;
        engine::Sprite* low = firstIsHigher ? second : first;
        high->setLocalZOrder(5);
        low->setLocalZOrder(1);
        layer_->calls.clear();

        down(110, 100);
        EXPECT_EQ(layer_->m_pressedObject, high);
        EXPECT_EQ(layer_->m_pressedId, high == a ? 1 : 2);
        EXPECT_EQ(high->getOpacity(), 100);
        EXPECT_EQ(low->getOpacity(), 255);
        up(110, 100);
        EXPECT_EQ(layer_->calls, (std::vector<int>{high == a ? 1 : 2}));
        layer_->m_touchObjects.clear();
    }
}

TEST_F(CsLayerTest, EqualZOrdersLeaveThePressWithTheFirstInMapOrder) {
    engine::Sprite* a = addButton(100, 100, 1);
    engine::Sprite* b = addButton(120, 100, 2);
    engine::Sprite* first = std::min(a, b, std::less<engine::Sprite*>());  // the map orders by pointer
    down(110, 100);
    EXPECT_EQ(layer_->m_pressedObject, first);
    up(110, 100);
    EXPECT_EQ(layer_->calls, (std::vector<int>{first == a ? 1 : 2}));
}

// A touch area hears the touch-down with its point and the release over it
// (with the touch-down's point), never dims, and plays no sound of its own.
TEST_F(CsLayerTest, ATouchAreaHearsTheTouchDownAndTheReleaseWithThePoint) {
    engine::Sprite* board = addArea(240, 400);
    down(250, 410);
    EXPECT_EQ(touches_, (std::vector<std::tuple<float, float, bool>>{{250.0f, 410.0f, false}}));
    EXPECT_EQ(board->getOpacity(), 255);
    up(251, 409);
    EXPECT_EQ(touches_, (std::vector<std::tuple<float, float, bool>>{{250.0f, 410.0f, false}, {250.0f, 410.0f, true}}));
    EXPECT_EQ(board->getOpacity(), 255);
    EXPECT_TRUE(layer_->calls.empty());
    EXPECT_EQ(effectCount("sound/cursor.ogg"), 0);
}

TEST_F(CsLayerTest, ATouchAreaLiftedOutsideHearsOnlyTheTouchDown) {
    addArea(240, 400);
    down(240, 400);
    up(10, 10);
    EXPECT_EQ(touches_.size(), 1u);
}

TEST_F(CsLayerTest, TouchPointIsInTheLayersOwnSpace) {
    layer_->setPosition(40.0f, 20.0f);
    addArea(100, 100);
    down(150, 130);
    ASSERT_EQ(touches_.size(), 1u);
    EXPECT_FLOAT_EQ(std::get<0>(touches_[0]), 110.0f);
    EXPECT_FLOAT_EQ(std::get<1>(touches_[0]), 110.0f);
}

// A button over an area takes the press from it, as between buttons.
TEST_F(CsLayerTest, AButtonAboveATouchAreaTakesThePress) {
    addArea(100, 100);
    engine::Sprite* button = addButton(100, 100, 7, 1);
    down(100, 100);
    EXPECT_EQ(layer_->m_pressedObject, button);
    up(100, 100);
    EXPECT_EQ(layer_->calls, (std::vector<int>{7}));
}

TEST_F(CsLayerTest, StickyIdKeepsTheHeldLookAfterATap) {
    engine::Sprite* sticky = addButton(100, 100, CsLayer::kStickyId);
    down(100, 100);
    up(100, 100);
    EXPECT_EQ(layer_->calls, (std::vector<int>{135}));
    EXPECT_EQ(sticky->getOpacity(), 100);
}

TEST_F(CsLayerTest, OpacityCallsDoNothingBeforeTheFirstPress) {
    engine::Sprite* button = addButton(100, 100, 9);
    layer_->setTouchObjectOpacity(button, 100.0f);
    EXPECT_EQ(button->getOpacity(), 255);
}

TEST_F(CsLayerTest, OpacityReachesDirectChildrenOnly) {
    engine::Sprite* button = addButton(100, 100, 9);
    engine::Sprite* child = square(10, 10);
    engine::Sprite* grandchild = square(5, 5);
    button->addChild(child);
    child->addChild(grandchild);
    down(100, 100);
    EXPECT_EQ(child->getOpacity(), 100);
    EXPECT_EQ(grandchild->getOpacity(), 255);
    layer_->setTouchObjectOpacity(button, 180.9f);  // truncated
    EXPECT_EQ(button->getOpacity(), 180);
}

// A cancelled touch is not handled: the sprite stays held and dimmed, and
// the next touch ends that press (a new touch-down on another sprite of the
// same z-order does not take it over).
TEST_F(CsLayerTest, CancelledTouchKeepsThePressUntilTheNextTouchEnds) {
    engine::Sprite* held = addButton(100, 100, 1);
    engine::Sprite* other = addButton(300, 300, 2);
    down(100, 100);
    input().dispatchTouchCancelled(0, {100, 100});
    EXPECT_EQ(layer_->m_pressedObject, held);
    EXPECT_EQ(held->getOpacity(), 100);

    down(300, 300);
    EXPECT_EQ(layer_->m_pressedObject, held);
    EXPECT_EQ(other->getOpacity(), 255);
    up(300, 300);
    EXPECT_EQ(layer_->m_pressedObject, nullptr);
    EXPECT_EQ(held->getOpacity(), 255);
    EXPECT_TRUE(layer_->calls.empty());
}

TEST_F(CsLayerTest, RegisteringTwiceKeepsTheFirstId) {
    engine::Sprite* button = addButton(100, 100, 5);
    layer_->addTouchObject(button, 6);
    down(100, 100);
    up(100, 100);
    EXPECT_EQ(layer_->calls, (std::vector<int>{5}));
}

TEST_F(CsLayerTest, TouchOnNothingIsClaimedAndSwallowed) {
    addButton(100, 100, 5);
    int below = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&below](engine::Touch*, engine::Event*) {
        ++below;
        return true;
    };
    input().addEventListenerWithFixedPriority(listener, 10);  // after the scene graph
    down(400, 700);
    up(400, 700);
    EXPECT_EQ(below, 0);
    EXPECT_TRUE(layer_->calls.empty());
    EXPECT_EQ(layer_->m_pressedId, -1);
    input().removeEventListener(listener);
}

TEST_F(CsLayerTest, KeyHandlingIsOnWhileOnStage) {
    EXPECT_TRUE(layer_->isKeyboardEnabled());
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    layer_->retain();  // keep it past the scene switch to look at it
    frames(1);
    EXPECT_FALSE(layer_->isKeyboardEnabled());
    layer_->release();
}

TEST_F(CsLayerTest, ReenteringTheStageKeepsOneTouchListener) {
    addButton(100, 100, 8);
    for (bool cleanup : {false, true}) {
        layer_->retain();
        layer_->removeFromParentAndCleanup(cleanup);
        scene_->addChild(layer_);
        layer_->release();
        layer_->calls.clear();
        down(100, 100);
        up(100, 100);
        EXPECT_EQ(layer_->calls, (std::vector<int>{8})) << cleanup;
    }
}

// A button removed from its parent without removeTouchObject: it is freed (or
// kept elsewhere), leaves the registry at the next touch, and a tap where it
// was calls nothing.
TEST_F(CsLayerTest, ARemovedButtonThenTouchedCallsNothingAndLeavesTheRegistry) {
    for (bool keptElsewhere : {false, true}) {
        layer_->calls.clear();
        engine::Sprite* gone = addButton(100, 100, 5);
        engine::Sprite* stays = addButton(300, 300, 6);
        engine::RefPtr<engine::Sprite> keeper = keptElsewhere ? gone : nullptr;
        gone->removeFromParent();
        frames(1);  // the autorelease pool drains; unless kept, the sprite is freed
        down(100, 100);
        up(100, 100);
        EXPECT_TRUE(layer_->calls.empty()) << keptElsewhere;
        EXPECT_EQ(layer_->m_touchObjects.size(), 1u) << keptElsewhere;
        EXPECT_TRUE(layer_->hasTouchObject(stays));
        EXPECT_EQ(layer_->touchObjectWithId(5), nullptr) << keptElsewhere;
        EXPECT_EQ(layer_->touchObjectWithId(6), stays);
        EXPECT_EQ(layer_->touchIdOf(stays), 6);
        if (keptElsewhere) {
            EXPECT_EQ(layer_->touchIdOf(gone), -1);
        }
        down(300, 300);
        up(300, 300);
        EXPECT_EQ(layer_->calls, (std::vector<int>{6})) << keptElsewhere;
        layer_->removeTouchObject(stays);
        stays->removeFromParent();
    }
}

TEST_F(CsLayerTest, AButtonRemovedWhileHeldIsLetGoWithoutACall) {
    engine::Sprite* button = addButton(100, 100, 5);
    down(100, 100);
    ASSERT_EQ(layer_->m_pressedObject, button);
    button->removeFromParent();
    frames(1);
    up(100, 100);
    EXPECT_TRUE(layer_->calls.empty());
    EXPECT_EQ(layer_->m_pressedObject, nullptr);
}

TEST_F(CsLayerTest, AButtonRegisteredBeforeItIsAddedStaysRegistered) {
    engine::Sprite* button = square(100, 100);
    layer_->addTouchObject(button, 5);
    layer_->addTouchObject(square(300, 300), 6);  // never added: freed with the pool
    layer_->addChild(button);
    frames(1);
    down(100, 100);
    up(100, 100);
    EXPECT_EQ(layer_->calls, (std::vector<int>{5}));
    EXPECT_EQ(layer_->m_touchObjects.size(), 1u);
}

// The layer's own fixed-priority key listener is its one key route: each key
// release reaches it once, also while a scene-graph route would exist, and the
// listener goes with the layer.
TEST_F(CsLayerTest, AKeyReleaseReachesTheLayerOnce) {
    input().dispatchKey(engine::KeyCode::BACK, true);
    input().dispatchKey(engine::KeyCode::BACK, false);
    EXPECT_EQ(layer_->releases.size(), 1u);  // the scene-graph route alone

    const std::size_t before = input().getListenerCount();
    layer_->addKeyListener(1);
    EXPECT_EQ(layer_->addKeyListener(1), layer_->addKeyListener(5));  // one listener
    EXPECT_FALSE(layer_->isKeyboardEnabled());
    EXPECT_EQ(input().getListenerCount(), before);  // one route in place of the other
    layer_->releases.clear();
    input().dispatchKey(engine::KeyCode::BACK, true);
    input().dispatchKey(engine::KeyCode::BACK, false);
    EXPECT_EQ(layer_->releases.size(), 1u);

    // Entering the stage again does not bring the second route back.
    layer_->retain();
    layer_->removeFromParentAndCleanup(false);
    scene_->addChild(layer_);
    layer_->release();
    layer_->releases.clear();
    input().dispatchKey(engine::KeyCode::BACK, false);
    EXPECT_EQ(layer_->releases.size(), 1u);

    layer_->removeFromParent();  // cleaned up: its listeners go with it
    frames(1);
    EXPECT_EQ(input().getListenerCount(), before - 2);  // touch and key
}

// The consent screens' button toolkit through the engine's real touch and key
// dispatch: which of overlapping buttons a touch presses, the pressed looks,
// release inside and outside, and the popup's hold on touches and the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"
#include "consent/Button.h"
#include "consent/ButtonLayer.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {

// A blank sprite of the size, centred on its button.
engine::Sprite* blank(float size = 100.0f) {
    // The texture rect alone gives the sprite its size, so a button has a hit area without any
    // picture file.
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setTextureRect(engine::Rect(0.0f, 0.0f, size, size));
    return sprite;
}

// One template serves both the layer and the popup, so both record alike: callback_btn appends to
// calls instead of acting. Button presses arrive through the lambda made in add, the back key
// through the base class with a null button.
template <class Base>
class Recording : public Base {
public:
    static Recording* create() { return engine::createAutoreleased<Recording>(); }
    void callback_btn(Button* button, TAG_BTN tag) override { calls.push_back({button, tag}); }

    // A button of a blank square at (x, y), in `parent` (the layer when null) at local z.
    Button* add(float x, float y, TAG_BTN tag, int z = 0, engine::Node* parent = nullptr) {
        // The lambda holds a raw pointer to this layer, so a button must not be pressed after the
        // layer is gone.
        Button* button = Button::create(blank(), [this, tag](Button* b) { callback_btn(b, tag); });
        button->setPosition(x, y);
        (parent != nullptr ? parent : this)->addChild(button, z);
        // Registering is separate from adding to the tree. The layer is told of the button even
        // when another node is its parent, and the order of these calls settles ties in depth.
        this->addButton(button);
        return button;
    }

    struct Call {
        // Null when the call came from the back key and not from a button.
        Button* button;
        TAG_BTN tag;
        bool operator==(const Call&) const = default;
    };
    // In order of arrival and not cleared between steps, so the counts that the tests expect are
    // running totals.
    std::vector<Call> calls;
};

using RecordingLayer = Recording<SBLayer>;
using RecordingPopup = Recording<SBPopup>;

}  // namespace

// Events go in through the director's dispatcher and not by calling the layer, so the order in
// which listeners are served is under test too. Every touch has the id 0, which stands for a
// single finger.
class ButtonLayerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = engine::Scene::create();
        layer_ = RecordingLayer::create();
        scene_->addChild(layer_);
        engine::Director::getInstance()->runWithScene(scene_);
    }

    static engine::EventDispatcher& input() { return *engine::Director::getInstance()->getEventDispatcher(); }
    static void down(float x, float y) { input().dispatchTouchBegan(0, {x, y}); }
    static void move(float x, float y) { input().dispatchTouchMoved(0, {x, y}); }
    static void up(float x, float y) { input().dispatchTouchEnded(0, {x, y}); }
    static void tap(float x, float y) {
        down(x, y);
        up(x, y);
    }
    static void backKey() {
        input().dispatchKey(engine::KeyCode::BACK, true);
        input().dispatchKey(engine::KeyCode::BACK, false);
    }

    engine::Scene* scene_ = nullptr;
    // Not owned here: the scene holds the layer as its child.
    RecordingLayer* layer_ = nullptr;
};

// The squares are 100 wide and centred, so buttons at 100 and 110 cover 50 to 150 and 60 to 160,
// and a tap at 105 hits both. Each of the three pairs lies far from the others, so a tap meets
// only its own pair.
TEST_F(ButtonLayerTest, OfOverlappingButtonsTheDeepestWinsAndTiesKeepTheFirst) {
    // Same parent: the greater local z.
    layer_->add(100, 100, BTN_DETAIL, 3);
    Button* higher = layer_->add(110, 110, BTN_AGREE, 4);
    tap(105, 105);
    ASSERT_EQ(layer_->calls.size(), 1u);
    EXPECT_EQ(layer_->calls[0].button, higher);

    // Different parents: the parent's local z counts 10 000 times.
    engine::Node* low = engine::Node::create();
    engine::Node* high = engine::Node::create();
    layer_->addChild(low, 1);
    layer_->addChild(high, 2);
    layer_->add(300, 300, BTN_DETAIL, 9000, low);
    // The depths are 1 * 10 000 + 9000 = 19 000 in low and 2 * 10 000 + 0 = 20 000 in high, so
    // this button wins in spite of its own z of 0.
    Button* inHigh = layer_->add(310, 310, BTN_DISAGREE, 0, high);
    tap(305, 305);
    ASSERT_EQ(layer_->calls.size(), 2u);
    EXPECT_EQ(layer_->calls[1].button, inHigh);

    // Equal depth: the one registered first.
    Button* first = layer_->add(200, 600, BTN_AGREE, 5);
    layer_->add(210, 610, BTN_DISAGREE, 5);
    tap(205, 605);
    ASSERT_EQ(layer_->calls.size(), 3u);
    EXPECT_EQ(layer_->calls[2].button, first);
}

TEST_F(ButtonLayerTest, AnInvisibleButtonIsNeverChosen) {
    Button* shown = layer_->add(100, 100, BTN_DETAIL, 1);
    // Same place and greater z, so this button would win the tap if visibility were not looked at.
    Button* hidden = layer_->add(100, 100, BTN_AGREE, 5);
    hidden->setVisible(false);
    tap(100, 100);
    ASSERT_EQ(layer_->calls.size(), 1u);
    EXPECT_EQ(layer_->calls[0].button, shown);
    // With the roles exchanged the other button must answer, which shows that visibility is read
    // at each touch and not when the button is registered.
    hidden->setVisible(true);
    shown->setVisible(false);
    // Pressing and lifting are split here because isTouchProcessing holds only between the two.
    down(100, 100);
    EXPECT_TRUE(layer_->isTouchProcessing());
    up(100, 100);
    EXPECT_EQ(layer_->calls.back().button, hidden);
}

TEST_F(ButtonLayerTest, ReleasingOutsideCallsNothingAndMovingBackInsideDoes) {
    Button* button = layer_->add(100, 100, BTN_AGREE);
    down(100, 100);
    EXPECT_EQ(button->getNormal()->getOpacity(), Button::kPressedOpacity);
    // The button covers 50 to 150 on both axes, so (300, 300) is outside and the pressed look goes
    // while the finger is still down.
    move(300, 300);
    EXPECT_EQ(button->getNormal()->getOpacity(), 255);
    up(300, 300);
    EXPECT_TRUE(layer_->calls.empty());
    EXPECT_FALSE(layer_->isTouchProcessing());

    down(100, 100);
    move(300, 300);
    // (120, 80) is inside again. The touch still belongs to the button after leaving it, so the
    // pressed look returns and the release counts.
    move(120, 80);
    EXPECT_EQ(button->getNormal()->getOpacity(), Button::kPressedOpacity);
    input().dispatchTouchCancelled(0, {120, 80});  // a cancelled touch ends like a lifted one
    ASSERT_EQ(layer_->calls.size(), 1u);
    EXPECT_EQ(layer_->calls[0].tag, BTN_AGREE);
    EXPECT_EQ(button->getNormal()->getOpacity(), 255);
}

TEST_F(ButtonLayerTest, ALayerLetsATouchOffItsButtonsPassAndAPopupHoldsEveryTouch) {
    int below = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Counts the touches that the layer lets pass. Returning true claims the touch.
    listener->onTouchBegan = [&below](engine::Touch*, engine::Event*) {
        ++below;
        return true;
    };
    input().addEventListenerWithFixedPriority(listener, 10);
    layer_->add(100, 100, BTN_AGREE);
    tap(400, 700);
    EXPECT_EQ(below, 1);
    EXPECT_TRUE(layer_->calls.empty());

    RecordingPopup* popup = RecordingPopup::create();
    layer_->addChild(popup, 100);
    tap(400, 700);
    // Without the popup this tap would press the button at (100, 100), so the empty calls below
    // show that the popup took it.
    tap(100, 100);  // the layer's button lies under the popup
    EXPECT_EQ(below, 1);
    EXPECT_TRUE(layer_->calls.empty());
    // The listener refers to the local counter, so it must go before the function returns. The
    // checks above are EXPECTs, which do not leave the function early, so this line is reached.
    input().removeEventListener(listener);
}

TEST_F(ButtonLayerTest, TheBackKeyReachesTheTopmostPopupOnly) {
    backKey();
    ASSERT_EQ(layer_->calls.size(), 1u);
    EXPECT_EQ(layer_->calls[0], (RecordingLayer::Call{nullptr, BTN_BACK}));

    // The value is static and shared by all popups, so the test compares with what it finds at the
    // start and not with a fixed number.
    const int gravity = SBPopup::_popupGravity;
    RecordingPopup* popup = RecordingPopup::create();
    layer_->addChild(popup, 100);
    RecordingPopup* nested = RecordingPopup::create();
    popup->addChild(nested, 100);
    // Each of the two open popups has lowered the value by one. It is back at the start value once
    // both have been removed.
    EXPECT_EQ(SBPopup::_popupGravity, gravity - 2);
    backKey();
    EXPECT_EQ(nested->calls.size(), 1u);
    EXPECT_TRUE(popup->calls.empty());
    EXPECT_EQ(layer_->calls.size(), 1u);

    // With the nested popup gone the key goes to the one that is now topmost, and the layer still
    // hears nothing.
    nested->removeFromParent();
    backKey();
    EXPECT_EQ(popup->calls.size(), 1u);
    EXPECT_EQ(layer_->calls.size(), 1u);
    popup->removeFromParent();
    EXPECT_EQ(SBPopup::_popupGravity, gravity);
    backKey();
    EXPECT_EQ(layer_->calls.size(), 2u);
}

TEST_F(ButtonLayerTest, APopupsContainerAddsNothingToTheDepthOfItsButtons) {
    RecordingPopup* popup = RecordingPopup::create();
    layer_->addChild(popup, 100);
    // The test relies on the container being the popup's first child; the assertion on its z
    // catches a change in that order.
    engine::Node* container = popup->getChildren().front();
    ASSERT_EQ(container->getLocalZOrder(), SBButtonLayer::kContainerZ);
    Button* inContainer = popup->add(100, 100, BTN_DETAIL, 1, container);
    // Both buttons contain (105, 105). The container's z is left out, so the comparison is 1
    // against 2 and this button wins.
    Button* onPopup = popup->add(110, 110, BTN_AGREE, 2);
    tap(105, 105);
    ASSERT_EQ(popup->calls.size(), 1u);
    EXPECT_EQ(popup->calls[0].button, onPopup);
    (void)inContainer;
}

// Buttons made here are autoreleased and no frame drains the pool: drain it
// after each test so nothing outlives the test.
class ButtonLook : public testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }
};

TEST_F(ButtonLook, WithoutAPressedImageTheNormalOneAndItsChildrenDimByTheirTags) {
    engine::Sprite* normal = blank();
    engine::Sprite* plain = blank(10);
    engine::Sprite* hiding = blank(10);
    engine::Sprite* kept = blank(10);
    // On a child the tag steers the dimming: 200 means hidden while pressed and an opacity of 200
    // after release, not 255. kUntouchedTag keeps the child's opacity as it is, here 42.
    hiding->setTag(200);
    kept->setTag(Button::kUntouchedTag);
    kept->setOpacity(42);
    normal->addChild(plain);
    normal->addChild(hiding);
    normal->addChild(kept);
    engine::RefPtr<Button> button(Button::create(normal, nullptr));
    ASSERT_TRUE(button);
    button->setClick(true);
    EXPECT_EQ(normal->getOpacity(), 130);
    EXPECT_EQ(plain->getOpacity(), 130);
    EXPECT_EQ(hiding->getOpacity(), 0);
    EXPECT_EQ(kept->getOpacity(), 42);
    button->setClick(false);
    EXPECT_EQ(normal->getOpacity(), 255);
    EXPECT_EQ(plain->getOpacity(), 255);
    EXPECT_EQ(hiding->getOpacity(), 200);
    EXPECT_EQ(kept->getOpacity(), 42);
}

TEST_F(ButtonLook, WithAPressedImageTheTwoSwapAndSwapButtonExchangesThem) {
    engine::Sprite* normal = blank();
    engine::Sprite* click = blank();
    engine::RefPtr<Button> button(Button::create(normal, click, nullptr));
    ASSERT_TRUE(button);
    EXPECT_FALSE(click->isVisible());
    button->setClick(true);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(click->isVisible());
    button->setClick(false);
    // The exchange is made in the released state, so the former pressed image becomes the normal
    // one and is shown at once.
    button->swapButton();
    EXPECT_EQ(button->getNormal(), click);
    EXPECT_EQ(button->getClick(), normal);
    EXPECT_TRUE(click->isVisible());
    EXPECT_FALSE(normal->isVisible());
    int called = 0;
    engine::RefPtr<Button> counted(Button::create(blank(), [&called](Button*) { ++called; }));
    counted->callback();
    EXPECT_EQ(called, 1);
}

TEST_F(ButtonLook, AMissingNormalImageMakesNoButton) {
    // The cast selects the overload that takes a node; the next line tests the one that takes a
    // path.
    EXPECT_EQ(Button::create(static_cast<engine::Node*>(nullptr), nullptr), nullptr);
    EXPECT_EQ(Button::create("no/such/picture.png", nullptr), nullptr);
    EXPECT_EQ(Button::create("", "no/such/click.png", nullptr), nullptr);
}

TEST_F(ButtonLook, TheHitAreaIsTheNormalImageInWorldSpace) {
    engine::RefPtr<engine::Node> parent(engine::Node::create());
    parent->setPosition(100, 200);
    parent->setScale(2.0f);
    Button* button = Button::create(blank(50), nullptr);
    button->setPosition(10, 10);
    parent->addChild(button);
    const engine::Rect rect = button->getRect();
    // The 50 wide square at 10 runs from -15 to 35 in the parent. Scaled by 2 and moved, its left
    // edge is 100 - 30 = 70, its top edge 200 + 70 = 270 and its width 100.
    EXPECT_FLOAT_EQ(rect.getMinX(), 100 + 2 * (10 - 25));
    EXPECT_FLOAT_EQ(rect.getMaxY(), 200 + 2 * (10 + 25));
    EXPECT_FLOAT_EQ(rect.size.width, 100.0f);
}

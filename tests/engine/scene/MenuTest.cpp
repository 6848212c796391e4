// Menus: hit testing of items and touch delivery before the layers below.
#include "SceneFixture.h"

#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Touch.h"

namespace engine::testing {
namespace {

// A layer that claims every touch and counts what it gets.
class CountingLayer : public Layer {
public:
    int began = 0, ended = 0;
    // Returning true claims the touch, which is what lets the matching end reach onTouchEnded and
    // keeps the two counters in step.
    bool onTouchBegan(Touch*, Event*) override {
        ++began;
        return true;
    }
    void onTouchEnded(Touch*, Event*) override { ++ended; }
};

class MenuTest : public SceneFixture {
protected:
    // The base fixture goes first because the scene is used below. Both images must be written
    // before the item is created, since an item whose normal image is missing comes back as null.
    void SetUp() override {
        SceneFixture::SetUp();
        writePng("btn.png", 100, 40, {0, 0, 255, 255});
        writePng("btn_on.png", 100, 40, {0, 255, 0, 255});
        layer_ = createAutoreleased<CountingLayer>();
        layer_->setTouchEnabled(true);
        scene()->addChild(layer_);
        item_ = MenuItemImage::create("btn.png", "btn_on.png", [this](Ref* sender) {
            ++activations_;
            lastSender_ = sender;
        });
        // The item is anchored at its centre, so the 100 x 40 image reaches 50 to each side of x
        // 240 and 20 above and below y 100.
        item_->setPosition(240, 100);  // box 190..290 x 80..120
        menu_ = Menu::create(item_);
        // The menu is a child of the layer that also listens for touches, so the two compete for a
        // tap on the item.
        layer_->addChild(menu_, 6);
    }

    // Began and ended must carry the same id, because the id ties the release to the touch that
    // was claimed.
    void tap(Vec2 down, Vec2 up, int id = 1) {
        dispatcher()->dispatchTouchBegan(id, down);
        dispatcher()->dispatchTouchEnded(id, up);
    }

    // These pointers own nothing. The scene holds the layer, the layer holds the menu and the menu
    // holds the item, so removing one of them can leave the pointers below it dangling.
    CountingLayer* layer_ = nullptr;
    MenuItemImage* item_ = nullptr;
    Menu* menu_ = nullptr;
    int activations_ = 0;
    Ref* lastSender_ = nullptr;
};

TEST_F(MenuTest, MenuAtTheOriginCoveringTheDesignArea) {
    EXPECT_EQ(menu_->getPosition(), Vec2(0, 0));
    EXPECT_EQ(menu_->getContentSize(), Size(480, 800));
    EXPECT_EQ(item_->getContentSize(), Size(100, 40));
}

TEST_F(MenuTest, HitTestFindsVisibleEnabledItemsUnderThePoint) {
    struct Probe {
        Vec2 point;
        bool hit;
    };
    // The box edges count as hits: the corners (190,80) and (290,120) are inside, while x 189 and
    // y 121 lie one unit outside.
    const Probe probes[] = {
        {{240, 100}, true}, {{190, 80}, true}, {{290, 120}, true}, {{189, 100}, false}, {{240, 121}, false}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(::testing::Message() << p.point.x << "," << p.point.y);
        EXPECT_EQ(menu_->getItemForLocation(p.point) == item_, p.hit);
    }
    item_->setVisible(false);
    EXPECT_EQ(menu_->getItemForLocation({240, 100}), nullptr);
    // Visibility is restored before the item is disabled, so the second null result can come from
    // the disabled state alone.
    item_->setVisible(true);
    item_->setEnabled(false);
    EXPECT_EQ(menu_->getItemForLocation({240, 100}), nullptr);
}

TEST_F(MenuTest, HitTestFollowsTheMenusOwnTransform) {
    menu_->setPosition(100, 0);
    menu_->setScale(0.5f);
    // The item's centre (240,100) in menu space is (220,50) on screen.
    EXPECT_EQ(menu_->getItemForLocation({220, 50}), item_);
    // On screen (240,100) maps back to (280,200) in menu space, which is above the item's top edge
    // at 120.
    EXPECT_EQ(menu_->getItemForLocation({240, 100}), nullptr);
}

TEST_F(MenuTest, TapOnAnItemGoesToTheMenuBeforeTheLayerBelow) {
    tap({240, 100}, {245, 105});
    EXPECT_EQ(activations_, 1);
    EXPECT_EQ(lastSender_, item_);
    EXPECT_EQ(layer_->began, 0);  // claimed and swallowed by the menu

    // At (20,20) no item is hit, so the menu does not claim the touch and the layer below receives
    // both its start and its end.
    tap({20, 20}, {20, 20});
    EXPECT_EQ(activations_, 1);
    EXPECT_EQ(layer_->began, 1);
    EXPECT_EQ(layer_->ended, 1);
}

TEST_F(MenuTest, ReleaseOutsideTheItemCallsNothing) {
    // The touch starts on the item and selects it. Ending at (400,400) must clear the selection as
    // well as skip the callback, or the item would stay drawn as pressed.
    tap({240, 100}, {400, 400});
    EXPECT_EQ(activations_, 0);
    EXPECT_FALSE(item_->isSelected());
}

TEST_F(MenuTest, DraggingOutAndBackInStillActivates) {
    dispatcher()->dispatchTouchBegan(1, {240, 100});
    EXPECT_TRUE(item_->isSelected());
    EXPECT_TRUE(item_->getSelectedImage()->isVisible());
    EXPECT_FALSE(item_->getNormalImage()->isVisible());
    // Leaving the item deselects it, but the menu keeps the claimed touch. That is why the later
    // move to x 250, inside 190..290, can select it again.
    dispatcher()->dispatchTouchMoved(1, {400, 400});
    EXPECT_FALSE(item_->isSelected());
    EXPECT_TRUE(item_->getNormalImage()->isVisible());
    dispatcher()->dispatchTouchMoved(1, {250, 100});
    dispatcher()->dispatchTouchEnded(1, {250, 100});
    EXPECT_EQ(activations_, 1);
    EXPECT_FALSE(item_->isSelected());
}

TEST_F(MenuTest, HiddenMenuLetsTouchesThrough) {
    menu_->setVisible(false);
    // The same point would activate the item if the menu were visible. Here the layer gets the
    // touch instead.
    tap({240, 100}, {240, 100});
    EXPECT_EQ(activations_, 0);
    EXPECT_EQ(layer_->began, 1);
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    // This replaces the callback from SetUp. It detaches the menu while the menu is still handling
    // the release, so the menu's touch code must cope with leaving the scene during the call.
    item_->setCallback([this](MenuItem*) {
        ++activations_;
        menu_->removeFromParent();
    });
    tap({240, 100}, {240, 100});
    EXPECT_EQ(activations_, 1);
    EXPECT_EQ(layer_->getChildrenCount(), 0u);
    // The first tap was swallowed by the menu. This one finds no menu and reaches the layer, which
    // explains the final count of one began and one activation.
    tap({240, 100}, {240, 100});
    EXPECT_EQ(activations_, 1);
    EXPECT_EQ(layer_->began, 1);
}

TEST_F(MenuTest, ItemsKeepTheirOrderAndNullEntriesAreSkipped) {
    MenuItemImage* second = MenuItemImage::create("btn.png", "", nullptr);
    // The null third argument adds no child, so the count is 2 and the second item keeps index 1,
    // in argument order.
    Menu* menu = Menu::create(MenuItemImage::create("btn.png", "", nullptr), second, nullptr);
    ASSERT_EQ(menu->getChildrenCount(), 2u);
    EXPECT_EQ(menu->getChildren()[1], second);
    EXPECT_EQ(Menu::create()->getChildrenCount(), 0u);
}

TEST_F(MenuTest, ItemWithMissingNormalImageIsNotCreated) {
    ::testing::internal::CaptureStderr();
    // The selected image does exist, so the null result is due to the normal image. Callers have
    // to check for null before using the item.
    EXPECT_EQ(MenuItemImage::create("missing.png", "btn_on.png", nullptr), nullptr);
    ::testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace engine::testing

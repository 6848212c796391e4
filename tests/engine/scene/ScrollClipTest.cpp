// Clipping nodes and the vertical scroll view.
#include <gmock/gmock.h>

#include "SceneFixture.h"

#include "engine/ClippingRectNode.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

namespace engine::testing {
namespace {

using ScrollClipTest = SceneFixture;

Sprite* box(float w, float h) {
    Sprite* sprite = Sprite::create();
    sprite->setTextureRect(Rect(0, 0, w, h));
    return sprite;
}

std::vector<std::size_t> commandKinds(const DrawList& list) {
    std::vector<std::size_t> kinds;
    for (const DrawCommand& c : list.commands()) kinds.push_back(c.index());
    return kinds;
}

constexpr std::size_t kQuad = 0, kPush = 2, kPop = 3;

TEST_F(ScrollClipTest, ClippingNodeWrapsItsChildrenInAClipRectangleInDesignSpace) {
    ClippingRectNode* clip = ClippingRectNode::create(Rect(0, 0, 480, 665));
    clip->setPosition(0, 10);
    clip->addChild(box(10, 10));
    scene()->addChild(clip);
    scene()->addChild(box(5, 5), 1);

    const DrawList list = draw();
    EXPECT_THAT(commandKinds(list), ::testing::ElementsAre(kPush, kQuad, kPop, kQuad));
    EXPECT_EQ(std::get<ClipPush>(list.commands()[0]).rect, Rect(0, 10, 480, 665));
}

TEST_F(ScrollClipTest, ScrollViewStartsAtTheTopAndDragsWithinItsContent) {
    ScrollView* view = ScrollView::create(Size(454, 274));
    view->setPosition(13, 13);
    view->setContentSize(Size(454, 1000));
    scene()->addChild(view);

    EXPECT_EQ(view->getContentOffset(), Vec2(0, 274 - 1000));  // the top of the content shows
    EXPECT_EQ(view->getViewSize(), Size(454, 274));
    EXPECT_EQ(view->getContentSize(), Size(454, 1000));

    // Drag up by 100 inside the view.
    dispatcher()->dispatchTouchBegan(1, {100, 50});
    dispatcher()->dispatchTouchMoved(1, {100, 150});
    dispatcher()->dispatchTouchEnded(1, {100, 150});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 274 - 1000 + 100));

    // Far beyond the bottom of the content: stops at offset 0.
    dispatcher()->dispatchTouchBegan(1, {100, 50});
    dispatcher()->dispatchTouchMoved(1, {100, 5000});
    dispatcher()->dispatchTouchEnded(1, {100, 5000});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));

    // A drag that starts outside the view moves nothing.
    dispatcher()->dispatchTouchBegan(1, {100, 500});
    dispatcher()->dispatchTouchMoved(1, {100, 100});
    dispatcher()->dispatchTouchEnded(1, {100, 100});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollClipTest, TheMouseWheelOverTheViewScrollsItWithinItsContent) {
    ScrollView* view = ScrollView::create(Size(454, 274));
    view->setPosition(13, 13);
    view->setContentSize(Size(454, 1000));
    scene()->addChild(view);
    int below = 0;  // what a screen under the view hears of the wheel
    EventListenerMouse* screen = EventListenerMouse::create();
    screen->onMouseScroll = [&below](float, Vec2, Event*) { ++below; };
    dispatcher()->addEventListenerWithFixedPriority(screen, 1);

    // Turned toward the user: the content moves up, showing what is below.
    dispatcher()->dispatchMouseScroll(-2.0f, {100, 50});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 274 - 1000 + 80));
    // Away from the user, far: back at the top and no further.
    dispatcher()->dispatchMouseScroll(30.0f, {100, 50});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 274 - 1000));
    EXPECT_EQ(below, 0);
    // Outside the view the wheel is the screen's.
    dispatcher()->dispatchMouseScroll(-2.0f, {100, 500});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 274 - 1000));
    EXPECT_EQ(below, 1);
    dispatcher()->removeEventListener(screen);
}

TEST_F(ScrollClipTest, ContentShorterThanTheViewStaysAtTheTop) {
    ScrollView* view = ScrollView::create(Size(200, 300));
    view->setContentSize(Size(200, 100));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 200));
    view->setContentOffset(Vec2(0, -50));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 200));
}

TEST_F(ScrollClipTest, ScrollViewClipsToItsViewRectangle) {
    ScrollView* view = ScrollView::create(Size(454, 274));
    view->setPosition(13, 13);
    view->getContainer()->addChild(box(10, 10));
    view->setContentSize(Size(454, 600));
    scene()->addChild(view);
    const DrawList list = draw();
    EXPECT_THAT(commandKinds(list), ::testing::ElementsAre(kPush, kQuad, kPop));
    EXPECT_EQ(std::get<ClipPush>(list.commands()[0]).rect, Rect(13, 13, 454, 274));
}

}  // namespace
}  // namespace engine::testing

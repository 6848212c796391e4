// Draw lists built only on change: every kind of change a visit would draw
// differently makes a new list; frames without one make no visit at all.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SceneFixture.h"

#include "engine/Action.h"
#include "engine/ClippingRectNode.h"
#include "engine/DrawOnChange.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/NineSliceSprite.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Transition.h"

namespace engine::testing {
namespace {

// what names the change in failure messages; apply makes it. A table is run from top to bottom on
// the same nodes, so an entry may build on the ones before it.
struct Change {
    const char* what;
    std::function<void()> apply;
};

// One of everything that draws, each with something to change.
class DrawOnChangeTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        writePng("red.png", 30, 30, {255, 0, 0, 255});
        writePng("blue.png", 20, 40, {0, 0, 255, 255});
        writePng("panel.png", 30, 30, {0, 255, 0, 255});

        picture = Sprite::create("red.png");
        picture->setPosition(100, 100);
        scene()->addChild(picture, 1);
        // picture has z-order 1 and blank 2, so raising picture to 3 and later blank to 4 changes
        // the drawing order both times.
        blank = Sprite::create();
        blank->setTextureRect(Rect(0, 0, 50, 50));
        blank->setPosition(110, 110);
        scene()->addChild(blank, 2);
        // The fixed box is larger than the text, which lets a change of alignment move the text
        // and so change the drawing.
        label = Label::createWithSystemFont("12", "Arial", 20, Size(200, 100), TextHAlignment::LEFT,
                                            TextVAlignment::TOP);
        label->setPosition(240, 600);
        scene()->addChild(label);
        panel = NineSliceSprite::create("panel.png");
        panel->setContentSize(Size(90, 60));
        panel->setPosition(300, 300);
        scene()->addChild(panel);
        clip = ClippingRectNode::create(Rect(0, 0, 100, 100));
        clip->setPosition(0, 400);
        Sprite* clipped = Sprite::create();
        // The child is twice as wide and high as the clipping region, so the region cuts it and a
        // smaller region shows.
        clipped->setTextureRect(Rect(0, 0, 200, 200));
        clip->addChild(clipped);
        scene()->addChild(clip);
        scroll = ScrollView::create(Size(100, 100));
        scroll->setPosition(200, 400);
        // The content is 300 high in a view of 100, which leaves room to move the scroll offset.
        scroll->setContentSize(Size(100, 300));
        Sprite* content = Sprite::create();
        content->setTextureRect(Rect(0, 0, 100, 300));
        content->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        scroll->getContainer()->addChild(content);
        scene()->addChild(scroll);
        shade = LayerColor::create(Color4B(0, 0, 0, 128), 40, 40);
        shade->setPosition(400, 50);
        scene()->addChild(shade);
        runFrames(1);
    }

    // The picture before and after each change: the change draws another list
    // at the first frame after it, and the frames around it make no visit.
    void expectEachDrawsAnew(const std::vector<Change>& changes) {
        for (const Change& change : changes) {
            // Brings the list up to date with whatever came before, so the idle check starts from
            // a known picture. The result of this build is not checked: the first time round it
            // has to visit, later it need not.
            runFrames(1);
            drawer.build(list);
            const DrawList before = list;
            // An idle frame: build must return false and leave the visit count as it was.
            runFrames(1);
            const std::uint64_t visits = drawer.visits();
            EXPECT_FALSE(drawer.build(list)) << "before " << change.what;
            EXPECT_EQ(drawer.visits(), visits);
            change.apply();
            runFrames(1);
            EXPECT_TRUE(drawer.build(list)) << change.what;
            // Exactly one visit pays for the change, so a build that visited twice fails here.
            EXPECT_EQ(drawer.visits(), visits + 1);
            EXPECT_FALSE(list.drawsSameAs(before)) << change.what;
            // draw() gives a fresh list of the scene; equality shows that the drawer's list is
            // complete and not just different from the old one.
            EXPECT_TRUE(list.drawsSameAs(draw())) << change.what << ": the list is the scene's";
        }
    }

    // Must be the same object through a test: it remembers what the last list was built from and
    // counts its visits.
    DrawOnChange drawer;
    // Written by build when it returns true and left as it was when it returns false.
    DrawList list;
    Sprite* picture = nullptr;
    Sprite* blank = nullptr;
    Label* label = nullptr;
    NineSliceSprite* panel = nullptr;
    ClippingRectNode* clip = nullptr;
    ScrollView* scroll = nullptr;
    LayerColor* shade = nullptr;
};

TEST_F(DrawOnChangeTest, FramesWithoutAChangeMakeNoVisit) {
    EXPECT_TRUE(drawer.build(list)) << "the first frame is drawn";
    EXPECT_TRUE(list.drawsSameAs(draw()));
    // A copy from the first visit, compared after 30 frames to show that build did not touch the
    // list.
    const DrawList first = list;
    int updates = 0;
    scene()->schedule([&updates](float) { ++updates; }, 0.0f, "count");
    for (int i = 0; i < 30; ++i) {
        runFrames(1);
        EXPECT_FALSE(drawer.build(list));
    }
    EXPECT_EQ(drawer.visits(), 1u);
    EXPECT_EQ(updates, 30) << "the logic still runs every frame";
    EXPECT_TRUE(list.drawsSameAs(first)) << "a list not built is left alone";

    // Nothing in the scene has changed here, so the second visit comes from forget() alone.
    drawer.forget();
    EXPECT_TRUE(drawer.build(list)) << "a forgotten picture is visited again";
    EXPECT_EQ(drawer.visits(), 2u);
}

TEST_F(DrawOnChangeTest, EveryChangeOfANodeDrawsANewList) {
    // The order matters: a value must differ from the one left before it, hidden comes before
    // shown, and the child is added before it is removed by name. For example, position sets x to
    // 101 and position x then sets 102.
    expectEachDrawsAnew({
        {"position", [&] { picture->setPosition(101, 100); }},
        {"position x", [&] { picture->setPositionX(102); }},
        {"anchor", [&] { picture->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT); }},
        {"size", [&] { blank->setContentSize(Size(60, 50)); }},
        {"scale", [&] { picture->setScale(2.0f); }},
        {"scale x", [&] { picture->setScaleX(1.5f); }},
        {"scale y", [&] { picture->setScaleY(0.5f); }},
        {"rotation", [&] { picture->setRotation(30.0f); }},
        {"opacity", [&] { picture->setOpacity(100); }},
        {"colour", [&] { picture->setColor(Color3B(0, 255, 0)); }},
        {"hidden", [&] { picture->setVisible(false); }},
        {"shown", [&] { picture->setVisible(true); }},
        {"z-order", [&] { picture->setLocalZOrder(3); }},
        {"reordered", [&] { scene()->reorderChild(blank, 4); }},
        {"child added", [&] {
             Sprite* more = Sprite::create();
             // The rectangle gives the new child something to draw, so that adding it can change
             // the list.
             more->setTextureRect(Rect(0, 0, 5, 5));
             more->setName("more");
             scene()->addChild(more);
         }},
        {"child removed", [&] { scene()->removeChildByName("more"); }},
        {"all children removed", [&] { clip->removeAllChildren(); }},
        {"layer colour", [&] { shade->setColor(Color3B(9, 9, 9)); }},
        {"layer size", [&] { shade->setContentSize(Size(41, 40)); }},
    });
}

TEST_F(DrawOnChangeTest, EveryChangeOfAPictureOrTextDrawsANewList) {
    // Turning "12" into "21" keeps the digits and so the measured width, which means the text
    // itself must count as a change and not just the label's size. The alignments start at left
    // and top from the set-up, and the entries step to centre, right and centre, left, then
    // bottom, so no step repeats the state before it.
    expectEachDrawsAnew({
        {"texture", [&] { picture->setTexture("blue.png"); }},
        {"texture of a model", [&] { picture->setTextureLike(*panel); }},
        {"texture rect", [&] { picture->setTextureRect(Rect(0, 0, 10, 10)); }},
        {"blank rect", [&] { blank->setTextureRect(Rect(0, 0, 40, 50)); }},
        {"flipped x", [&] { picture->setFlippedX(true); }},
        {"flipped y", [&] { picture->setFlippedY(true); }},
        {"cap insets", [&] { panel->setCapInsets(Rect(5, 5, 20, 20)); }},
        {"text of the same width", [&] { label->setString("21"); }},
        {"text", [&] { label->setString("123"); }},
        {"text colour", [&] { label->setTextColor(Color4B(255, 0, 0, 255)); }},
        {"font size", [&] { label->setSystemFontSize(24); }},
        {"dimensions", [&] { label->setDimensions(300, 100); }},
        {"label box", [&] { label->setContentSize(Size(250, 120)); }},
        {"alignment", [&] { label->setAlignment(TextHAlignment::CENTER); }},
        {"both alignments", [&] { label->setAlignment(TextHAlignment::RIGHT, TextVAlignment::CENTER); }},
        {"horizontal alignment", [&] { label->setHorizontalAlignment(TextHAlignment::LEFT); }},
        {"vertical alignment", [&] { label->setVerticalAlignment(TextVAlignment::BOTTOM); }},
        {"clipping region", [&] { clip->setClippingRegion(Rect(0, 0, 50, 50)); }},
        {"clipping off", [&] { clip->setClippingEnabled(false); }},
        {"scroll offset", [&] { scroll->setContentOffset(scroll->getContentOffset() + Vec2(0, 20)); }},
        {"scroll view size", [&] { scroll->setViewSize(Size(100, 80)); }},
    });
}

TEST_F(DrawOnChangeTest, ScenesNoticesViewsAndActionsDrawANewList) {
    // Held here because it is first used in the fourth change, after frames that drain the
    // autorelease pool.
    const RefPtr<Scene> next(Scene::create());
    Sprite* other = Sprite::create();
    other->setTextureRect(Rect(0, 0, 10, 10));
    next->addChild(other);
    // The move lasts a single frame, so it is over before the next entry checks that an idle frame
    // makes no visit. The transition has to come last, because while it runs there are no idle
    // frames.
    expectEachDrawsAnew({
        {"notice shown", [&] {
             Sprite* notice = Sprite::create();
             notice->setTextureRect(Rect(0, 0, 100, 20));
             director()->setNotificationNode(notice);
         }},
        {"notice gone", [&] { director()->setNotificationNode(nullptr); }},
        {"action", [&] { picture->runAction(MoveBy::create(kFrame, Vec2(60, 0))); }},
        {"scene switched", [&] { director()->replaceScene(next.get()); }},
        {"transition", [&] { director()->replaceScene(TransitionFade::create(0.5f, Scene::create())); }},
    });
    // The transition draws every frame it runs; its new design size too.
    for (int i = 0; i < 3; ++i) {
        // With each frame the fade moves on and its overlay changes alpha, so two lists in a row
        // differ.
        const DrawList before = list;
        runFrames(1);
        EXPECT_TRUE(drawer.build(list));
        EXPECT_FALSE(list.drawsSameAs(before));
    }
    const DrawList before = list;
    // No frame runs after this: the drawer notices the new design size by itself at the next
    // build.
    director()->getOpenGLView()->setDesignResolutionSize(480, 700, ResolutionPolicy::EXACT_FIT);
    EXPECT_TRUE(drawer.build(list));
    EXPECT_FALSE(list.drawsSameAs(before));
}

TEST_F(DrawOnChangeTest, ARunningActionVisitsEveryFrame) {
    drawer.build(list);
    // Even one that moves nothing yet: what it does next is its own business.
    picture->runAction(Sequence::create(DelayTime::create(1.0f), MoveBy::create(1.0f, Vec2(10, 0))));
    const std::uint64_t visits = drawer.visits();
    // Five frames are far shorter than the delay of one second, so picture does not move, yet the
    // count rises by five.
    for (int i = 0; i < 5; ++i) {
        runFrames(1);
        EXPECT_TRUE(drawer.build(list));
    }
    EXPECT_EQ(drawer.visits(), visits + 5);
    // A paused target's actions do not step: its scene is still.
    picture->pause();
    // Pausing may itself cost a visit, so the first build after it is left unchecked and the
    // second must find nothing to do.
    runFrames(1);
    drawer.build(list);
    runFrames(1);
    EXPECT_FALSE(drawer.build(list));
}

TEST_F(DrawOnChangeTest, SettingWhatIsAlreadyThereMakesNoVisit) {
    drawer.build(list);
    // Values come from the getters or, as with red.png and the flip, repeat what the set-up left.
    // A setter that marks its node as changed without comparing first fails here.
    const std::vector<Change> unchanged = {
        {"position", [&] { picture->setPosition(picture->getPosition()); }},
        {"anchor", [&] { picture->setAnchorPoint(picture->getAnchorPoint()); }},
        {"size", [&] { blank->setContentSize(blank->getContentSize()); }},
        {"scale", [&] { picture->setScale(picture->getScale()); }},
        {"rotation", [&] { picture->setRotation(picture->getRotation()); }},
        {"opacity", [&] { picture->setOpacity(picture->getOpacity()); }},
        {"colour", [&] { picture->setColor(picture->getColor()); }},
        {"visible", [&] { picture->setVisible(true); }},
        {"z-order", [&] { picture->setLocalZOrder(picture->getLocalZOrder()); }},
        {"texture", [&] { picture->setTexture("red.png"); }},
        {"texture rect", [&] { blank->setTextureRect(blank->getTextureRect()); }},
        {"flip", [&] { picture->setFlippedX(false); }},
        {"text", [&] { label->setString(label->getString()); }},
        {"text colour", [&] { label->setTextColor(label->getTextColor()); }},
        {"font size", [&] { label->setSystemFontSize(label->getSystemFontSize()); }},
        {"dimensions", [&] { label->setDimensions(label->getDimensions().width, label->getDimensions().height); }},
        {"alignment", [&] { label->setAlignment(label->getHorizontalAlignment(), label->getVerticalAlignment()); }},
        {"clipping", [&] { clip->setClippingRegion(clip->getClippingRegion()); }},
        {"scroll offset", [&] { scroll->setContentOffset(scroll->getContentOffset()); }},
        {"tag and name", [&] {
             // Tag and name do get new values here, but neither is drawn.
             picture->setTag(7);
             picture->setName("picture");
         }},
    };
    for (const Change& change : unchanged) {
        change.apply();
        runFrames(1);
        EXPECT_FALSE(drawer.build(list)) << change.what;
    }
    // The one visit is the first build above; the whole table adds none.
    EXPECT_EQ(drawer.visits(), 1u);
}

}  // namespace
}  // namespace engine::testing

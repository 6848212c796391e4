// Design space to output pixels, and nested clip boxes.
#include <gtest/gtest.h>

#include "engine/Ref.h"
#include "engine/View.h"
#include "engine/render/PixelMapping.h"

namespace engine::render {
namespace {

// Views made here are autoreleased and no frame drains the pool: drain it
// after each test so nothing outlives the test.
class PixelMappingTest : public testing::Test {
protected:
    void TearDown() override { AutoreleasePool::getInstance().clear(); }
};

TEST_F(PixelMappingTest, ExactFitFlipsYAndStretchesEachAxis) {
    const PixelMapping same = PixelMapping::exactFit(Size(480, 800), 480, 800);
    EXPECT_EQ(same.toPixel({0, 0}), Vec2(0, 800));
    EXPECT_EQ(same.toPixel({480, 800}), Vec2(480, 0));
    EXPECT_EQ(same.toPixel({100, 700}), Vec2(100, 100));

    const PixelMapping wide = PixelMapping::exactFit(Size(480, 800), 960, 400);
    EXPECT_EQ(wide.toPixel({240, 400}), Vec2(480, 200));
    EXPECT_EQ(wide.toPixel({480, 0}), Vec2(960, 400));
}

TEST_F(PixelMappingTest, FollowsTheViewsFitAndThePixelDensity) {
    RefPtr<View> view(View::create("test"));
    view->setFrameSize(600, 400);
    view->setDesignResolutionSize(480, 800, ResolutionPolicy::EXACT_FIT);
    const PixelMapping points = PixelMapping::forView(*view, 1.0f, 1.0f);
    EXPECT_TRUE(points.toPixel({480, 0}).fuzzyEquals({600, 400}));
    EXPECT_TRUE(points.toPixel({0, 800}).fuzzyEquals({0, 0}));
    // The frame's points to the design point and back again.
    const Vec2 design = view->convertFramePixelToDesign({150, 100});
    EXPECT_TRUE(points.toPixel(design).fuzzyEquals({150, 100}));

    const PixelMapping doubled = PixelMapping::forView(*view, 2.0f, 2.0f);
    EXPECT_TRUE(doubled.toPixel({480, 0}).fuzzyEquals({1200, 800}));

    view->setDesignResolutionSize(480, 800, ResolutionPolicy::SHOW_ALL);
    const PixelMapping bars = PixelMapping::forView(*view, 1.0f, 1.0f);
    EXPECT_TRUE(bars.toPixel({0, 800}).fuzzyEquals(Vec2(view->getViewportRect().origin.x, 0)));
    // Half scale shows the 480 x 800 design as 240 x 400, centred in the 600-wide frame.
    EXPECT_TRUE(bars.toPixel({0, 800}).fuzzyEquals({180, 0}));
    EXPECT_TRUE(bars.toPixel({480, 0}).fuzzyEquals({420, 400}));
}

TEST_F(PixelMappingTest, RectanglesRoundToWholePixels) {
    const PixelMapping mapping = PixelMapping::exactFit(Size(480, 800), 480, 800);
    EXPECT_EQ(mapping.toPixelRect(Rect(10, 20, 30, 40)), (PixelRect{10, 740, 30, 40}));
    EXPECT_EQ(mapping.toPixelRect(Rect(10.4f, 20, 29.2f, 40)), (PixelRect{10, 740, 30, 40}));
    EXPECT_TRUE(mapping.toPixelRect(Rect(10, 20, 0, 40)).empty());
}

TEST(ClipStackTest, NestedBoxesIntersectAndPopRestoresTheOuterOne) {
    ClipStack clips;
    EXPECT_FALSE(clips.current());
    clips.push({0, 0, 100, 100});
    clips.push({50, 60, 100, 100});
    EXPECT_EQ(*clips.current(), (PixelRect{50, 60, 50, 40}));
    clips.push({200, 200, 10, 10});  // outside: nothing gets through
    EXPECT_TRUE(clips.clipsEverything());
    clips.pop();
    EXPECT_FALSE(clips.clipsEverything());
    EXPECT_EQ(*clips.current(), (PixelRect{50, 60, 50, 40}));
    clips.pop();
    clips.pop();
    EXPECT_FALSE(clips.active());
    clips.pop();  // one pop too many is harmless
    EXPECT_FALSE(clips.active());
}

}  // namespace
}  // namespace engine::render

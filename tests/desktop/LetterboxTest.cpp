// The design kept whole and centred in a window of any size: the box, the
// drawing that lands in it (also on a high-density drawable) and clicks that
// come back to the same design points.
#include <gtest/gtest.h>

#include "Letterbox.h"
#include "engine/Ref.h"
#include "engine/View.h"

namespace desktop {
namespace {

using engine::Vec2;

constexpr float kDesignWidth = 480.0f;
constexpr float kDesignHeight = 800.0f;

struct BoxCase {
    int windowWidth;
    int windowHeight;
    Letterbox box;
};

// The game's view as the window loop sets it up: its frame is the box, its
// design an exact fit of 480 x 800.
engine::RefPtr<engine::View> gameView(const Letterbox& box) {
    engine::RefPtr<engine::View> view(engine::View::create("sudoku"));
    view->setFrameSize(static_cast<float>(box.width), static_cast<float>(box.height));
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::EXACT_FIT);
    return view;
}

class LetterboxTest : public testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }
};

const BoxCase kBoxes[] = {
    {480, 800, {0, 0, 480, 800}},     // the design size: no bars
    {1000, 700, {290, 0, 420, 700}},  // wide: bars left and right
    {300, 900, {0, 200, 300, 500}},   // tall: bars above and below
    {960, 1600, {0, 0, 960, 1600}},   // twice the design
    {481, 800, {0, 0, 480, 800}},     // a point too wide: a bar of nothing on the left
    {1, 1, {0, 0, 1, 1}},             // never smaller than a point
    {0, 800, {}},                     // no area, no box
    {480, -1, {}},
};

TEST_F(LetterboxTest, TheBoxIsTheLargestCentredDesignShape) {
    for (const BoxCase& c : kBoxes) {
        SCOPED_TRACE(std::to_string(c.windowWidth) + " x " + std::to_string(c.windowHeight));
        EXPECT_EQ(Letterbox::fit(c.windowWidth, c.windowHeight, kDesignWidth, kDesignHeight), c.box);
    }
}

TEST_F(LetterboxTest, OnlyPointsInsideTheBoxBelongToTheGame) {
    const Letterbox box = Letterbox::fit(1000, 700, kDesignWidth, kDesignHeight);
    EXPECT_FALSE(box.contains({10, 350}));  // the left bar
    EXPECT_FALSE(box.contains({289.5f, 350}));
    EXPECT_TRUE(box.contains({290, 350}));
    EXPECT_TRUE(box.contains({709.5f, 699.5f}));
    EXPECT_FALSE(box.contains({710, 350}));  // the right bar
    EXPECT_FALSE(box.contains({500, 700}));  // below the window
}

TEST_F(LetterboxTest, TheDesignsCornersLandOnTheBoxsCornersAtEveryDensity) {
    for (const BoxCase& c : kBoxes) {
        if (c.box.width == 0) continue;
        for (const int density : {1, 2}) {
            SCOPED_TRACE(std::to_string(c.windowWidth) + " x " + std::to_string(c.windowHeight) + " at " +
                         std::to_string(density) + "x");
            const engine::RefPtr<engine::View> view = gameView(c.box);
            const engine::render::PixelMapping mapping = letterboxMapping(
                *view, c.box, c.windowWidth, c.windowHeight, c.windowWidth * density, c.windowHeight * density);
            const Vec2 topLeft = mapping.toPixel({0, kDesignHeight});
            const Vec2 bottomRight = mapping.toPixel({kDesignWidth, 0});
            const float d = static_cast<float>(density);
            EXPECT_FLOAT_EQ(topLeft.x, static_cast<float>(c.box.x) * d);
            EXPECT_FLOAT_EQ(topLeft.y, static_cast<float>(c.box.y) * d);
            EXPECT_NEAR(bottomRight.x, static_cast<float>(c.box.x + c.box.width) * d, 1e-3f);
            EXPECT_NEAR(bottomRight.y, static_cast<float>(c.box.y + c.box.height) * d, 1e-3f);
            // Drawn at the drawable's density, not stretched from the window's points.
            EXPECT_NEAR(mapping.scaleX, static_cast<float>(c.box.width) / kDesignWidth * d, 1e-4f);
        }
    }
}

TEST_F(LetterboxTest, AClickComesBackToTheDesignPointDrawnUnderIt) {
    // The board's centre cell, a corner cell and a keypad button of the puzzle scene.
    const Vec2 points[] = {{240, 425}, {40, 626}, {440, 224}, {0.5f, 0.5f}, {479.5f, 799.5f}};
    for (const BoxCase& c : kBoxes) {
        if (c.box.width == 0) continue;
        const engine::RefPtr<engine::View> view = gameView(c.box);
        const engine::render::PixelMapping mapping =
            letterboxMapping(*view, c.box, c.windowWidth, c.windowHeight, c.windowWidth, c.windowHeight);
        for (const Vec2& design : points) {
            SCOPED_TRACE(std::to_string(c.windowWidth) + " x " + std::to_string(c.windowHeight) + " at " +
                         std::to_string(design.x) + "," + std::to_string(design.y));
            const Vec2 onWindow = mapping.toPixel(design);
            EXPECT_TRUE(c.box.contains(onWindow));
            const Vec2 back = view->convertFramePixelToDesign(c.box.toFrame(onWindow));
            EXPECT_NEAR(back.x, design.x, 1e-2f);
            EXPECT_NEAR(back.y, design.y, 1e-2f);
        }
    }
}

TEST_F(LetterboxTest, TheSmallestWindowIsHalfTheDesignUnlessOpenedSmaller) {
    EXPECT_EQ(minimumWindowSize(480, 800, kDesignWidth, kDesignHeight), (WindowSize{240, 400}));
    EXPECT_EQ(minimumWindowSize(1920, 3200, kDesignWidth, kDesignHeight), (WindowSize{240, 400}));
    EXPECT_EQ(minimumWindowSize(120, 200, kDesignWidth, kDesignHeight), (WindowSize{120, 200}));
    EXPECT_EQ(minimumWindowSize(0, 0, kDesignWidth, kDesignHeight), (WindowSize{1, 1}));
}

TEST(FitToScreenTest, AWindowTooLargeForTheScreenShrinksKeepingItsShape) {
    using engine::render::PixelRect;
    struct Case {
        WindowSize wanted, usable, fitted;
    };
    const Case cases[] = {
        {{480, 800}, {1920, 1080}, {480, 800}},    // fits
        {{960, 1600}, {1920, 1040}, {624, 1040}},  // --scale 2 on a 1080p screen with a panel
        {{1920, 3200}, {1024, 768}, {460, 768}},   // height binds
        {{1920, 3200}, {600, 4000}, {600, 1000}},  // width binds
        {{960, 1600}, {0, 0}, {960, 1600}},        // usable area unknown
    };
    for (const Case& c : cases) {
        const PixelRect fitted =
            engine::render::shrinkToFit(c.wanted.width, c.wanted.height, {0, 0, c.usable.width, c.usable.height});
        EXPECT_EQ((WindowSize{fitted.w, fitted.h}), c.fitted) << c.wanted.width << "x" << c.wanted.height;
    }
}

}  // namespace
}  // namespace desktop

// The scene graph drawn through SDL's software renderer into a 480 x 800
// picture (one pixel per design point, y flipped), checked pixel by pixel.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DirectorFixture.h"
#include "engine/ClippingRectNode.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Transition.h"
#include "engine/View.h"
#include "engine/platform/sdl/OffscreenCanvas.h"

namespace engine::render {
namespace {

// Builds small scenes from sprites, labels and clip nodes, draws them into an offscreen canvas and
// compares single pixels with the colours expected there. A test writes its pictures to a
// temporary asset folder, adds nodes to the running scene and calls shoot(), which collects a draw
// list from the director and hands it to the canvas. at() then reads the picture last drawn, so a
// change to a node shows up only after another shoot(). Some tests also read the drawer's counters
// to see how many quads were drawn and when textures are made, reused and freed.
constexpr int kWidth = 480;
constexpr int kHeight = 800;

const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kYellow(255, 255, 0, 255);
const Color4B kBlack(0, 0, 0, 255);
const Color4B kWhite(255, 255, 255, 255);

// Same colour within a small tolerance per channel (blending rounds).
::testing::AssertionResult near(const Color4B& actual, const Color4B& expected, int tolerance = 3) {
    // Alpha takes no part in the comparison, so a pixel with the right red, green and blue passes
    // whatever its alpha is.
    const auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b)) {
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << "), want ("
               << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ")";
    }
    return ::testing::AssertionSuccess();
}

using engine::testing::AssetFolder;

class RenderTest : public engine::testing::DirectorFixture {
protected:
    RenderTest() : DirectorFixture(/*withDesignView=*/true) {}

    // The base fixture is set up first. If the canvas could not be made, the fatal assertion here
    // keeps the test body from running and shows the canvas's own error.
    void SetUp() override {
        DirectorFixture::SetUp();
        ASSERT_TRUE(canvas_.ok()) << canvas_.error();
    }

    // A PNG whose pixel (x, y) (origin top left) has the colour `at` gives.
    std::string writePng(const std::string& name, int width, int height, const std::function<Color4B(int, int)>& at) {
        // The bare name is returned, not a path, so that a call can stand directly inside
        // Sprite::create.
        assets_.writePng(name, width, height, at);
        return name;
    }
    std::string writeSolid(const std::string& name, int width, int height, Color4B colour) {
        return writePng(name, width, height, [colour](int, int) { return colour; });
    }
    // Quarters: red top left, green top right, blue bottom left, yellow bottom right.
    std::string writeQuarters(const std::string& name, int width, int height) {
        // Here y counts down from the picture's top row, the opposite of at(). For 80 x 40 the
        // right half starts at column 40 and the bottom half at row 20.
        return writePng(name, width, height, [width, height](int x, int y) {
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            if (!bottom) return right ? kGreen : kRed;
            return right ? kYellow : kBlue;
        });
    }

    // Draws the running scene; pixels are then read in design points with y up.
    void shoot(const Color3B& background = Color3B::BLACK) {
        // The list starts empty on each call, so nothing from an earlier drawing is carried over.
        // Tests that need time to pass call runFrames() before this.
        DrawList list;
        director()->drawScene(list);
        canvas_.drawFrame(list, Size(kWidth, kHeight), background);
    }
    Color4B at(float designX, float designY) const {
        // Design (205, 335) is read from column 205, row 465. A designY of 0 would give row 800,
        // one past the last row, so probes must lie above the bottom edge.
        return canvas_.pixel(static_cast<int>(designX), static_cast<int>(kHeight - designY));
    }
    OffscreenCanvas& canvas() { return canvas_; }

private:
    OffscreenCanvas canvas_{kWidth, kHeight};
    AssetFolder assets_{"render_test"};
};

// Where each quarter of the picture lands (design points, y up), for a
// sprite's transform.
struct TransformCase {
    const char* name;
    // The point of the picture, as a fraction of its size, that lands on the sprite's position and
    // stays there under scaling and turning.
    Vec2 anchor;
    float scaleX;
    float scaleY;
    // In degrees, clockwise as seen on the screen.
    float rotation;
    // Probe points and the colour expected there.
    std::vector<std::pair<Vec2, Color4B>> probes;
};

// Joins the drawing fixture with gtest's parameter interface, so each transform runs as a test of
// its own with a fresh scene and canvas.
class SpriteTransformTest : public RenderTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(SpriteTransformTest, PixelsLandWhereTheTransformPutsThem) {
    const TransformCase& c = GetParam();
    // 80 x 40 picture placed at (200, 300).
    Sprite* sprite = Sprite::create(writeQuarters("quarters.png", 80, 40));
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(c.anchor);
    sprite->setPosition(200, 300);
    sprite->setScaleX(c.scaleX);
    sprite->setScaleY(c.scaleY);
    sprite->setRotation(c.rotation);
    scene()->addChild(sprite);
    shoot();
    // Coloured probes sit a few pixels inside the expected edges and black ones a few pixels
    // outside, so a picture of the wrong size or in the wrong place fails, while rounding at the
    // edge itself does not matter.
    for (const auto& [point, colour] : c.probes) {
        EXPECT_TRUE(near(at(point.x, point.y), colour)) << c.name << " at " << point.x << "," << point.y;
    }
}

// Worked example for rotate90: a point in the red quarter, 35 left of the centre and 15 above it,
// turns to 15 right and 35 above, which is (215, 335). For mirrorX, a point 5 in from the
// picture's left edge lands 5 left of the anchor, at x 195. The names become part of the test
// names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Transforms, SpriteTransformTest,
    ::testing::Values(
        // Bottom-left anchor: the picture spans x 200..280, y 300..340.
        TransformCase{"anchor00",
                      {0, 0},
                      1,
                      1,
                      0,
                      {{{205, 335}, kRed},
                       {{275, 335}, kGreen},
                       {{205, 305}, kBlue},
                       {{275, 305}, kYellow},
                       {{195, 320}, kBlack},
                       {{285, 320}, kBlack},
                       {{240, 345}, kBlack},
                       {{240, 295}, kBlack}}},
        // Centred: x 160..240, y 280..320.
        TransformCase{"anchorMiddle",
                      {0.5f, 0.5f},
                      1,
                      1,
                      0,
                      {{{165, 315}, kRed},
                       {{235, 315}, kGreen},
                       {{165, 285}, kBlue},
                       {{235, 285}, kYellow},
                       {{155, 300}, kBlack},
                       {{245, 300}, kBlack}}},
        // Twice as wide, half as tall around the centre: x 120..280, y 290..310.
        TransformCase{"scale",
                      {0.5f, 0.5f},
                      2,
                      0.5f,
                      0,
                      {{{125, 308}, kRed},
                       {{275, 308}, kGreen},
                       {{125, 292}, kBlue},
                       {{275, 292}, kYellow},
                       {{115, 300}, kBlack},
                       {{285, 300}, kBlack},
                       {{200, 314}, kBlack},
                       {{200, 286}, kBlack}}},
        // Mirrored by a negative scale around the bottom-left anchor: x 120..200.
        TransformCase{"mirrorX",
                      {0, 0},
                      -1,
                      1,
                      0,
                      {{{195, 335}, kRed},
                       {{125, 335}, kGreen},
                       {{195, 305}, kBlue},
                       {{125, 305}, kYellow},
                       {{205, 320}, kBlack},
                       {{115, 320}, kBlack}}},
        // Upside down: y 260..300.
        TransformCase{"mirrorY",
                      {0, 0},
                      1,
                      -1,
                      0,
                      {{{205, 265}, kRed},
                       {{275, 265}, kGreen},
                       {{205, 295}, kBlue},
                       {{275, 295}, kYellow},
                       {{240, 305}, kBlack},
                       {{240, 255}, kBlack}}},
        // Half a turn around the centre: x 160..240, y 280..320.
        TransformCase{"rotate180",
                      {0.5f, 0.5f},
                      1,
                      1,
                      180,
                      {{{235, 285}, kRed}, {{165, 285}, kGreen}, {{235, 315}, kBlue}, {{165, 315}, kYellow}}},
        // A quarter turn clockwise around the centre: 40 wide, 80 tall; the top
        // edge now faces right, so the top-left quarter is at the top right.
        TransformCase{"rotate90",
                      {0.5f, 0.5f},
                      1,
                      1,
                      90,
                      {{{215, 335}, kRed},
                       {{215, 265}, kGreen},
                       {{185, 335}, kBlue},
                       {{185, 265}, kYellow},
                       {{175, 300}, kBlack},
                       {{225, 300}, kBlack},
                       {{200, 345}, kBlack},
                       {{200, 255}, kBlack}}}),
    [](const ::testing::TestParamInfo<TransformCase>& info) { return std::string(info.param.name); });

// The white square covers x 0..100 and the red strip x 0..200, y 25..75, so one drawing shows the
// strip over white and over black. Opacity 128 is about half: over white, green and blue keep 255
// * 127 / 255 = 127, and over black, red comes to 128.
TEST_F(RenderTest, OpacityBlendsWithWhatIsBelow) {
    Sprite* below = Sprite::create();
    below->setTextureRect(Rect(0, 0, 100, 100));  // a white square
    below->setAnchorPoint({0, 0});
    below->setPosition(0, 0);
    scene()->addChild(below);
    Sprite* red = Sprite::create(writeSolid("red.png", 200, 50, kRed));
    red->setAnchorPoint({0, 0});
    red->setPosition(0, 25);
    red->setOpacity(128);
    scene()->addChild(red);
    shoot();
    EXPECT_TRUE(near(at(50, 50), Color4B(255, 127, 127, 255)));  // over white
    EXPECT_TRUE(near(at(150, 50), Color4B(128, 0, 0, 255)));     // over black
    EXPECT_TRUE(near(at(50, 10), kWhite));

    // At opacity 0 the strip must leave no trace, so the black background shows again where it
    // lay.
    red->setOpacity(0);
    shoot();
    EXPECT_TRUE(near(at(150, 50), kBlack));
}

// Each channel is multiplied by the tint over 255: (200, 100, 50) under (255, 128, 0) gives 200,
// about 50 and 0. A sprite without a picture counts as white, so the same sum leaves the tint
// itself.
TEST_F(RenderTest, TintMultipliesThePictureAndBlankRectanglesTakeTheColour) {
    Sprite* grey = Sprite::create(writeSolid("grey.png", 50, 50, Color4B(200, 100, 50, 255)));
    grey->setAnchorPoint({0, 0});
    grey->setColor(Color3B(255, 128, 0));
    scene()->addChild(grey);
    Sprite* blank = Sprite::create();
    blank->setTextureRect(Rect(0, 0, 50, 50));
    blank->setAnchorPoint({0, 0});
    blank->setPosition(100, 0);
    blank->setColor(Color3B(10, 200, 30));
    scene()->addChild(blank);
    shoot();
    EXPECT_TRUE(near(at(25, 25), Color4B(200, 50, 0, 255)));
    EXPECT_TRUE(near(at(125, 25), Color4B(10, 200, 30, 255)));
}

TEST_F(RenderTest, NineSliceCornersKeepTheirSizeWhileTheMiddleStretches) {
    // 30 x 30: 10-pixel red corners, green edges, blue centre.
    const std::string file = writePng("frame.png", 30, 30, [](int x, int y) {
        const bool edgeX = x < 10 || x >= 20;
        const bool edgeY = y < 10 || y >= 20;
        if (edgeX && edgeY) return kRed;
        if (edgeX || edgeY) return kGreen;
        return kBlue;
    });
    // The rectangle marks the part that stretches: 10 pixels in from each side, 10 x 10 in size.
    // At 200 x 100 the corners stay 10 x 10 and the centre grows to 180 x 80.
    NineSliceSprite* frame = NineSliceSprite::create(file, Rect(10, 10, 10, 10));
    ASSERT_NE(frame, nullptr);
    frame->setContentSize(Size(200, 100));
    frame->setAnchorPoint({0, 0});
    frame->setPosition(100, 100);  // spans x 100..300, y 100..200
    scene()->addChild(frame);
    shoot();
    EXPECT_TRUE(near(at(101, 199), kRed));
    EXPECT_TRUE(near(at(108, 192), kRed));
    // Were the picture stretched as a whole, each corner would be about 67 x 33 and this point, 12
    // from the left and 8 from the top, would be red.
    EXPECT_TRUE(near(at(112, 192), kGreen));  // top edge, just past the corner
    EXPECT_TRUE(near(at(108, 188), kGreen));  // left edge, just below the corner
    EXPECT_TRUE(near(at(292, 108), kRed));    // bottom-right corner
    EXPECT_TRUE(near(at(200, 150), kBlue));
    EXPECT_TRUE(near(at(200, 195), kGreen));
    EXPECT_TRUE(near(at(99, 150), kBlack));
}

TEST_F(RenderTest, ClippingCutsChildrenAndNestedClipsIntersect) {
    const std::string white = writeSolid("white.png", 200, 200, kWhite);
    ClippingRectNode* outer = ClippingRectNode::create(Rect(0, 0, 100, 100));
    outer->setPosition(100, 100);  // clips to x 100..200, y 100..200
    scene()->addChild(outer);
    Sprite* wide = Sprite::create(white);
    wide->setAnchorPoint({0, 0});
    // Positions are relative to the clip node, so this sprite spans 50..250 in the scene, more
    // than the outer clip on every side. What is cut off is therefore the clip's doing and not the
    // sprite's own edge.
    wide->setPosition(-50, -50);
    outer->addChild(wide);
    ClippingRectNode* inner = ClippingRectNode::create(Rect(0, 0, 100, 100));
    inner->setPosition(50, 50);  // its own box x 150..250: together 150..200
    outer->addChild(inner);
    Sprite* red = Sprite::create(writeSolid("red.png", 200, 200, kRed));
    red->setAnchorPoint({0, 0});
    // Relative to the inner node at 150, this spans 50..250 in both directions, so the red too is
    // bounded by the clips alone.
    red->setPosition(-100, -100);
    inner->addChild(red);
    Sprite* after = Sprite::create(writeSolid("blue.png", 20, 20, kBlue));
    after->setAnchorPoint({0, 0});
    after->setPosition(20, 20);  // drawn after the clips: not clipped
    scene()->addChild(after);
    shoot();
    EXPECT_TRUE(near(at(120, 120), kWhite));
    EXPECT_TRUE(near(at(175, 175), kRed));
    EXPECT_TRUE(near(at(195, 195), kRed));
    EXPECT_TRUE(near(at(205, 175), kBlack));  // inside the inner box, outside the outer
    EXPECT_TRUE(near(at(95, 120), kBlack));
    EXPECT_TRUE(near(at(120, 205), kBlack));
    // Blue here shows that both clips were taken off again after their children: the point lies
    // outside the outer box.
    EXPECT_TRUE(near(at(30, 30), kBlue));
}

TEST_F(RenderTest, ClipsThatDoNotMeetLetNothingThrough) {
    ClippingRectNode* outer = ClippingRectNode::create(Rect(0, 0, 50, 50));
    scene()->addChild(outer);
    ClippingRectNode* inner = ClippingRectNode::create(Rect(0, 0, 50, 50));
    inner->setPosition(100, 100);
    outer->addChild(inner);
    // The red picture spans -100..300 in the scene and so covers all the points probed below;
    // black there can come only from the clips.
    Sprite* red = Sprite::create(writeSolid("red.png", 400, 400, kRed));
    red->setAnchorPoint({0, 0});
    red->setPosition(-200, -200);
    inner->addChild(red);
    shoot();
    for (const Vec2 p : {Vec2(25, 25), Vec2(125, 125), Vec2(75, 75)}) EXPECT_TRUE(near(at(p.x, p.y), kBlack));
    // With nothing left to show through, the quad must be skipped altogether and not merely drawn
    // with no visible pixels.
    EXPECT_EQ(canvas().drawer().lastFrame().quads, 0u);
}

TEST_F(RenderTest, FadeTransitionBlendsTheColourWithTheScene) {
    Sprite* red = Sprite::create(writeSolid("red.png", kWidth, kHeight, kRed));
    red->setAnchorPoint({0, 0});
    scene()->addChild(red);
    Scene* next = Scene::create();
    Sprite* blue = Sprite::create(writeSolid("blue.png", kWidth, kHeight, kBlue));
    blue->setAnchorPoint({0, 0});
    next->addChild(blue);
    // Half a second fades the old scene into white and the other half fades white into the new
    // one, so the cover changes by about 8.5 levels of 255 in each frame of 1/60 s. The tolerance
    // of 5 below is smaller than that: being one frame off would fail.
    director()->replaceScene(TransitionFade::create(1.0f, next, Color3B::WHITE));
    runFrames(1);
    runFrames(15);  // a quarter: the old scene half under white
    shoot();
    EXPECT_TRUE(near(at(240, 400), Color4B(255, 128, 128, 255), 5));
    runFrames(15);  // the middle: all white
    shoot();
    EXPECT_TRUE(near(at(240, 400), kWhite, 5));
    runFrames(15);  // three quarters: the new scene half out of white
    shoot();
    EXPECT_TRUE(near(at(10, 10), Color4B(128, 128, 255, 255), 5));
    // This brings the total to 66 frames, past the 60 of the transition, so the new scene must now
    // stand without any white.
    runFrames(20);
    shoot();
    EXPECT_TRUE(near(at(240, 400), kBlue));
}

TEST_F(RenderTest, AMissingImageDrawsNothingAndIsReportedOnce) {
    ::testing::internal::CaptureStderr();
    // Creating a sprite from a missing file still gives a sprite. Capturing starts before this
    // because the report may come at creation or at drawing, and both count.
    Sprite* first = Sprite::create("no/such/picture.png");
    Sprite* second = Sprite::create("no/such/picture.png");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    scene()->addChild(first);
    scene()->addChild(second);
    Sprite* shown = Sprite::create(writeSolid("green.png", 20, 20, kGreen));
    shown->setPosition(240, 400);
    scene()->addChild(shown);
    shoot();
    shoot();
    const std::string err = ::testing::internal::GetCapturedStderr();
    std::size_t reports = 0;
    // Counts each place where the path occurs in the captured text, so a single message that named
    // the path twice would count as two. The loop variable hides the at() method until the loop
    // ends.
    for (std::size_t at = err.find("no/such/picture.png"); at != std::string::npos;
         at = err.find("no/such/picture.png", at + 1)) {
        ++reports;
    }
    EXPECT_EQ(reports, 1u) << err;
    EXPECT_TRUE(near(at(240, 400), kGreen));
    // The two sprites without a picture add no quads; the green one is all that was drawn.
    EXPECT_EQ(canvas().drawer().lastFrame().quads, 1u);
}

// Five sprites from one file share a single texture, so the count follows the images and not the
// sprites. A second drawing makes none, and after dropTextures() the next drawing makes the
// texture again without the sprites being touched.
TEST_F(RenderTest, TexturesAreMadeOncePerImageAndRemadeAfterADrop) {
    const std::string file = writeSolid("green.png", 20, 20, kGreen);
    for (int i = 0; i < 5; ++i) {
        Sprite* sprite = Sprite::create(file);
        sprite->setPosition(50.0f + 30.0f * static_cast<float>(i), 50);
        scene()->addChild(sprite);
    }
    shoot();
    EXPECT_EQ(canvas().drawer().imageTextureCount(), 1u);
    EXPECT_EQ(canvas().drawer().lastFrame().texturesCreated, 1u);
    shoot();
    EXPECT_EQ(canvas().drawer().lastFrame().texturesCreated, 0u);
    canvas().drawer().dropTextures();
    EXPECT_EQ(canvas().drawer().imageTextureCount(), 0u);
    shoot();
    EXPECT_EQ(canvas().drawer().lastFrame().texturesCreated, 1u);
    // This is the middle of the third sprite, at 50 + 30 * 2 = 110; it shows that the remade
    // texture has its pixels and not just an entry in the count.
    EXPECT_TRUE(near(at(110, 50), kGreen));
}

TEST_F(RenderTest, TextTexturesAreMadeOncePerRunWhateverItsColour) {
    Label* label = Label::createWithSystemFont("Hello", "Arial", 30);
    label->setPosition(240, 400);
    scene()->addChild(label);
    shoot();
    EXPECT_EQ(canvas().drawer().textTextureCount(), 1u);
    EXPECT_EQ(canvas().drawer().lastFrame().texturesCreated, 1u);
    // Colour and opacity are applied when drawing: the same texture serves.
    label->setTextColor(Color4B(255, 0, 0, 255));
    // If colour or opacity were part of what identifies a text texture, fading a label would make
    // a new texture at each step.
    label->setOpacity(128);
    shoot();
    EXPECT_EQ(canvas().drawer().lastFrame().texturesCreated, 0u);
    EXPECT_EQ(canvas().drawer().lastFrame().textRuns, 1u);
    EXPECT_EQ(canvas().drawer().textTextureCount(), 1u);
    // Other text is another texture.
    label->setString("World");
    shoot();
    EXPECT_EQ(canvas().drawer().lastFrame().texturesCreated, 1u);
    // The texture for the earlier text is still held right after the change, hence two; the next
    // test covers when it goes.
    EXPECT_EQ(canvas().drawer().textTextureCount(), 2u);
}

TEST_F(RenderTest, TexturesNoLongerDrawnAreFreedWithinSeconds) {
    const std::string file = writeSolid("blue.png", 20, 20, kBlue);
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(100, 100);
    scene()->addChild(sprite);
    Label* label = Label::createWithSystemFont("Hello", "Arial", 30);
    label->setPosition(240, 400);
    scene()->addChild(label);
    shoot();
    ASSERT_EQ(canvas().drawer().imageTextureCount(), 1u);
    ASSERT_EQ(canvas().drawer().textTextureCount(), 1u);

    // The picture leaves the scene and the cache; the label shows other text.
    scene()->removeChild(sprite);
    // The cache holds images too, so it must be emptied as well as the scene for the picture to
    // have no user left.
    TextureCache::getInstance().removeAll();
    // The sprite pointer must not be used after this frame.
    runFrames(1);  // the pool lets the sprite go
    label->setString("World");
    // That is ten seconds' worth of drawings at 60 a second. The new text is drawn in every one of
    // them, so its texture must survive while the others go.
    for (int frame = 0; frame < 600; ++frame) shoot();
    EXPECT_EQ(canvas().drawer().imageTextureCount(), 0u);
    EXPECT_EQ(canvas().drawer().textTextureCount(), 1u);  // only the text still drawn
}

// Text in scripts the primary font lacks must come out as real glyphs from
// the fallback fonts, not as the missing-glyph box.
struct ScriptCase {
    // Becomes the last part of the test's name, so it is kept to plain letters.
    const char* name;
    const char* first;  // two different characters of the script
    const char* second;
};

class ScriptLabelTest : public RenderTest, public ::testing::WithParamInterface<ScriptCase> {
protected:
    // The label's pixels in its box, white text on black.
    std::vector<std::uint8_t> drawText(const std::string& text, int* lit) {
        // Drawings follow one another within a test, so the earlier label has to go first or its
        // glyphs would be mixed into the new pixels.
        scene()->removeAllChildren();
        Label* label = Label::createWithSystemFont(text, "Arial", 60);
        label->setPosition(240, 400);
        scene()->addChild(label);
        shoot();
        std::vector<std::uint8_t> pixels;
        *lit = 0;
        // The box is 200 x 200 around the label's centre at (240, 400), so each call returns 40000
        // values in the same order and two results can be compared directly. One channel is enough
        // because the text is white on black.
        for (int y = 300; y < 500; ++y) {
            for (int x = 140; x < 340; ++x) {
                const Color4B c = at(static_cast<float>(x), static_cast<float>(y));
                pixels.push_back(c.r);
                if (c.r > 128) ++*lit;
            }
        }
        return pixels;
    }
};

TEST_P(ScriptLabelTest, DrawsDistinctRealGlyphs) {
    const ScriptCase& c = GetParam();
    int litFirst = 0;
    int litSecond = 0;
    int litMissing = 0;
    const std::vector<std::uint8_t> first = drawText(c.first, &litFirst);
    const std::vector<std::uint8_t> second = drawText(c.second, &litSecond);
    // A private-use codepoint no installed font has.
    const std::vector<std::uint8_t> missing = drawText("\xF4\x8F\xBF\xBD", &litMissing);
    // The checks work together: the lit counts rule out blank output, the comparison of the two
    // characters catches both being drawn as the same box, and the last one catches the first
    // character matching the glyph for a missing codepoint.
    EXPECT_GT(litFirst, 50) << c.name;
    EXPECT_GT(litSecond, 50) << c.name;
    EXPECT_NE(first, second) << c.name << ": two characters drew the same shape";
    EXPECT_NE(first, missing) << c.name << ": drawn as the missing-glyph box";
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptLabelTest,
                         ::testing::Values(ScriptCase{"Korean", "한", "국"}, ScriptCase{"Japanese", "日", "本"},
                                           ScriptCase{"Chinese", "中", "文"}, ScriptCase{"Thai", "ก", "ท"},
                                           ScriptCase{"Hindi", "क", "ह"}, ScriptCase{"Arabic", "ب", "ع"},
                                           ScriptCase{"Russian", "Ж", "Я"}),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

TEST_F(RenderTest, LabelTakesItsColourOpacityAndScale) {
    Label* label = Label::createWithSystemFont("MMMM", "Arial", 40);
    label->setTextColor(Color4B(0, 255, 0, 255));
    label->setAnchorPoint({0, 0});
    label->setPosition(20, 600);
    scene()->addChild(label);
    Label* big = Label::createWithSystemFont("MMMM", "Arial", 40);
    big->setTextColor(Color4B(0, 255, 0, 255));
    big->setAnchorPoint({0, 0});
    big->setPosition(20, 100);
    big->setScale(2.0f);
    scene()->addChild(big);
    shoot();
    // Green glyph pixels in both; the scaled one covers about four times as many.
    const auto countGreen = [&](float x0, float y0, float x1, float y1) {
        int count = 0;
        for (float y = y0; y < y1; y += 1) {
            for (float x = x0; x < x1; x += 1) {
                const Color4B c = at(x, y);
                if (c.g > 128 && c.r < 64 && c.b < 64) ++count;
            }
        }
        return count;
    };
    const int small = countGreen(0, 580, 480, 700);
    const int large = countGreen(0, 80, 480, 300);
    EXPECT_GT(small, 200);
    // Twice the size in both directions means four times the area; three to five leaves room for
    // glyph edges, which do not grow in the same proportion.
    EXPECT_GT(large, small * 3);
    EXPECT_LT(large, small * 5);

    label->setOpacity(128);
    shoot();
    int half = 0;
    for (float y = 580; y < 700; y += 1) {
        for (float x = 0; x < 480; x += 1) {
            const Color4B c = at(x, y);
            // Green at opacity 128 over black comes to about 128, inside this range, while fully
            // opaque green at 255 lies outside it.
            if (c.g > 100 && c.g < 160) ++half;
        }
    }
    EXPECT_GT(half, small / 2);
}

// The red sprite is added first but has the higher order, so order and not insertion must decide.
// Red spans x 75..125 and blue 85..135: at 105 they overlap and red wins, at 130 there is just
// blue.
TEST_F(RenderTest, DrawingFollowsTheSceneGraphOrder) {
    Sprite* top = Sprite::create(writeSolid("red.png", 50, 50, kRed));
    top->setPosition(100, 100);
    scene()->addChild(top, 2);
    Sprite* bottom = Sprite::create(writeSolid("blue.png", 50, 50, kBlue));
    bottom->setPosition(110, 100);
    scene()->addChild(bottom, 1);
    shoot();
    EXPECT_TRUE(near(at(105, 100), kRed));
    EXPECT_TRUE(near(at(130, 100), kBlue));
}

TEST_F(RenderTest, ScreenshotIsWrittenAsPng) {
    Sprite* sprite = Sprite::create(writeSolid("red.png", 40, 40, kRed));
    sprite->setPosition(240, 400);
    scene()->addChild(sprite);
    shoot();
    // The process id keeps test processes running at the same time from writing to one file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("render_shot_" + std::to_string(::getpid()) + ".png")).string();
    std::string error;
    ASSERT_TRUE(canvas().savePng(path, error)) << error;
    const std::optional<Image> back = Image::loadFromFile(path);
    // The file is removed before the checks, so a failed one leaves nothing behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getWidth(), kWidth);
    EXPECT_EQ(back->getHeight(), kHeight);
    // Four bytes a pixel, row by row from the top: row 400, column 240 starts at byte 768960, the
    // middle of the red sprite. The zero in the next byte, green, tells red from white.
    const std::size_t centre = (400u * kWidth + 240u) * 4u;
    EXPECT_EQ(back->getPixels()[centre], 255);
    EXPECT_EQ(back->getPixels()[centre + 1], 0);

    // A folder that does not exist makes saving fail with false and a message, and the test goes
    // on normally.
    EXPECT_FALSE(canvas().savePng("/no/such/folder/shot.png", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine::render

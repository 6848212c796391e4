// The pixels drawn again over a kept picture: only what changed, widened over
// whatever a clip would cut otherwise than a whole drawing does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/render/ChangedArea.h"
#include "engine/render/PixelMapping.h"

namespace engine::render {
namespace {

// Compares two draw lists that stand for the picture shown and the one to come, and checks which
// pixels changedArea says must be drawn again. Both lists come from scene(), so they share a
// backdrop and differ just in the digit or the added commands. A box comes back when part of the
// picture will do, an empty box when nothing differs, and no value at all when the whole must be
// drawn. Expected boxes are in pixels with y down, while the quads are in design points with y up.
constexpr int kWidth = 480;
constexpr int kHeight = 800;

const PixelMapping& mapping() {
    static const PixelMapping fit = PixelMapping::exactFit({480, 800}, kWidth, kHeight);
    return fit;
}

// Corners run bottom left, bottom right, top right, top left; the mirrored case below relies on
// this order when it swaps them in pairs.
Quad box(float x, float y, float w, float h) { return {Vec2(x, y), Vec2(x + w, y), Vec2(x + w, y + h), Vec2(x, y + h)}; }

// A picture drawn pixel for pixel (its source is its size).
TexturedQuad picture(float x, float y, float w, float h) {
    // One image is shared by all calls, so two pictures made alike differ in nothing, and a
    // difference between lists comes from the geometry alone.
    static const auto image =
        std::make_shared<const Image>(Image::fromPixels(64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 255)));
    TexturedQuad quad;
    quad.image = image;
    quad.corners = box(x, y, w, h);
    quad.sourceRect = Rect(0, 0, w, h);
    return quad;
}

// The screen-sized backdrop, a digit at (100, 100) and whatever `more` adds.
DrawList scene(float digitX, const std::function<void(DrawList&)>& more = {}) {
    DrawList list;
    TexturedQuad backdrop;
    backdrop.corners = box(0, 0, 480, 800);
    backdrop.sourceRect = Rect(0, 0, 480, 800);
    list.add(backdrop);
    list.add(picture(digitX, 100, 12, 20));
    if (more) more(list);
    return list;
}

// The box the digit's picture covers in pixels, with the spare pixel around it.
PixelRect digitBox(float x) {
    // The y axis flips here: a digit spanning design y 100..120 covers rows 680..700, so with the
    // spare pixel the box starts at row 679 and is 22 high.
    return {static_cast<int>(x) - 1, kHeight - 120 - 1, 12 + 2, 20 + 2};
}

TEST(ChangedAreaTest, NothingChangedIsAnEmptyBox) {
    const std::optional<PixelRect> area = changedArea(scene(100), scene(100), mapping(), kWidth, kHeight);
    ASSERT_TRUE(area);
    EXPECT_TRUE(area->empty());
}

TEST(ChangedAreaTest, AMovedPictureCoversWhereItWasAndWhereItIs) {
    // The old box spans x 99..113 and the new one 109..123; their union is 99..123, hence 24 wide.
    const std::optional<PixelRect> area = changedArea(scene(100), scene(110), mapping(), kWidth, kHeight);
    ASSERT_TRUE(area);
    EXPECT_EQ(*area, (PixelRect{99, kHeight - 121, 24, 22}));
}

TEST(ChangedAreaTest, WhatAClipWouldCutUnevenlyIsTakenInWhole) {
    const auto scaled = [](DrawList& list) {
        TexturedQuad quad = picture(90, 90, 40, 40);
        quad.sourceRect = Rect(0, 0, 20, 20);  // drawn twice its size
        list.add(quad);
    };
    const auto text = [](DrawList& list) {
        TextRun run;
        run.text = "12";
        run.corners = box(95, 110, 60, 30);
        list.add(run);
    };
    const auto turned = [](DrawList& list) {
        TexturedQuad quad = picture(0, 0, 20, 20);
        quad.corners = {Vec2(105, 95), Vec2(125, 105), Vec2(115, 125), Vec2(95, 115)};
        list.add(quad);
    };
    const auto mirrored = [](DrawList& list) {
        TexturedQuad quad = picture(90, 90, 30, 30);
        // Swapping the left and right corners leaves the covered box as it was and reverses just
        // the direction in which the source is read.
        std::swap(quad.corners[0], quad.corners[1]);
        std::swap(quad.corners[2], quad.corners[3]);
        list.add(quad);
    };
    const auto offPixel = [](DrawList& list) { list.add(picture(90.5f, 90, 30, 30)); };
    struct Case {
        const char* what;
        std::function<void(DrawList&)> add;
        PixelRect whole;  // the added command's box
    };
    const std::vector<Case> cases = {
        {"scaled", scaled, {89, kHeight - 131, 42, 42}},
        {"text run", text, {94, kHeight - 141, 62, 32}},
        {"turned", turned, {94, kHeight - 126, 32, 32}},
        {"mirrored", mirrored, {89, kHeight - 121, 32, 32}},
        {"off whole pixels", offPixel, {89, kHeight - 121, 33, 32}},
    };
    for (const Case& c : cases) {
        // The digit moves by one pixel and the added command stays put, yet its box reaches beyond
        // the digit's. The intersection equals that box only if the area was widened to hold all
        // of it.
        const std::optional<PixelRect> area = changedArea(scene(100, c.add), scene(101, c.add), mapping(), kWidth, kHeight);
        ASSERT_TRUE(area) << c.what;
        EXPECT_EQ(intersect(*area, c.whole), c.whole) << c.what;
    }
    // A plain rectangle and a picture on whole pixels at its size are cut cleanly.
    const auto clean = [](DrawList& list) {
        list.add(picture(90, 90, 30, 30));
        TexturedQuad plain;
        plain.corners = box(95, 105, 100, 3);
        list.add(plain);
    };
    // Both added quads overlap the digit's box and stick out of it, but the area stays 15 pixels
    // wide: the digit's 14 and the one it moved.
    const std::optional<PixelRect> area = changedArea(scene(100, clean), scene(101, clean), mapping(), kWidth, kHeight);
    ASSERT_TRUE(area);
    const PixelRect both = digitBox(100);
    EXPECT_EQ(*area, (PixelRect{both.x, both.y, both.w + 1, both.h}));
}

TEST(ChangedAreaTest, OnlyAWholeDrawingWillDoFor) {
    const auto clipped = [](float width) {
        return [width](DrawList& list) {
            list.add(ClipPush{Rect(0, 0, width, 100)});
            list.add(ClipPop{});
        };
    };
    const auto faded = [](float alpha) {
        return [alpha](DrawList& list) { list.add(FadeOverlay{Rect(0, 0, 480, 800), Color3B::BLACK, alpha}); };
    };
    const auto bigger = [](DrawList& list) { list.add(picture(0, 0, 400, 600)); };
    const auto other = [](DrawList& list) { list.add(ClipPop{}); };
    struct Case {
        const char* what;
        DrawList shown;
        DrawList next;
    };
    // The last pair differs by a one-pixel shift, but 400 x 600 is 240000 pixels, more than half
    // of the 384000 on the output.
    const std::vector<Case> cases = {
        {"a command more", scene(100), scene(100, bigger)},
        {"another clip", scene(100, clipped(100)), scene(100, clipped(120))},
        {"another fade", scene(100, faded(0.2f)), scene(100, faded(0.3f))},
        {"another kind", scene(100, bigger), scene(100, other)},
        {"over half the output", scene(100, bigger), scene(100, [](DrawList& list) { list.add(picture(1, 0, 400, 600)); })},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(changedArea(c.shown, c.next, mapping(), kWidth, kHeight)) << c.what;
    }
}

TEST(ChangedAreaTest, TheBoxStaysOnTheOutput) {
    // Without the cut the box would end at x 488 and, with the spare pixel below row 800, at y
    // 801.
    const std::optional<PixelRect> area =
        changedArea(scene(100, [](DrawList& list) { list.add(picture(470, 0, 12, 20)); }),
                    scene(100, [](DrawList& list) { list.add(picture(475, 0, 12, 20)); }), mapping(), kWidth, kHeight);
    ASSERT_TRUE(area);
    EXPECT_EQ(area->x + area->w, kWidth);
    EXPECT_EQ(area->y + area->h, kHeight);
}

}  // namespace
}  // namespace engine::render

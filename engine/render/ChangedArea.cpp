/*
 * Pairs the commands of two draw lists by position and joins the pixel boxes of those that differ
 * into one rectangle to redraw. The rectangle then grows around commands of the new list that a
 * clip through them could draw differently, and is cut to the output at the end. An empty optional
 * tells the caller to draw everything, an empty box that there is nothing to draw.
 */
#include "engine/render/ChangedArea.h"

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {

using Corners = Vec2[4];  // in output pixels: bottom-left, bottom-right, top-right, top-left

void inPixels(const Quad& corners, const PixelMapping& mapping, Corners& pixels) {
    for (std::size_t i = 0; i < 4; ++i) pixels[i] = mapping.toPixel(corners[i]);
}

// Every pixel the corners' drawing can touch, with a pixel to spare for filtering.
PixelRect pixelBox(const Quad& corners, const PixelMapping& mapping) {
    Corners pixels;
    inPixels(corners, mapping, pixels);
    const Rect bounds = Rect::bounding(pixels);
    // Rounding outwards and adding one pixel on each side: bounds from 10.2 to 19.5 give left 9
    // and right 21, so a width of 12.
    const int left = static_cast<int>(std::floor(bounds.getMinX())) - 1;
    const int top = static_cast<int>(std::floor(bounds.getMinY())) - 1;
    const int right = static_cast<int>(std::ceil(bounds.getMaxX())) + 1;
    const int bottom = static_cast<int>(std::ceil(bounds.getMaxY())) + 1;
    return {left, top, right - left, bottom - top};
}

// Commands that are neither quads nor text runs have no box: changedArea gives up when such a
// command changed and passes over it while growing the area.
std::optional<PixelRect> boxOf(const DrawCommand& command, const PixelMapping& mapping) {
    if (const auto* quad = std::get_if<TexturedQuad>(&command)) return pixelBox(quad->corners, mapping);
    if (const auto* run = std::get_if<TextRun>(&command)) return pixelBox(run->corners, mapping);
    return std::nullopt;
}

// An empty box is skipped, not joined, or the default box at 0, 0 would stretch the first union to
// the output's corner.
PixelRect unite(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w);
    const int bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

bool holds(const PixelRect& outer, const PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

bool near(float a, float b) { return std::abs(a - b) < 0.01f; }
bool whole(float v) { return near(v, std::round(v)); }

// Drawn the same cut by a clip as whole: an upright rectangle filled with one
// colour, or an upright, unmirrored picture on whole pixels at its own size.
bool cutsCleanly(const DrawCommand& command, const PixelMapping& mapping) {
    const auto* quad = std::get_if<TexturedQuad>(&command);
    if (quad == nullptr) return false;
    Corners p;
    inPixels(quad->corners, mapping, p);
    const bool upright = near(p[0].y, p[1].y) && near(p[2].y, p[3].y) && near(p[0].x, p[3].x) && near(p[1].x, p[2].x);
    if (!upright) return false;
    if (!quad->image) return true;
    if (p[1].x <= p[0].x || p[3].y >= p[0].y) return false;  // mirrored (y grows downwards)
    for (const Vec2& corner : p) {
        if (!whole(corner.x) || !whole(corner.y)) return false;
    }
    const Rect& source = quad->sourceRect;
    // The source must start on whole texels and match the drawn size: a 32 wide source has to
    // cover 32 pixels, give or take the tolerance of near.
    return whole(source.origin.x) && whole(source.origin.y) && near(p[1].x - p[0].x, source.size.width) &&
           near(p[0].y - p[3].y, source.size.height);
}

}  // namespace

std::optional<PixelRect> changedArea(const DrawList& shown, const DrawList& next, const PixelMapping& mapping,
                                     int outputWidth, int outputHeight) {
    const std::vector<DrawCommand>& before = shown.commands();
    const std::vector<DrawCommand>& after = next.commands();
    if (before.size() != after.size()) return std::nullopt;
    PixelRect area;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (drawsSame(before[i], after[i])) continue;
        const std::optional<PixelRect> was = boxOf(before[i], mapping);
        const std::optional<PixelRect> is = boxOf(after[i], mapping);
        if (!was || !is) return std::nullopt;  // a clip or a fade changed
        // The old box is needed to clear what was there, the new one to draw what is there now.
        area = unite(area, unite(*was, *is));
    }
    if (area.empty()) return PixelRect{};
    // Whatever the box would cut unevenly is taken in whole, until nothing is.
    for (bool grew = true; grew;) {
        // A grown area can meet commands already passed, so another pass follows each growth. It
        // ends because a command taken in is held from then on.
        grew = false;
        for (const DrawCommand& command : after) {
            const std::optional<PixelRect> box = boxOf(command, mapping);
            if (!box || intersect(*box, area).empty() || holds(area, *box) || cutsCleanly(command, mapping)) continue;
            area = unite(area, *box);
            grew = true;
        }
    }
    // Changes wholly outside the output leave an empty box here, which is returned as nothing to
    // draw.
    area = intersect(area, PixelRect{0, 0, outputWidth, outputHeight});
    const long long areaPixels = static_cast<long long>(area.w) * area.h;
    // Exactly half still counts as partial: on 480 x 800, a box of 480 x 400 is returned, one row
    // more is not.
    if (2 * areaPixels > static_cast<long long>(outputWidth) * outputHeight) return std::nullopt;
    return area;
}

}  // namespace engine::render

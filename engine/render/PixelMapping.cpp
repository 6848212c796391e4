/*
 * Works out the scale and offset that carry design points to output pixels, and does the
 * arithmetic on whole-pixel boxes. The clip stack rests on intersect: each entry is already cut by
 * those beneath it, so the top one alone is the clip in force.
 */
#include "engine/render/PixelMapping.h"

#include <algorithm>
#include <cmath>

#include "engine/View.h"

namespace engine::render {

PixelRect shrinkToFit(int width, int height, const PixelRect& area) {
    const PixelRect wanted{0, 0, width, height};
    if (area.empty() || wanted.empty() || (width <= area.w && height <= area.h)) return wanted;
    // The smaller ratio makes both sides fit: 1000 x 2000 in 800 x 1000 has ratios 0.8 and 0.5 and
    // becomes 500 x 1000.
    const double scale = std::min(static_cast<double>(area.w) / width, static_cast<double>(area.h) / height);
    return {0, 0, std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale))};
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w);
    const int bottom = std::min(a.y + a.h, b.y + b.h);
    // Boxes that only share an edge do not meet; returning zero sizes keeps widths and heights
    // from going negative.
    if (right <= left || bottom <= top) return {left, top, 0, 0};
    return {left, top, right - left, bottom - top};
}

PixelMapping PixelMapping::exactFit(const Size& design, int outputWidth, int outputHeight) {
    PixelMapping mapping;
    // A design size without extent would divide by zero, so the default mapping with scale 1 is
    // returned.
    if (design.width <= 0.0f || design.height <= 0.0f) return mapping;
    mapping.designHeight = design.height;
    mapping.scaleX = static_cast<float>(outputWidth) / design.width;
    mapping.scaleY = static_cast<float>(outputHeight) / design.height;
    return mapping;
}

PixelMapping PixelMapping::forView(const View& view, float pixelsPerFrameUnitX, float pixelsPerFrameUnitY) {
    PixelMapping mapping;
    mapping.designHeight = view.getDesignResolutionSize().height;
    mapping.scaleX = view.getScaleX() * pixelsPerFrameUnitX;
    mapping.scaleY = view.getScaleY() * pixelsPerFrameUnitY;
    mapping.offsetX = view.getViewportRect().origin.x * pixelsPerFrameUnitX;
    mapping.offsetY = view.getViewportRect().origin.y * pixelsPerFrameUnitY;
    return mapping;
}

PixelRect PixelMapping::toPixelRect(const Rect& design) const {
    const Vec2 topLeft = toPixel({design.getMinX(), design.getMaxY()});
    const Vec2 bottomRight = toPixel({design.getMaxX(), design.getMinY()});
    // Edges are rounded, not sizes, so neighbours stay joined: at scale 1.5, spans 0 to 5 and 5 to
    // 9 become 0 to 8 and 8 to 14.
    const int left = static_cast<int>(std::lround(std::min(topLeft.x, bottomRight.x)));
    const int right = static_cast<int>(std::lround(std::max(topLeft.x, bottomRight.x)));
    const int top = static_cast<int>(std::lround(std::min(topLeft.y, bottomRight.y)));
    const int bottom = static_cast<int>(std::lround(std::max(topLeft.y, bottomRight.y)));
    return {left, top, right - left, bottom - top};
}

// A box that misses the current clip is still pushed, as an empty one, so pushes and pops stay
// paired.
void ClipStack::push(const PixelRect& box) { boxes_.push_back(boxes_.empty() ? box : intersect(boxes_.back(), box)); }

void ClipStack::pop() {
    if (!boxes_.empty()) boxes_.pop_back();
}

std::optional<PixelRect> ClipStack::current() const {
    if (boxes_.empty()) return std::nullopt;
    return boxes_.back();
}

}  // namespace engine::render

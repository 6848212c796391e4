/*
 * Computes in window points where the design's box lies, then carries that box over to drawable
 * pixels. A box without area stands for "no box": fit returns it for unusable sizes, contains then
 * rejects every point, and letterboxMapping falls back to filling the drawable.
 */
#include "Letterbox.h"

#include <algorithm>
#include <cmath>

#include "engine/View.h"

namespace desktop {

Letterbox Letterbox::fit(int windowWidth, int windowHeight, float designWidth, float designHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || designWidth <= 0.0f || designHeight <= 0.0f) return {};
    // The smaller ratio lets both sides fit: a 480 x 800 design in a 1000 x 800 window gets
    // min(2.08, 1) = 1, hence a 480 x 800 box at x = 260, y = 0.
    const float scale =
        std::min(static_cast<float>(windowWidth) / designWidth, static_cast<float>(windowHeight) / designHeight);
    Letterbox box;
    // The clamp keeps rounding from giving an empty side, or one wider than the window, which
    // would make the corner negative.
    box.width = std::clamp(static_cast<int>(std::lround(designWidth * scale)), 1, windowWidth);
    box.height = std::clamp(static_cast<int>(std::lround(designHeight * scale)), 1, windowHeight);
    box.x = (windowWidth - box.width) / 2;
    box.y = (windowHeight - box.height) / 2;
    return box;
}

bool Letterbox::contains(const engine::Vec2& windowPoint) const {
    // The right and bottom edges are excluded: with x = 260 and width 480, 739.5 is inside and 740
    // is not.
    return windowPoint.x >= static_cast<float>(x) && windowPoint.y >= static_cast<float>(y) &&
           windowPoint.x < static_cast<float>(x + width) && windowPoint.y < static_cast<float>(y + height);
}

engine::Vec2 Letterbox::toFrame(const engine::Vec2& windowPoint) const {
    return {windowPoint.x - static_cast<float>(x), windowPoint.y - static_cast<float>(y)};
}

engine::render::PixelMapping letterboxMapping(const engine::View& view, const Letterbox& box, int windowWidth,
                                              int windowHeight, int drawableWidth, int drawableHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || box.width <= 0 || box.height <= 0) {
        return engine::render::PixelMapping::exactFit(view.getDesignResolutionSize(), drawableWidth, drawableHeight);
    }
    const float pixelsPerPointX = static_cast<float>(drawableWidth) / static_cast<float>(windowWidth);
    const float pixelsPerPointY = static_cast<float>(drawableHeight) / static_cast<float>(windowHeight);
    engine::render::PixelMapping mapping =
        engine::render::PixelMapping::forView(view, pixelsPerPointX, pixelsPerPointY);
    // The corner is in points but the mapping is in pixels: at two pixels a point, x = 260 adds
    // 520.
    mapping.offsetX += static_cast<float>(box.x) * pixelsPerPointX;
    mapping.offsetY += static_cast<float>(box.y) * pixelsPerPointY;
    return mapping;
}

WindowSize minimumWindowSize(int openedWidth, int openedHeight, float designWidth, float designHeight) {
    const int halfWidth = static_cast<int>(std::lround(designWidth / 2));
    const int halfHeight = static_cast<int>(std::lround(designHeight / 2));
    return {std::max(1, std::min(halfWidth, openedWidth)), std::max(1, std::min(halfHeight, openedHeight))};
}

}  // namespace desktop

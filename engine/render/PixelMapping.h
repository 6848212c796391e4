#pragma once
// Where design space (origin bottom left, y up) lands on an output of pixels
// (origin top left, y down), and the stack of clip boxes in output pixels.
// Plain values: no SDL here.
#include <optional>
#include <vector>

#include "engine/Types.h"

namespace engine {

class View;

namespace render {

// A box of whole output pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool empty() const { return w <= 0 || h <= 0; }
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool operator==(const PixelRect&) const = default;
};

// The overlap of two boxes; empty (w or h 0) when they do not meet.
PixelRect intersect(const PixelRect& a, const PixelRect& b);

// A width x height box (at 0, 0) shrunk to fit within the area's size keeping
// its shape (a window too large for the screen); unchanged when it fits or the
// area is unknown (empty).
PixelRect shrinkToFit(int width, int height, const PixelRect& area);

struct PixelMapping {
    float designHeight = 800.0f;
    float scaleX = 1.0f;  // output pixels per design point
    float scaleY = 1.0f;
    float offsetX = 0.0f;  // where the design area's top-left corner lands
    float offsetY = 0.0f;

    // The whole design area stretched over the output, each axis on its own.
    static PixelMapping exactFit(const Size& design, int outputWidth, int outputHeight);
    // The view's fit of its design resolution into its frame; the output may
    // have more pixels than the frame has points (pixelsPerFrameUnit).
    static PixelMapping forView(const View& view, float pixelsPerFrameUnitX, float pixelsPerFrameUnitY);

    Vec2 toPixel(const Vec2& design) const {
        return {offsetX + design.x * scaleX, offsetY + (designHeight - design.y) * scaleY};
    }
    // The box of pixels a design rectangle covers, edges rounded to the nearest pixel.
    PixelRect toPixelRect(const Rect& design) const;

    bool operator==(const PixelMapping&) const = default;
};

// Nested clip boxes: each push is cut to the one around it.
class ClipStack {
public:
    void push(const PixelRect& box);
    // Popping with nothing pushed does nothing.
    void pop();
    void clear() { boxes_.clear(); }
    bool active() const { return !boxes_.empty(); }
    // The innermost box; nothing when no clip is active.
    std::optional<PixelRect> current() const;
    // An active clip that lets nothing through.
    bool clipsEverything() const { return active() && boxes_.back().empty(); }
    std::size_t depth() const { return boxes_.size(); }

private:
    std::vector<PixelRect> boxes_;
};

}  // namespace render
}  // namespace engine

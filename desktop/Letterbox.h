#pragma once
// How the 480 x 800 design sits in a desktop window of any size: the largest
// box of the design's shape that fits, centred, with black bars on the other
// two sides. The game's view is the box: its design space stays an exact fit,
// and the window loop offsets drawing and clicks by the box's corner.
#include "engine/Types.h"
#include "engine/render/PixelMapping.h"

namespace engine {
class View;
}

namespace desktop {

struct Letterbox {
    // In window points (origin top left, y down); whole points.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // The box for a window; empty (0 x 0) for a window without area.
    static Letterbox fit(int windowWidth, int windowHeight, float designWidth, float designHeight);

    bool contains(const engine::Vec2& windowPoint) const;
    // A window point as a point of the view's frame (the box's own corner at 0, 0).
    engine::Vec2 toFrame(const engine::Vec2& windowPoint) const;

    bool operator==(const Letterbox&) const = default;
};

// Where the view's design lands on the window's drawable, which has more
// pixels than the window has points on a high-density screen.
engine::render::PixelMapping letterboxMapping(const engine::View& view, const Letterbox& box, int windowWidth,
                                              int windowHeight, int drawableWidth, int drawableHeight);

// The smallest window that keeps the game usable: half the design size, or the
// size the window was opened at when that is smaller (a chosen small scale).
struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};
WindowSize minimumWindowSize(int openedWidth, int openedHeight, float designWidth, float designHeight);

}  // namespace desktop

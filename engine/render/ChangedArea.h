#pragma once
// Where an output that still shows the last draw list must be drawn again to
// show the next one, for renderers whose output keeps its pixels between
// pictures (SDL's software renderer on the window's own pixels). A clock
// ticking then costs the few pixels of its digits, not the whole screen.
// Plain values: no SDL here.
#include <optional>

#include "engine/DrawList.h"
#include "engine/render/PixelMapping.h"

namespace engine::render {

// The box of output pixels to clear and draw `next` into, clipped to it, over
// an output showing `shown` drawn with the same mapping: empty when nothing
// changed, nothing when only drawing it all will do (another number or kind of
// commands, a clip or fade that changed, a box over half the output). The box
// takes in whole each command it meets that a clip could draw otherwise than
// a whole picture does (a scaled, turned or mirrored picture, a text run), so
// it only cuts plain rectangles and pictures drawn pixel for pixel.
std::optional<PixelRect> changedArea(const DrawList& shown, const DrawList& next, const PixelMapping& mapping,
                                     int outputWidth, int outputHeight);

}  // namespace engine::render

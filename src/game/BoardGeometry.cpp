/*
 * Places the cells of a 9 by 9 board, rows running down from the frame's top-left corner.
 */
#include "game/BoardGeometry.h"

namespace game {

BoardGeometry BoardGeometry::fromFrame(float centreX, float centreY, float width, float height) {
    BoardGeometry g;
    g.origin = {centreX - width / 2.0f, centreY + height / 2.0f};
    g.cellWidth = (width - 2.0f) / 9.0f;
    g.cellHeight = (height - 2.0f) / 9.0f;
    return g;
}

BoardPoint BoardGeometry::cellCentre(int x, int y) const {
    // Integer x / 3 adds one unit per block passed: at width 92, column 3 centres at 30 + 5 + 1 =
    // 36.
    return {origin.x + cellWidth * static_cast<float>(x) + cellWidth * 0.5f + static_cast<float>(x / 3),
            origin.y - cellHeight * static_cast<float>(y) - cellHeight * 0.5f - static_cast<float>(y / 3)};
}

}  // namespace game

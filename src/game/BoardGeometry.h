#pragma once
// Where the cells of the 9x9 grid sit on the screen, and box addressing.
// The grid is measured from the board frame: its top-left corner is the
// origin (y grows upward, so rows go down), and the two units of the frame
// not divided among the cells are the one-unit gaps at the inner box
// boundaries.

namespace game {

struct BoardPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct BoardGeometry {
    BoardPoint origin;  // top-left corner of the grid
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;

    // From the frame's centre and size.
    static BoardGeometry fromFrame(float centreX, float centreY, float width, float height);

    // The centre of cell (column x, row y).
    BoardPoint cellCentre(int x, int y) const;
};

struct CellIndex {
    int row = 0;
    int column = 0;
};

// Cell pos (0..8, row-major in the box) of 3x3 box `box` (0..8, row-major).
constexpr CellIndex boxCell(int box, int pos) { return {box / 3 * 3 + pos / 3, box % 3 * 3 + pos % 3}; }

}  // namespace game

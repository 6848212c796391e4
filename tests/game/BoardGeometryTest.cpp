/*
 * Checks how a board frame's centre and size become an origin, a cell size and cell centres, and
 * how a box and a position in it become a row and a column. The fixture builds one geometry that
 * the frame tests read without changing. The y axis points up, so lower rows have smaller y
 * values.
 */
#include <gtest/gtest.h>

#include "game/BoardGeometry.h"

// A 434 x 434 frame centred at (240, 425): cells of 48 x 48.
class BoardGeometryTest : public testing::Test {
protected:
    game::BoardGeometry g = game::BoardGeometry::fromFrame(240.0f, 425.0f, 434.0f, 434.0f);
};

TEST_F(BoardGeometryTest, OriginIsTheFrameTopLeft) {
    EXPECT_FLOAT_EQ(g.origin.x, 23.0f);
    EXPECT_FLOAT_EQ(g.origin.y, 642.0f);
    // Two units of the 434 go to the box boundaries: (434 - 2) / 9 = 48.
    EXPECT_FLOAT_EQ(g.cellWidth, 48.0f);
    EXPECT_FLOAT_EQ(g.cellHeight, 48.0f);
}

TEST_F(BoardGeometryTest, FirstCellIsHalfACellInFromTheOrigin) {
    const game::BoardPoint p = g.cellCentre(0, 0);
    EXPECT_FLOAT_EQ(p.x, g.origin.x + 24.0f);
    EXPECT_FLOAT_EQ(p.y, g.origin.y - 24.0f);
}

TEST_F(BoardGeometryTest, EachBoxBoundaryAddsOneUnit) {
    const game::BoardPoint p = g.cellCentre(3, 0);
    EXPECT_FLOAT_EQ(p.x, g.origin.x + 3.5f * 48.0f + 1.0f);
    EXPECT_FLOAT_EQ(p.y, g.origin.y - 24.0f);
    const game::BoardPoint q = g.cellCentre(8, 8);
    EXPECT_FLOAT_EQ(q.x, g.origin.x + 8.5f * 48.0f + 2.0f);
    EXPECT_FLOAT_EQ(q.y, g.origin.y - 8.5f * 48.0f - 2.0f);
    const game::BoardPoint r = g.cellCentre(2, 5);
    EXPECT_FLOAT_EQ(r.x, g.origin.x + 2.5f * 48.0f);
    EXPECT_FLOAT_EQ(r.y, g.origin.y - 5.5f * 48.0f - 1.0f);
}

TEST(BoxCell, RowMajorBoxesAndPositions) {
    struct Case {
        int box, pos, row, column;
    };
    // Box 2, position 5 is row 0 + 1 = 1 and column 6 + 2 = 8.
    for (const Case c :
         {Case{4, 4, 4, 4}, Case{8, 0, 6, 6}, Case{2, 5, 1, 8}, Case{0, 0, 0, 0}, Case{8, 8, 8, 8}, Case{3, 2, 3, 2}}) {
        const game::CellIndex cell = game::boxCell(c.box, c.pos);
        EXPECT_EQ(cell.row, c.row) << c.box << "," << c.pos;
        EXPECT_EQ(cell.column, c.column) << c.box << "," << c.pos;
    }
}

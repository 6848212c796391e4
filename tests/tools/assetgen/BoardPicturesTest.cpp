// The board pictures against the puzzle scene's grid geometry, and the looks
// of digits, memos, cursors and keys that sit on it.
#include "PackFixture.h"

#include <cmath>

namespace packtest {
namespace {

// The scene places the frame centred on (240, 425) of the 480 x 800 design and
// derives the grid from the frame's size.
struct Grid {
    float originX = 0, originY = 0, cellW = 0, cellH = 0;
    // The integer division adds one point for each box line passed: 0 for columns 0 to 2, 1 for 3
    // to 5 and 2 for 6 to 8.
    float centreX(int c) const {
        return originX + cellW * static_cast<float>(c) + cellW * 0.5f + static_cast<float>(c / 3);
    }
    // Design y grows upwards while rows count downwards, so row 0 is the top one and each step
    // subtracts.
    float centreY(int r) const {
        return originY - cellH * static_cast<float>(r) - cellH * 0.5f - static_cast<float>(r / 3);
    }
};

// The 2 taken off each side is the room for the two box lines that centreX and centreY add back. A
// frame of 434 gives cells of 48 and an origin of (23, 642); the first centre is (47, 618), and
// the last column's centre is 433, half a cell short of the right edge at 457.
Grid gridFromFrame(int frameW, int frameH) {
    Grid g;
    g.originX = 240.0f - static_cast<float>(frameW) / 2;
    g.originY = 425.0f + static_cast<float>(frameH) / 2;
    g.cellW = static_cast<float>(frameW - 2) / 9;
    g.cellH = static_cast<float>(frameH - 2) / 9;
    return g;
}

// A failed load is recorded but does not end the test, so callers carry on with the picture as it
// stands; some assert on its size or ink before relying on it.
Picture load(const std::string& path) {
    Picture p;
    EXPECT_TRUE(loadPicture(kContent / path, p)) << path;
    return p;
}

// The full-screen board picture is centred on the screen, so a design point maps
// straight to a pixel (y flipped).
Rgba boardPixel(const Picture& board, float x, float y) {
    // A design y of 618 reads pixel row 182.
    return board.at(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(800.0f - y)));
}

// The bounds start inverted so that the first counted pixel sets all four. With no such pixel, the
// minimum stays above the maximum and the weight stays 0.
struct Ink {
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
    double r = 0, g = 0, b = 0, weight = 0;
};

// Gives the bounding box and mean colour of the pixels that are at least half opaque. Each counts
// as 1 whatever its alpha, so the weight is a pixel count, and the bounds are inclusive.
Ink inkOf(const Picture& p) {
    Ink ink;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const Rgba c = p.at(x, y);
            if (c.a < 128) continue;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
            ink.r += c.r;
            ink.g += c.g;
            ink.b += c.b;
            ink.weight += 1;
        }
    // An empty picture keeps zero means instead of dividing by zero.
    if (ink.weight > 0) {
        ink.r /= ink.weight;
        ink.g /= ink.weight;
        ink.b /= ink.weight;
    }
    return ink;
}

// Straight-line distance between the two mean colours, blind to shape and size.
double colourDistance(const Ink& a, const Ink& b) {
    return std::sqrt(std::pow(a.r - b.r, 2) + std::pow(a.g - b.g, 2) + std::pow(a.b - b.b, 2));
}

TEST(BoardPictures, FrameGivesWholeCellsAndFitsBetweenHudAndKeypad) {
    const Picture frame = load("ingame/board3.png");
    ASSERT_GT(frame.width, 0);
    EXPECT_EQ(frame.width, frame.height);
    const Grid g = gridFromFrame(frame.width, frame.height);
    // A frame of 434 gives exactly 48; one of 435 gives 48.11 and fails.
    EXPECT_NEAR(g.cellW, std::round(g.cellW), 0.01);
    // This needs a frame at least 398 wide.
    EXPECT_GE(g.cellW, 44.0f);  // a comfortable touch target
    EXPECT_LE(240.0f + static_cast<float>(frame.width) / 2, 480.0f);
    // Top keypad row reaches up to 147 + half a key; the clock and buttons sit from 670 up.
    EXPECT_GT(425.0f - static_cast<float>(frame.height) / 2, 147.0f + 26.0f);
    // This is the tighter vertical limit: it keeps the height under 490, while the keypad check
    // alone would allow up to 504.
    EXPECT_LT(425.0f + static_cast<float>(frame.height) / 2, 670.0f);
}

TEST(BoardPictures, GridLinesFallBetweenTheCellCentres) {
    const Picture frame = load("ingame/board3.png");
    const Picture board = load("ingame/board.png");
    ASSERT_EQ(board.width, 480);
    ASSERT_EQ(board.height, 800);
    const Grid g = gridFromFrame(frame.width, frame.height);
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) {
            const Rgba centre = boardPixel(board, g.centreX(j), g.centreY(i));
            EXPECT_EQ(centre.a, 255);
            EXPECT_GT(centre.luma(), 200.0) << "cell (" << j << ", " << i << ") is not a light cell";
            if (j < 8) {  // the line between this cell and the next one in the row
                // The midpoint also works across a box line, where the centres lie one point
                // further apart. With a 434 frame, columns 2 and 3 have centres 143 and 192, and
                // the midpoint 167.5 reads pixel 167, just where the extra point lies.
                const float mid = (g.centreX(j) + g.centreX(j + 1)) / 2;
                const Rgba line = boardPixel(board, mid, g.centreY(i));
                const Rgba next = boardPixel(board, g.centreX(j + 1), g.centreY(i));
                // Measured against the darker of the two neighbours, so a mere change of shade
                // from one cell to the next cannot pass for a line.
                EXPECT_LT(line.luma(), std::min(centre.luma(), next.luma()) - 12.0)
                    << "no line between columns " << j << " and " << j + 1 << " in row " << i;
            }
            // The last row has no cell below it to compare with.
            if (i < 8) {
                const float mid = (g.centreY(i) + g.centreY(i + 1)) / 2;
                const Rgba line = boardPixel(board, g.centreX(j), mid);
                const Rgba below = boardPixel(board, g.centreX(j), g.centreY(i + 1));
                EXPECT_LT(line.luma(), std::min(centre.luma(), below.luma()) - 12.0)
                    << "no line between rows " << i << " and " << i + 1 << " in column " << j;
            }
        }
    }
}

TEST(BoardPictures, BoxLinesAreBolderThanCellLines) {
    const Picture frame = load("ingame/board3.png");
    const Picture board = load("ingame/board.png");
    const Grid g = gridFromFrame(frame.width, frame.height);
    const float y = g.centreY(4);
    // Columns 0 and 1 share a box, while columns 2 and 3 lie on either side of a box border; both
    // samples use the middle row.
    const Rgba cellLine = boardPixel(board, (g.centreX(0) + g.centreX(1)) / 2, y);
    const Rgba boxLine = boardPixel(board, (g.centreX(2) + g.centreX(3)) / 2, y);
    EXPECT_LT(boxLine.luma(), cellLine.luma() - 60.0);
}

TEST(BoardPictures, FrameIsClearInsideTheCells) {
    const Picture frame = load("ingame/board3.png");
    const Grid g = gridFromFrame(frame.width, frame.height);
    const float left = 240.0f - static_cast<float>(frame.width) / 2,
                top = 425.0f + static_cast<float>(frame.height) / 2;
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) {
            // Shifts a design point into the frame picture's own pixels, counted from its top left
            // corner. For a 434 frame the first centre (47, 618) becomes pixel (24, 24).
            const Rgba c = frame.at(static_cast<int>(g.centreX(j) - left), static_cast<int>(top - g.centreY(i)));
            EXPECT_EQ(c.a, 0) << "the frame covers cell (" << j << ", " << i << ")";
        }
}

TEST(BoardPictures, GivenAndEnteredDigitsDifferInColour) {
    for (int d = 1; d <= 9; ++d) {
        const Ink given = inkOf(load("ingame/num_b" + std::to_string(d) + ".png"));
        const Ink entered = inkOf(load("ingame/num" + std::to_string(d) + ".png"));
        // Enough solid pixels must exist first, as the mean colour of an empty picture is just
        // zero and would make the distance meaningless.
        ASSERT_GT(given.weight, 30) << d;
        ASSERT_GT(entered.weight, 30) << d;
        EXPECT_GT(colourDistance(given, entered), 60.0) << "digit " << d;
    }
}

TEST(BoardPictures, DigitsAndCursorsFitACell) {
    const Picture frame = load("ingame/board3.png");
    const Grid g = gridFromFrame(frame.width, frame.height);
    for (const char* name :
         {"ingame/cursor1.png", "ingame/cursor2.png", "ingame/cursor_same.png", "ingame/cursor_warning.png",
          "ingame/cell_memo.png", "multi/o.png", "multi/x.png", "multi/multi_o.png"}) {
        // These are held to a cell by their full picture size; the digits below are judged by
        // their visible pixels, so transparent margins don't count.
        const Picture p = load(name);
        EXPECT_LE(static_cast<float>(p.width), g.cellW) << name;
        EXPECT_LE(static_cast<float>(p.height), g.cellH) << name;
    }
    for (int d = 1; d <= 9; ++d) {
        const Ink ink = inkOf(load("ingame/num" + std::to_string(d) + ".png"));
        // The bounds are inclusive, hence the + 1. With cells of 48 the limit is 38.4, so at most
        // 38 pixels.
        EXPECT_LT(static_cast<float>(ink.maxX - ink.minX + 1), g.cellW * 0.8f) << d;
        EXPECT_LT(static_cast<float>(ink.maxY - ink.minY + 1), g.cellH * 0.8f) << d;
    }
}

TEST(BoardPictures, MemoDigitsSitInTheirSlotInsideTheSelectionFrame) {
    // Nine slots in a 3 x 3 grid inside a 5-point margin.
    constexpr float kInset = 5;
    for (int d = 1; d <= 9; ++d) {
        const Picture p = load("ingame/cell_memo" + std::to_string(d) + ".png");
        const Ink ink = inkOf(p);
        ASSERT_GT(ink.weight, 5) << d;
        // Digits run row by row from the top left: 6 falls in column 2, row 1.
        const int col = (d - 1) % 3, row = (d - 1) / 3;
        const float slot = (static_cast<float>(p.width) - 2 * kInset) / 3;
        // Slot borders serve both axes and come from the width alone. A picture 48 wide has slots
        // of 12.67 and borders at 5, 17.67, 30.33 and 43, so digit 6 must lie between 30.33 and 43
        // across and between 17.67 and 30.33 down.
        const auto edge = [&](int i) { return kInset + slot * static_cast<float>(i); };
        // Anti-aliased edges may reach half a point out.
        EXPECT_GE(static_cast<float>(ink.minX) + 0.5f, edge(col)) << d;
        // maxX is the last inked pixel, so its right edge is maxX + 1; in the 48 wide example,
        // digit 6 may reach pixel 42.
        EXPECT_LE(static_cast<float>(ink.maxX + 1) - 0.5f, edge(col + 1)) << d;
        EXPECT_GE(static_cast<float>(ink.minY) + 0.5f, edge(row)) << d;
        EXPECT_LE(static_cast<float>(ink.maxY + 1) - 0.5f, edge(row + 1)) << d;
        // Clear of the selection frame's ring (1 point in, 3 wide) and large.
        EXPECT_GE(ink.minX, 4) << d;
        EXPECT_GE(ink.minY, 4) << d;
        EXPECT_LE(ink.maxX + 1, p.width - 4) << d;
        EXPECT_LE(ink.maxY + 1, p.height - 4) << d;
        EXPECT_GE(ink.maxY + 1 - ink.minY, 10) << d;
    }
}

TEST(BoardPictures, KeysFitTheKeypadGrid) {
    // Keys are 95 apart horizontally and 58 vertically.
    for (const char* family :
         {"ingame/button_num", "ingame/button_full", "ingame/button_memo_num", "ingame/button_press_num"}) {
        for (int d = 1; d <= 9; ++d) {
            const Picture p = load(std::string(family) + std::to_string(d) + ".png");
            // Strictly less than the spacing, so neighbouring keys keep a gap.
            EXPECT_LT(p.width, 95) << family << d;
            EXPECT_LT(p.height, 58) << family << d;
        }
    }
    // The side buttons stay clear of the keys (columns start at 146 - 47 and end at 336 + 47).
    const Picture memo = load("ingame/button_memo.png"), hint = load("ingame/button_item.png");
    const Picture eraser = load("ingame/button_eraser.png");
    // The memo and hint buttons are centred at x 50 and the eraser at 431. Halves are integers, so
    // the first two may be up to 105 wide and the eraser up to 103.
    EXPECT_LE(50 + memo.width / 2, 146 - 44);
    EXPECT_LE(50 + hint.width / 2, 146 - 44);
    EXPECT_GE(431 - eraser.width / 2, 336 + 44);
    // The centres are 89 apart with hint above memo, so the two half heights together may not
    // exceed 89.
    EXPECT_GE(133 - hint.height / 2, 44 + memo.height / 2) << "hint and memo buttons overlap";
}

TEST(BoardPictures, KeyLooksAreDistinct) {
    // Normal, complete, memo and pencilled keys of the same digit must not look alike.
    const char* families[] = {"ingame/button_num5.png", "ingame/button_full5.png", "ingame/button_memo_num5.png",
                              "ingame/button_press_num5.png"};
    std::vector<Ink> inks;
    for (const char* f : families) inks.push_back(inkOf(load(f)));
    // Starting b after a compares each pair once, six pairs for the four looks. Only mean colour
    // is compared, so looks that differ in shape alone would fail.
    for (size_t a = 0; a < inks.size(); ++a)
        for (size_t b = a + 1; b < inks.size(); ++b) {
            EXPECT_GT(colourDistance(inks[a], inks[b]), 12.0) << families[a] << " vs " << families[b];
        }
}

}  // namespace
}  // namespace packtest

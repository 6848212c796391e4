// The puzzle screen: board, digits, memos, cursors, keypad and head-up display.
#include "Pack.h"
#include "Style.h"

#include <cmath>
#include <string>

namespace assetgen {

namespace {

// Board geometry. The frame picture is 452 x 452: nine 50-unit cells per side
// plus the two one-unit box gaps. It sits centred on (240, 425) of the 480 x 800
// screen, so in the full-screen board picture its top-left corner is (14, 149).
constexpr int kFrame = 452;
// Cell side, held as a float because the painters do their arithmetic in float. Nine of these plus
// the two box gaps make up kFrame (9 * 50 + 2 = 452), so the three numbers must change together.
constexpr float kCell = 50;
constexpr float kFrameLeft = 14, kFrameTop = 149;

// Left/top edge of column or row i (0..9) inside the frame.
float cellEdge(int i) {
    // Every third cell adds one unit for a box gap: column 3 starts at 151 and column 6 at 302.
    // Index 9 is the far edge, where the formula would add a third gap and give 453, so it returns
    // kFrame instead.
    return i >= 9 ? static_cast<float>(kFrame) : kCell * static_cast<float>(i) + static_cast<float>(i / 3);
}

const Color kThinLine = rgb(0xD9CFC0);
const Color kBoxLine = pal::navy;
const Color kCellA = pal::paper;
const Color kCellB = rgb(0xF7EEDF);

// Grid lines of the frame at offset (ox, oy): thin lines between cells, thick
// lines centred on the one-unit box gaps.
void gridLines(Canvas& c, float ox, float oy, bool thin) {
    const float size = static_cast<float>(kFrame);
    for (int i = 1; i < 9; ++i) {
        if (i % 3 == 0) {
            // Cell 2 ends at 150 and cell 3 starts at 151, so the centre is 150.5. The 3-unit bar
            // then runs from 149 to 152, covering the gap and one unit of the cells on both sides.
            const float gap = cellEdge(i) - 0.5f;  // centre of the one-unit gap
            c.fillRect(ox + gap - 1.5f, oy, 3.0f, size, kBoxLine);
            c.fillRect(ox, oy + gap - 1.5f, size, 3.0f, kBoxLine);
        } else if (thin) {
            // Cells inside a box touch, so this line straddles the shared edge: for i = 1 it runs
            // from 49.25 to 50.75.
            const float edge = cellEdge(i);
            c.fillRect(ox + edge - 0.75f, oy, 1.5f, size, kThinLine);
            c.fillRect(ox, oy + edge - 0.75f, size, 1.5f, kThinLine);
        }
    }
}

// Painted back to front: shadow, an 8-unit navy rim around the frame, the paper, the box tints,
// then the grid. The grid must come last, as it covers the seams where tinted and plain boxes
// meet.
void boardPicture(Canvas& c) {
    const float x = kFrameLeft, y = kFrameTop, s = static_cast<float>(kFrame);
    c.shadow(sdfRoundRect(x - 8, y - 8, s + 16, s + 16, 18), 0, 5, 8, rgb(0x1F2850, 0.30f),
             {x - 8, y - 8, x + s + 8, y + s + 8});
    c.fillRoundRect(x - 8, y - 8, s + 16, s + 16, 18, Paint::vertical(y - 8, rgb(0x3A4A7E), y + s + 8, pal::navyDeep));
    c.fillRoundRect(x, y, s, s, 6, kCellA);
    // Alternate boxes get a warm tint so the 3 x 3 blocks read at a glance.
    for (int b = 0; b < 9; ++b) {
        // Checkerboard on box row plus box column: boxes 1, 3, 5 and 7 get the tint, while the
        // corners and the centre keep kCellA.
        if ((b / 3 + b % 3) % 2 == 0) continue;
        const int c0 = (b % 3) * 3, r0 = (b / 3) * 3;
        const float bx = x + cellEdge(c0), by = y + cellEdge(r0);
        // The size is a difference of edges because boxes are not equal: columns 0 and 3 give 151,
        // including the gap after them, and column 6 gives 452 - 302 = 150.
        c.fillRect(bx, by, cellEdge(c0 + 3) - cellEdge(c0), cellEdge(r0 + 3) - cellEdge(r0), kCellB);
    }
    gridLines(c, x, y, true);
}

// Only the box lines and the border, with no fill or thin lines. It draws at offset (0, 0) because
// its canvas is exactly the frame, unlike the full-screen board picture.
void framePicture(Canvas& c) {
    const float s = static_cast<float>(kFrame);
    gridLines(c, 0, 0, false);
    // The path is inset by half the 2-unit stroke, so the border stays within the canvas instead
    // of being cut at its edge.
    c.strokeRoundRect(1, 1, s - 2, s - 2, 6, 2.0f, kBoxLine);
}

void digit(Canvas& c, int d, Color color, float size) {
    label(c, std::to_string(d), static_cast<float>(c.width()) / 2, static_cast<float>(c.height()) / 2, size, color);
}

// Takes the side from the width alone, so the canvas must be square. A ringWidth of 0 gives a
// plain tinted patch, and the ring colour is then ignored.
void cursor(Canvas& c, Color fill, Color ring, float inset, float radius, float ringWidth) {
    const float s = static_cast<float>(c.width());
    c.fillRoundRect(inset, inset, s - 2 * inset, s - 2 * inset, radius, fill);
    // The stroke is centred on its path, so the path moves in by half the ring width to keep the
    // ring flush with the fill. With inset 1 and width 3 the path sits at 2.5 and the ring covers
    // 1 to 4.
    if (ringWidth > 0)
        c.strokeRoundRect(inset + ringWidth / 2, inset + ringWidth / 2, s - 2 * inset - ringWidth,
                          s - 2 * inset - ringWidth, radius - ringWidth / 2, ringWidth, ring);
}

// Selects the face colour, digit size and corner mark in key(); addIngame draws all four looks for
// each digit.
enum class KeyLook { Normal, Full, Memo, MemoPressed };

// All looks pass the same radius and depth to candyButton, and its result is the height at which
// the digit is centred, so a change to one case's shape should be made in the others too.
void key(Canvas& c, int d, KeyLook look) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    float face = 0;
    switch (look) {
    case KeyLook::Normal:
        face = candyButton(c, 0, 0, w, h, rgb(0xFFFBF3), 14, 5);
        label(c, std::to_string(d), w / 2, face, 32, pal::navy);
        break;
    case KeyLook::Full:
        face = candyButton(c, 0, 0, w, h, rgb(0xE2E5EE), 14, 5);
        label(c, std::to_string(d), w / 2, face, 30, rgb(0xB1B7C9));
        // The disc is drawn before the tick that sits on it. On an 88 x 52 key it spans 65 to 83
        // across and 4 to 22 down, in the top right corner.
        c.fillCircle(w - 14, 13, 9, pal::mint);
        iconCheck(c, w - 14, 13, 12, pal::white, 2.6f);
        break;
    case KeyLook::Memo:
        face = candyButton(c, 0, 0, w, h, rgb(0xFFF0C7), 14, 5);
        label(c, std::to_string(d), w / 2, face, 26, rgb(0x8A7A55));
        iconPencil(c, w - 14, face + 11, 14, rgb(0xE9B949), pal::navy);
        break;
    case KeyLook::MemoPressed:
        face = candyButton(c, 0, 0, w, h, pal::coral, 14, 5);
        label(c, std::to_string(d), w / 2, face, 28, pal::white);
        iconPencil(c, w - 14, face + 11, 14, rgb(0xFFE2A8), pal::navy);
        break;
    }
}

// The icon callback receives the centre point for the icon and is called before this function
// returns, so callers may capture their canvas by reference.
void sideButton(Canvas& c, Color base, const std::string& text, const std::function<void(float, float)>& icon,
                Color textColor = pal::white) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    const float face = candyButton(c, 0, 0, w, h, base, 16, 5);
    // The 5 repeats the depth passed to candyButton above. Icon and text offsets are fractions of
    // this face height, so the same layout serves the 84-unit buttons and the 170-unit eraser.
    const float faceH = h - 5;
    icon(w / 2, face - faceH * 0.12f);
    label(c, text, w / 2, face + faceH * 0.3f, 15, textColor, FontId::SansBold, 0, pal::navy, w - 10);
}

// Expects a square canvas: a radius of half the side turns the button into a circle, with one unit
// of margin. The icon gets its centre and a size of 62% of the canvas, about 27 for 44.
void roundHudButton(Canvas& c, const std::function<void(float, float, float)>& icon) {
    const float s = static_cast<float>(c.width());
    const float face = candyButton(c, 1, 1, s - 2, s - 2, rgb(0x5B6FB3), (s - 2) / 2, 4);
    icon(s / 2, face, s * 0.62f);
}

void modeBanner(Canvas& c, const std::string& text, Color color) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // The pill is 4 units shorter than the canvas, leaving room below for the shadow. At height 34
    // it spans 1 to 31, and the text is centred at 16.
    c.shadow(sdfRoundRect(1, 1, w - 2, h - 4, (h - 4) / 2), 0, 2, 2, pal::shadow, {0, 0, w, h});
    c.fillRoundRect(1, 1, w - 2, h - 4, (h - 4) / 2, Paint::vertical(1, lighten(color, 0.15f), h - 3, color));
    label(c, text, w / 2, (h - 3) / 2 + 0.5f, 17, pal::white, FontId::SansBold, 0, pal::navy, w - 14);
}

}  // namespace

// Registers each picture with a name, a size and a painter. Helpers that read the canvas size
// follow the size given here, but painters with literal coordinates do not, so resize those by
// hand.
void addIngame(Pack& pack) {
    pack.image("ingame/board.png", 480, 800, boardPicture);
    pack.image("ingame/board3.png", kFrame, kFrame, framePicture);
    pack.image("ingame/board_bg.png", 480, 800, [](Canvas& c) {
        // Background for the full 480 x 800 screen. The board's rim spans 141 to 609, so it fits
        // between the header band, which ends at 132, and the tray, which starts at 612.
        c.fillRect(0, 0, 480, 800, Paint::vertical(0, rgb(0xFFF4E2), 800, rgb(0xFBE6CF)));
        dotPattern(c, 26, 1.6f, rgb(0xE8CFAF, 0.45f));
        // The keypad tray.
        c.shadow(sdfRoundRect(-20, 612, 520, 220, 28), 0, -2, 6, rgb(0x8C6A45, 0.18f), {-20, 600, 500, 800});
        // Runs past the left, right and bottom edges of the screen, so the lower rounded corners
        // fall outside and only the top edge shows.
        c.fillRoundRect(-20, 612, 520, 220, 28, Paint::vertical(612, rgb(0xF6E3C8), 800, rgb(0xEED6B6)));
        // The header band behind the clock, the banner and the buttons.
        c.shadow(sdfRoundRect(-20, -40, 520, 172, 26), 0, 3, 5, rgb(0x1F2850, 0.30f), {-20, -40, 500, 132});
        // Starts at -40 for the same reason, while the gradient starts at 0 so that its full range
        // is spent on the visible part.
        c.fillRoundRect(-20, -40, 520, 172, 26, Paint::vertical(0, rgb(0x3A4B82), 132, pal::navyDeep));
        c.fillRect(30, 128, 420, 2, rgb(0xFFFFFF, 0.10f));
    });

    for (int d = 1; d <= 9; ++d) {
        const std::string n = std::to_string(d);
        // The painters capture d by value, so each one keeps its own digit whatever the loop does
        // next.
        pack.image("ingame/num_b" + n + ".png", 40, 46, [d](Canvas& c) { digit(c, d, pal::navy, 38); });
        pack.image("ingame/num" + n + ".png", 40, 46, [d](Canvas& c) { digit(c, d, pal::ink, 38); });
        pack.image("ingame/cell_memo" + n + ".png", 50, 50, [d](Canvas& c) {
            // The nine slots lie inside the selection frame's ring (1 point in,
            // 3 wide), and each digit is as tall as its slot allows.
            constexpr float kInset = 5;
            // Each slot is (50 - 10) / 3 = 13.33 units wide.
            const float sub = (kCell - 2 * kInset) / 3;
            // Integer division and remainder on d - 1 pick the slot before the cast. Digit 7 gives
            // column 0, row 2, so its centre is about (11.67, 38.33).
            const float cx = kInset + sub * (static_cast<float>((d - 1) % 3) + 0.5f);
            const float cy = kInset + sub * (static_cast<float>((d - 1) / 3) + 0.5f);
            label(c, std::to_string(d), cx, cy, 15, rgb(0x56608A));
        });
        pack.image("ingame/button_num" + n + ".png", 88, 52, [d](Canvas& c) { key(c, d, KeyLook::Normal); });
        pack.image("ingame/button_full" + n + ".png", 88, 52, [d](Canvas& c) { key(c, d, KeyLook::Full); });
        pack.image("ingame/button_memo_num" + n + ".png", 88, 52, [d](Canvas& c) { key(c, d, KeyLook::Memo); });
        pack.image("ingame/button_press_num" + n + ".png", 88, 52, [d](Canvas& c) { key(c, d, KeyLook::MemoPressed); });
    }
    // The memo container itself draws nothing; its children are the digits.
    pack.image("ingame/cell_memo.png", 50, 50, [](Canvas&) {});

    pack.image("ingame/cursor1.png", 50, 50,
               [](Canvas& c) { cursor(c, rgb(0xFF8A6E, 0.30f), rgb(0xF2634F, 0.95f), 1.0f, 7, 3.0f); });
    // No ring here or in cursor_same, so an empty colour is passed. The small 0.5 inset nearly
    // fills the cell.
    pack.image("ingame/cursor2.png", 50, 50, [](Canvas& c) { cursor(c, rgb(0x4F8FF0, 0.20f), {}, 0.5f, 2, 0); });
    pack.image("ingame/cursor_same.png", 50, 50, [](Canvas& c) { cursor(c, rgb(0x3B7DDD, 0.26f), {}, 2.5f, 8, 0); });
    pack.image("ingame/cursor_warning.png", 50, 50,
               [](Canvas& c) { cursor(c, rgb(0xE8433A, 0.30f), rgb(0xE8433A, 0.85f), 2.0f, 7, 2.0f); });

    pack.image("ingame/button_memo.png", 86, 84, [](Canvas& c) {
        sideButton(c, pal::sky, "MEMO", [&](float x, float y) { iconPencil(c, x, y, 34, rgb(0xFFD46B), pal::navy); });
    });
    pack.image("ingame/button_memo_press.png", 86, 84, [](Canvas& c) {
        sideButton(c, pal::coral, "MEMO ON",
                   [&](float x, float y) { iconPencil(c, x, y, 34, rgb(0xFFE7A8), pal::navy); });
        // The outline ends at 77, within the 79-unit face, so it does not run onto the button's
        // lower lip.
        c.strokeRoundRect(2, 2, 82, 75, 15, 2.5f, rgb(0xFFFFFF, 0.9f));
    });
    // The bulb is shifted 8 units right to make room for the badge. The off version has no badge
    // and keeps its bulb centred.
    pack.image("ingame/button_item.png", 86, 84, [](Canvas& c) {
        sideButton(
            c, pal::gold, "HINT", [&](float x, float y) { iconBulb(c, x + 8, y + 2, 40, rgb(0xFFF3B0), pal::slate); },
            pal::navy);
        // Badge behind the hint counter (its digits start 3 units in).
        c.fillRoundRect(0, 5, 31, 22, 11, pal::coralDeep);
        // Inset by half the 1.5 stroke, with the radius reduced to match, so the outline stays
        // within the badge.
        c.strokeRoundRect(0.75f, 5.75f, 29.5f, 20.5f, 10.25f, 1.5f, pal::white);
    });
    pack.image("ingame/button_item_off.png", 86, 84, [](Canvas& c) {
        sideButton(
            c, rgb(0xC9CEDB), "HINT",
            [&](float x, float y) { iconBulb(c, x, y + 2, 40, rgb(0xEEF0F5), rgb(0x9CA3B8)); }, rgb(0x7A8299));
    });
    pack.image("ingame/button_eraser.png", 86, 170, [](Canvas& c) {
        sideButton(c, pal::navy, "ERASE",
                   [&](float x, float y) { iconEraser(c, x, y + 10, 50, rgb(0xFF9C8C), rgb(0x5E9BEF)); });
    });
    for (int d = 0; d <= 9; ++d) {
        // Two of these 12-unit digits starting at 3 end at 27, inside the 31-unit badge.
        pack.image("ingame/button_item_num" + std::to_string(d) + ".png", 12, 18,
                   [d](Canvas& c) { label(c, std::to_string(d), 6, 9, 16, pal::white); });
    }

    pack.image("ingame/undo.png", 44, 44, [](Canvas& c) {
        roundHudButton(c, [&](float x, float y, float s) { iconCurvedArrow(c, x, y, s, pal::white, false); });
    });
    pack.image("ingame/redo.png", 44, 44, [](Canvas& c) {
        roundHudButton(c, [&](float x, float y, float s) { iconCurvedArrow(c, x, y, s, pal::white, true); });
    });
    pack.image("ingame/pause.png", 44, 44, [](Canvas& c) {
        roundHudButton(c, [&](float x, float y, float s) { iconPause(c, x, y, s, pal::white); });
    });
    pack.image("ingame/time.png", 26, 26, [](Canvas& c) { iconClock(c, 13, 14, 22, pal::navyDeep, pal::cream); });
    // Clock and mode digits share the loop but differ in height and text size, so they are not
    // interchangeable.
    for (int d = 0; d <= 9; ++d) {
        pack.image("ingame/time_num" + std::to_string(d) + ".png", 12, 20,
                   [d](Canvas& c) { label(c, std::to_string(d), 6, 10, 19, pal::cream); });
        pack.image("ingame/mode_num" + std::to_string(d) + ".png", 12, 18,
                   [d](Canvas& c) { label(c, std::to_string(d), 6, 9, 17, pal::cream); });
    }
    // Index 10 follows the digits 0 to 9 and is the clock's colon: two dots on a canvas the size
    // of a clock digit.
    pack.image("ingame/time_num10.png", 12, 20, [](Canvas& c) {
        c.fillCircle(6, 6.5f, 1.9f, pal::cream);
        c.fillCircle(6, 14, 1.9f, pal::cream);
    });
    pack.image("ingame/mode_easy.png", 92, 34, [](Canvas& c) { modeBanner(c, "EASY", pal::mint); });
    pack.image("ingame/mode_normal.png", 92, 34, [](Canvas& c) { modeBanner(c, "NORMAL", pal::sky); });
    pack.image("ingame/mode_hard.png", 92, 34, [](Canvas& c) { modeBanner(c, "HARD", pal::orange); });
    pack.image("ingame/mode_master.png", 92, 34, [](Canvas& c) { modeBanner(c, "MASTER", pal::plum); });
    // Wider than the other modes to fit the longer word; modeBanner takes its width from the
    // canvas.
    pack.image("ingame/mode_challenge.png", 136, 34, [](Canvas& c) { modeBanner(c, "CHALLENGE", pal::coral); });

    // The wrong-board banner: a dark band and the message that fades over it.
    pack.image("error/bar.png", 480, 110, [](Canvas& c) {
        // The band covers 8 to 102, and the two 3-unit coral strips lie just inside its top and
        // bottom edges.
        c.fillRect(0, 8, 480, 94, Paint::vertical(8, rgb(0x1F2850, 0.88f), 102, rgb(0x151C3C, 0.92f)));
        c.fillRect(0, 8, 480, 3, withAlpha(pal::coral, 0.9f));
        c.fillRect(0, 99, 480, 3, withAlpha(pal::coral, 0.9f));
    });
    pack.image("error/error.png", 440, 90, [](Canvas& c) {
        titleText(c, "OOPS! CHECK AGAIN", 220, 38, 40, rgb(0xFFB1A4), pal::coral, rgb(0x5A1E1A), 6);
        label(c, "Some numbers break the rules.", 220, 74, 16, pal::cream, FontId::SansRegular);
    });
}

}  // namespace assetgen

// The stage select: header, tabs, stage tiles along a dotted path, star counters.
#include "Pack.h"
#include "Style.h"

#include <string>

namespace assetgen {

namespace {

// Both states share one geometry and differ only in colours, so swapping the images moves nothing.
// The text is centred on the y that candyButton returns.
void tab(Canvas& c, const std::string& text, bool pressed) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    const float face = candyButton(c, 0, 0, w, h, pressed ? pal::coral : rgb(0xFFFBF3), h / 2 - 2, 5);
    label(c, text, w / 2, face, 19, pressed ? pal::white : pal::navy, FontId::SansBold, 0, pal::navy, w - 24);
}

}  // namespace

// Registers the screen's images by path and size. Where pieces overlap, the order of calls inside
// a painter decides what is on top.
void addSelect(Pack& pack) {
    pack.image("select/top.png", 480, 136, [](Canvas& c) {
        c.shadow(sdfRoundRect(-20, -30, 520, 160, 26), 0, 4, 6, rgb(0x1F2850, 0.25f), {-20, -30, 500, 136});
        // The panel runs past the left, right and top of the image, so just its lower edge shows,
        // with the last few pixels of the corner curves. It ends at y = 130, leaving 6 px for the
        // shadow.
        c.fillRoundRect(-20, -30, 520, 160, 26, Paint::vertical(0, pal::white, 130, rgb(0xFFF4E4)));
        c.fillRect(40, 126, 400, 3, withAlpha(pal::coral, 0.8f));
    });
    pack.image("select/tapbar.png", 480, 76, [](Canvas& c) {
        c.fillRoundRect(4, 6, 472, 64, 32, rgb(0x1F2850, 0.82f));
        // Inset by half its 2 px thickness, so the stroke's outer edge meets the bar's edge.
        c.strokeRoundRect(5, 7, 470, 62, 31, 2, rgb(0xFFFFFF, 0.25f));
    });
    // The stage images come in pairs with the same text: a final 0 is the normal look and a final
    // 1 the pressed one.
    pack.image("select/stage00.png", 148, 54, [](Canvas& c) { tab(c, "1 - 800", false); });
    pack.image("select/stage01.png", 148, 54, [](Canvas& c) { tab(c, "1 - 800", true); });
    pack.image("select/stage10.png", 148, 54, [](Canvas& c) { tab(c, "801 - 1400", false); });
    pack.image("select/stage11.png", 148, 54, [](Canvas& c) { tab(c, "801 - 1400", true); });
    pack.image("select/stage20.png", 148, 54, [](Canvas& c) { tab(c, "1401 - 2000", false); });
    pack.image("select/stage21.png", 148, 54, [](Canvas& c) { tab(c, "1401 - 2000", true); });

    pack.image("select/stage.png", 100, 112, [](Canvas& c) {
        c.shadow(sdfRoundRect(2, 2, 96, 104, 22), 0, 4, 4, rgb(0x8C5A35, 0.25f), {0, 0, 100, 112});
        candyButton(c, 2, 2, 96, 108, rgb(0xFFFBF3), 22, 6);
        // Drawn after the button so the outline lies on its face.
        c.strokeRoundRect(3, 3, 94, 100, 21, 2, rgb(0xE7D3B8));
    });
    pack.image("select/stage_text.png", 72, 20, [](Canvas& c) { label(c, "STAGE", 36, 10, 15, pal::slate); });
    // Two digit sets in different sizes. Each digit is centred in its image, and all images of a
    // set share one size, so they line up side by side.
    for (int d = 0; d <= 9; ++d) {
        pack.image("select/stage_num" + std::to_string(d) + ".png", 22, 30,
                   [d](Canvas& c) { label(c, std::to_string(d), 11, 15, 30, pal::navy); });
        pack.image("select/star_num" + std::to_string(d) + ".png", 12, 18,
                   [d](Canvas& c) { label(c, std::to_string(d), 6, 9, 17, pal::navy); });
    }
    pack.image("select/clear.png", 108, 38, [](Canvas& c) {
        // A ribbon over the tile's upper half.
        c.fillPolygon({0, 8, 12, 8, 12, 34, 0, 34, 6, 21}, pal::coralDeep);
        // Mirrors the left tail by replacing x with 108 - x; the notch at x = 6 becomes 102.
        c.fillPolygon({108, 8, 96, 8, 96, 34, 108, 34, 102, 21}, pal::coralDeep);
        // Spans x = 8 to 100 and overlaps each tail by 4 px, so no gap shows between them.
        c.fillRoundRect(8, 3, 92, 28, 6, Paint::vertical(3, rgb(0xFF937F), 31, pal::coral));
        iconStar(c, 24, 17, 18, pal::gold);
        label(c, "CLEAR", 62, 17.5f, 17, pal::white, FontId::SansBold, 0, pal::navy, 64);
    });
    pack.image("select/line_h.png", 380, 14, [](Canvas& c) {
        // The 18 px step is twice the 9 px dot, so gaps equal dots. This places 21 dots, from x =
        // 7 to 367.
        for (float x = 7; x < 380; x += 18) c.fillCircle(x, 7, 4.5f, rgb(0xE6A67C));
    });
    pack.image("select/line_v.png", 14, 100, [](Canvas& c) {
        // Uses the same step, radius and colour as the horizontal line so that the two match.
        for (float y = 7; y < 100; y += 18) c.fillCircle(7, y, 4.5f, rgb(0xE6A67C));
    });
    pack.image("select/star.png", 30, 30, [](Canvas& c) { iconStar(c, 15, 15.5f, 27, pal::gold, pal::navy); });
    // The star and word share the pill's middle, y = 18, and sit at its left; the rest of the pill
    // stays blank.
    pack.image("select/star_total.png", 150, 36, [](Canvas& c) {
        c.fillRoundRect(1, 2, 148, 32, 16, rgb(0xF4E6D0));
        c.strokeRoundRect(2, 3, 146, 30, 15, 2, rgb(0xE2CBA8));
        iconStar(c, 14, 18, 16, pal::gold, pal::navy);
        label(c, "TOTAL", 43, 18.5f, 11, pal::slate);
    });
}

}  // namespace assetgen

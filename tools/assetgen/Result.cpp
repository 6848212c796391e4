// The result overlay: titles, stars, times, records, unlock banners and buttons.
#include "Pack.h"
#include "Style.h"

#include <functional>
#include <string>

namespace assetgen {

namespace {

// The glow and sparkles go down first so the lettering covers them. Sparkle positions are measured
// from the canvas edges and follow its size.
void bigTitle(Canvas& c, const std::string& text, Color top, Color bottom, bool sparkles) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    if (sparkles) {
        // On a 380 x 130 canvas this is a 300 x 80 pill, as radius 40 is half its height. The
        // feather of 22 makes it a glow: full strength 22 px inside the edge, half on it, gone 22
        // px outside.
        c.fill(sdfRoundRect(40, 30, w - 80, h - 50, 40), rgb(0xFFE7A0, 0.28f), 22, {0, 0, w, h});
        sparkle(c, 30, 30, 24, rgb(0xFFF1B8));
        sparkle(c, w - 34, 40, 30, rgb(0xFFF1B8));
        sparkle(c, w - 70, h - 18, 18, rgb(0xFFFFFF, 0.9f));
        sparkle(c, 60, h - 22, 16, rgb(0xFFFFFF, 0.9f));
    }
    titleText(c, text, w / 2, h / 2 + 4, 84, top, bottom, pal::navyDeep, 10, FontId::SansBold, w - 40);
}

// candyButton returns the y that both icon and text are centred on, so it must run first. The icon
// is a callback given x, y and size, and it is called before this returns, so it may capture
// locals by reference.
void resultButton(Canvas& c, Color base, const std::string& text,
                  const std::function<void(float, float, float)>& icon) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    const float face = candyButton(c, 0, 0, w, h, base, 20, 6);
    icon(28, face, 30);
    // Centres the text in the space right of the icon's centre, nudged by 2: on a 132 px button
    // that is 28 + 52 + 2 = 82.
    label(c, text, 28 + (w - 28) / 2 + 2, face, 20, pal::white, FontId::SansBold, 2.5f, darken(base, 0.45f), w - 56);
}

// place must be 1 to 3, as it indexes the colour table. Coordinates are fixed for a 42 x 32 image,
// with the disc centred on x = 21.
void medal(Canvas& c, int place) {
    const Color colors[] = {rgb(0xFFC24B), rgb(0xC7CFDD), rgb(0xD99A66)};
    const Color col = colors[place - 1];
    c.fillPolygon({10, 0, 18, 0, 22, 12, 14, 12}, pal::coral);
    c.fillPolygon({32, 0, 24, 0, 20, 12, 28, 12}, pal::sky);
    // Drawn over the ribbon ends to hide them. The darker disc is 2 px larger than the one on top,
    // which leaves a rim.
    c.fillCircle(21, 19, 12.5f, darken(col, 0.3f));
    c.fillCircle(21, 19, 10.5f, Paint::vertical(9, lighten(col, 0.3f), 29, col));
    label(c, std::to_string(place), 21, 19.5f, 14, pal::navyDeep);
}

// The body stops 6 px above the bottom to leave room for the shadow. For h = 66 it spans y = 4 to
// 60, so its middle is 32, which is the (h - 2) / 2 used for the disc and the text.
void unlockBanner(Canvas& c, const std::string& text, Color base) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // Radius is half the body height, giving round ends. The colour is black at 40 percent.
    c.shadow(sdfRoundRect(4, 4, w - 8, h - 10, (h - 10) / 2), 0, 3, 4, rgb(0, 0.4f), {0, 0, w, h});
    c.fillRoundRect(4, 4, w - 8, h - 10, (h - 10) / 2, Paint::vertical(4, lighten(base, 0.2f), h - 6, base));
    c.strokeRoundRect(6, 6, w - 12, h - 14, (h - 14) / 2, 2.5f, rgb(0xFFFFFF, 0.85f));
    c.fillCircle(38, (h - 2) / 2, 20, pal::white);
    iconLock(c, 38, (h - 2) / 2 + 2, 28, base, pal::navy);
    label(c, text, 38 + (w - 38) / 2, (h - 2) / 2, 24, pal::white, FontId::SansBold, 3, darken(base, 0.45f), w - 100);
}

}  // namespace

// Registers each image of the overlay by path and pixel size with a function that paints it.
// Coordinates inside each function are in that image's own pixels, so changing a size means moving
// its contents too.
void addResult(Pack& pack) {
    pack.image("result/clear.png", 380, 130,
               [](Canvas& c) { bigTitle(c, "CLEAR!", rgb(0xFFE58A), rgb(0xFFA93A), true); });
    pack.image("result/win.png", 380, 130,
               [](Canvas& c) { bigTitle(c, "YOU WIN!", rgb(0xFFE58A), rgb(0xFFA93A), true); });
    pack.image("result/draw.png", 380, 130, [](Canvas& c) { bigTitle(c, "DRAW", rgb(0xCFE3FF), pal::sky, false); });
    pack.image("result/lose.png", 380, 130,
               [](Canvas& c) { bigTitle(c, "YOU LOSE", rgb(0xE3E6EE), rgb(0x9AA3BC), false); });
    pack.image("result/star.png", 72, 72, [](Canvas& c) {
        // The glow fades out 36 px from its centre, 26 plus the feather of 10, which just reaches
        // the sides of the 72 px image.
        c.fill(sdfCircle(36, 37, 26), rgb(0xFFE7A0, 0.45f), 10, {0, 0, 72, 72});
        iconStar(c, 36, 38, 62, pal::gold, pal::navyDeep);
    });
    pack.image("result/x.png", 28, 28, [](Canvas& c) {
        c.line(8, 8, 20, 20, 5, pal::white);
        c.line(8, 20, 20, 8, 5, pal::white);
    });
    for (int d = 0; d <= 9; ++d) {
        // d is captured by value, so each painter keeps its own digit whatever the loop does next.
        pack.image("result/star_num" + std::to_string(d) + ".png", 48, 64, [d](Canvas& c) {
            titleText(c, std::to_string(d), 24, 32, 60, rgb(0xFFF0B0), pal::gold, pal::navyDeep, 6);
        });
        pack.image("result/time_num" + std::to_string(d) + ".png", 30, 44, [d](Canvas& c) {
            TextStyle st;
            st.size = 42;
            st.fill = pal::white;
            st.outline = 4;
            st.outlineColor = pal::navyDeep;
            Fonts::forThisThread().drawCentered(c, std::to_string(d), 15, 22, st, 30);
        });
    }
    // Has the same 30 x 44 size as the time digits. Each dot is a dark disc with a smaller white
    // one on top, leaving a 1.8 px outline.
    pack.image("result/time_colon.png", 30, 44, [](Canvas& c) {
        for (float y : {15.0f, 30.0f}) {
            c.fillCircle(15, y, 5, pal::navyDeep);
            c.fillCircle(15, y, 3.2f, pal::white);
        }
    });
    // Left of the clear time's first digit, which starts 15 units left of x = 128.
    pack.image("result/best.png", 90, 50, [](Canvas& c) {
        // Twelve tips alternate with shallow notches, radius 29 against 21, making a burst that
        // shows above and below the pill drawn over it.
        c.fillPolygon(starPoints(45, 25, 29, 21, 12), pal::coralDeep);
        c.fillRoundRect(5, 11, 80, 29, 14.5f, Paint::vertical(11, rgb(0xFF937F), 40, pal::coral));
        // The 2 px stroke is centred 1.5 px inside the pill's edge, so it stays within the fill.
        c.strokeRoundRect(6.5f, 12.5f, 77, 26, 13, 2, pal::white);
        label(c, "BEST!", 45, 26, 19, pal::white, FontId::SansBold, 2, pal::coralDeep);
    });
    // The range must match the three colours in medal.
    for (int p = 1; p <= 3; ++p)
        pack.image("result/record" + std::to_string(p) + ".png", 42, 32, [p](Canvas& c) { medal(c, p); });
    pack.image("result/text_reward.png", 240, 44,
               [](Canvas& c) { titleText(c, "REWARD", 120, 22, 34, rgb(0xFFF0B0), pal::gold, pal::navyDeep, 5); });
    pack.image("result/unlock_hard.png", 400, 66, [](Canvas& c) { unlockBanner(c, "HARD UNLOCKED!", pal::orange); });
    pack.image("result/unlock_master.png", 400, 66, [](Canvas& c) { unlockBanner(c, "MASTER UNLOCKED!", pal::plum); });
    pack.image("result/button_menu.png", 132, 64, [](Canvas& c) {
        resultButton(c, pal::navy, "MENU", [&](float x, float y, float s) { iconHome(c, x, y, s, pal::white); });
    });
    pack.image("result/button_retry.png", 132, 64, [](Canvas& c) {
        resultButton(c, pal::sky, "RETRY", [&](float x, float y, float s) { iconRetry(c, x, y, s, pal::white); });
    });
    pack.image("result/button_next.png", 132, 64, [](Canvas& c) {
        resultButton(c, pal::coral, "NEXT", [&](float x, float y, float s) { iconPlay(c, x, y, s, pal::white); });
    });
}

}  // namespace assetgen

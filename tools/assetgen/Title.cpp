// The main menu: background, titles, mode buttons, locks, bottom bar, slide menu,
// and the splash logo.
#include "Pack.h"
#include "Style.h"

#include <functional>
#include <string>

namespace assetgen {

namespace {

// The application icon's sizes; the install puts each in the desktop's icon theme.
constexpr int kIconSizes[] = {32, 48, 64, 128, 256};

using IconFn = std::function<void(Canvas&, float, float, float)>;

// Paints in fixed 480 x 800 coordinates, so the size registered in addTitle has to stay the same.
// Later shapes lie over earlier ones: gradient, grid, dots, then bubbles.
void titleBackground(Canvas& c) {
    c.fillRect(0, 0, 480, 800, Paint::vertical(0, rgb(0xFFE9D2), 800, rgb(0xFFF6EA)));
    // A large, faint sudoku grid leaning behind everything.
    const Color faint = rgb(0xF2C9A4, 0.35f);
    // Ten lines each way make a 9 x 9 grid; i = 0, 3, 6 and 9 are thick, marking the 3 x 3 boxes.
    for (int i = 0; i <= 9; ++i) {
        const float t = i % 3 == 0 ? 4.0f : 1.5f;
        // The upright lines start at x = -60 to 534 and lean 120 to the right on their way down,
        // while the cross lines climb 60 from left to right. Both sets run past the canvas edges
        // so that no line end shows at the sides.
        const float p = -60 + static_cast<float>(i) * 66;
        c.line(p, 150, p + 120, 760, t, faint);
        c.line(-80, 150 + static_cast<float>(i) * 68, 600, 90 + static_cast<float>(i) * 68, t, faint);
    }
    dotPattern(c, 30, 1.6f, rgb(0xE9BF98, 0.35f));
    // Soft bubbles.
    c.fill(sdfCircle(420, 120, 120), rgb(0xFFFFFF, 0.25f), 40, {260, -40, 560, 280});
    // The last four numbers bound the area to paint and must enclose the circle with room for its
    // soft edge: its right side is at 40 + 90 = 130, the bound at 160.
    c.fill(sdfCircle(40, 520, 90), rgb(0xFFFFFF, 0.22f), 30, {-100, 400, 160, 640});
    c.fill(sdfCircle(450, 640, 70), rgb(0xFFB59A, 0.18f), 25, {350, 540, 560, 740});
}

// The 3 x 3 board emblem with 1, 5 and 9 on its diagonal, gs pixels square at
// (gx, gy): drawn small above the title and large as the application icon.
void boardEmblem(Canvas& c, float gx, float gy, float gs) {
    // All measures below are given for a 46 pixel emblem and multiplied by k, so borders, lines
    // and digits keep their proportions at icon size. At 256 pixels the icon passes gs = 225.28,
    // which makes k about 4.9.
    const float k = gs / 46;  // the title's emblem is 46 pixels across
    card(c, gx, gy, gs, gs, 9 * k, pal::white, pal::navy, 3 * k);
    // Leaves 4 * k on each side for the border. With gs = 46 a cell is 38 / 3, about 12.67.
    const float cell = (gs - 8 * k) / 3;
    // Only the two inner lines are drawn, as the card supplies the outer edge. Each is moved back
    // by 0.75 * k, half its thickness, to sit centred on the cell boundary.
    for (int i = 1; i < 3; ++i) {
        c.fillRect(gx + 4 * k + cell * static_cast<float>(i) - 0.75f * k, gy + 5 * k, 1.5f * k, gs - 10 * k, pal::grey);
        c.fillRect(gx + 5 * k, gy + 4 * k + cell * static_cast<float>(i) - 0.75f * k, gs - 10 * k, 1.5f * k, pal::grey);
    }
    const char* digits[3] = {"1", "5", "9"};
    const Color colors[3] = {pal::coral, pal::navy, pal::mint};
    // The same offset is used for x and y, which puts the digits on the diagonal. With gs = 46
    // they land at 10.33, 23 and 35.67, the middle one exactly at the emblem's centre.
    for (int i = 0; i < 3; ++i)
        label(c, digits[i], gx + 4 * k + cell * (static_cast<float>(i) + 0.5f),
              gy + 4 * k + cell * (static_cast<float>(i) + 0.5f), 11 * k, colors[i]);
}

// Horizontal positions follow the canvas width, but vertical ones are fixed for a height of 190:
// the emblem ends at 48, the title is centred at 98, and the ribbon runs from 150 to 184 with its
// tails down to 188.
void titleLogo(Canvas& c, const std::string& title, const std::string& ribbon, FontId font, float size) {
    const float w = static_cast<float>(c.width());
    // A small board emblem above the title.
    const float gs = 46;
    boardEmblem(c, w / 2 - gs / 2, 2, gs);
    titleText(c, title, w / 2, 98, size, rgb(0xFF9A7E), pal::coralDeep, pal::navyDeep, 9, font, w - 20);
    // Ribbon under the title.
    const float rw = 250, rh = 34, ry = 150;
    // The left tail, with a notch cut into its outer edge. For a width of 380 it spans x = 47 to
    // 69 with the notch at 57. It is drawn before the band, which starts at 65 and hides the inner
    // 4 pixels.
    c.fillPolygon({w / 2 - rw / 2 - 18, ry + 4, w / 2 - rw / 2 + 4, ry + 4, w / 2 - rw / 2 + 4, ry + rh + 4,
                   w / 2 - rw / 2 - 18, ry + rh + 4, w / 2 - rw / 2 - 8, ry + rh / 2 + 4},
                  pal::navyDeep);
    // The right tail mirrors the left one about w / 2, so the two lists of points have to be
    // changed together.
    c.fillPolygon({w / 2 + rw / 2 + 18, ry + 4, w / 2 + rw / 2 - 4, ry + 4, w / 2 + rw / 2 - 4, ry + rh + 4,
                   w / 2 + rw / 2 + 18, ry + rh + 4, w / 2 + rw / 2 + 8, ry + rh / 2 + 4},
                  pal::navyDeep);
    c.fillRoundRect(w / 2 - rw / 2, ry, rw, rh, 6, Paint::vertical(ry, rgb(0x44558F), ry + rh, pal::navy));
    label(c, ribbon, w / 2, ry + rh / 2, 18, pal::cream, font == FontId::SansBold ? FontId::SansBold : font, 0,
          pal::navy, rw - 20);
}

// The value candyButton returns is the height at which the disc, icon and text are centred, so
// they follow the button's face and not the full canvas height.
void menuButton(Canvas& c, Color base, const std::string& text, const IconFn& icon) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    const float face = candyButton(c, 0, 0, w, h, base, 22, 7);
    c.fillCircle(38, face, 24, rgb(0xFFFFFF, 0.28f));
    c.fillCircle(38, face, 20, pal::white);
    icon(c, 38, face, 29);
    // The text is centred between x = 66, just right of the disc, and w - 10. For a width of 210
    // that is x = 133 with a limit of 130 pixels, so the text stays within 68 to 198.
    label(c, text, 66 + (w - 66 - 10) / 2, face + 1, 24, pal::white, FontId::SansBold, 3, darken(base, 0.45f),
          w - 66 - 14);
}

// Positions are fixed for a 190 x 70 canvas: the pill covers x = 126 to 188 and y = 1 to 29, and
// the rest stays unpainted so that the button below shows through.
void lockBadge(Canvas& c, int stars) {
    // Sits at the top-right corner of its mode button.
    const float x = 126, y = 1, w = 62, h = 28;
    c.shadow(sdfRoundRect(x, y, w, h, h / 2), 0, 2, 2, pal::shadow, {x, y, x + w, y + h});
    c.fillRoundRect(x, y, w, h, h / 2, pal::navyDeep);
    // The border is inset by 1 and its radius reduced by the same 1, from 14 to 13, so it follows
    // the curve of the pill.
    c.strokeRoundRect(x + 1, y + 1, w - 2, h - 2, h / 2 - 1, 2, pal::gold);
    iconLock(c, x + 15, y + h / 2, 20, pal::gold, pal::cream);
    iconStar(c, x + 32, y + h / 2, 14, pal::gold);
    label(c, std::to_string(stars), x + 49, y + h / 2 + 0.5f, 14, pal::white);
}

// An empty text gives a button with a larger icon alone in the middle, as the menu button uses it.
void bottomButton(Canvas& c, const std::string& text, const IconFn& icon) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    const float face = candyButton(c, 0, 0, w, h, rgb(0x46578F), 14, 4);
    if (text.empty()) {
        icon(c, w / 2, face, 30);
        return;
    }
    icon(c, 24, face, 26);
    // For a width of 100 the text is centred at x = 64 with a limit of 52, so it spans at most 38
    // to 90 and clears the icon, which is 26 wide around x = 24.
    label(c, text, 24 + (w - 24) / 2 + 2, face, 14, pal::white, FontId::SansBold, 0, pal::navy, w - 48);
}

// Reverses the colours of menuButton: the face is light, the disc carries the accent colour, and
// the icon is expected to contrast with that disc.
void slideEntry(Canvas& c, const std::string& text, Color accent, const IconFn& icon) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    const float face = candyButton(c, 0, 0, w, h, rgb(0xFFFBF3), 16, 5);
    c.fillCircle(34, face, 22, accent);
    icon(c, 34, face, 28);
    // For a width of 230 the text is centred at x = 138 with a limit of 150, so it starts no
    // further left than 63, while the disc ends at 56.
    label(c, text, 34 + (w - 34) / 2 + 6, face, 19, pal::navy, FontId::SansBold, 0, pal::navy, w - 80);
}

}  // namespace

// Each call pairs a path and pixel size with a drawing callback. The callbacks capture by value,
// so they do not depend on this function's local variables still existing when they run. The
// drawing helpers assume the sizes given here.
void addTitle(Pack& pack) {
    pack.image("title/bg.png", 480, 800, titleBackground);
    pack.image("title/title.png", 380, 190,
               [](Canvas& c) { titleLogo(c, "SUDOKU", "NUMBER PUZZLE", FontId::SansBold, 92); });
    pack.image("title/title_k.png", 380, 190,
               [](Canvas& c) { titleLogo(c, "스도쿠", "숫자 퍼즐", FontId::KoreanBold, 88); });
    // JapaneseBold is named on purpose: with SansBold, the fallback in Fonts would take these
    // characters from the Korean face.
    pack.image("title/title_j.png", 380, 190,
               [](Canvas& c) { titleLogo(c, "ナンプレ", "数字パズル", FontId::JapaneseBold, 84); });

    const Color white = pal::white;
    // Makes an icon callback that draws n stars in a row centred on x. The inner lambda copies n
    // and color because it outlives this call.
    auto stars = [](int n, Color color) {
        return [n, color](Canvas& c, float x, float y, float s) {
            // With s = 29 the stars are 10.44 apart. Three stars sit at -10.44, 0 and 10.44, the
            // middle one raised by 3.48; two sit at -5.22 and 5.22. A single star is drawn larger,
            // 23.2 instead of 14.5.
            const float step = s * 0.36f;
            for (int i = 0; i < n; ++i)
                iconStar(c, x + (static_cast<float>(i) - static_cast<float>(n - 1) / 2) * step,
                         y + (n == 3 && i == 1 ? -s * 0.12f : 0), n == 1 ? s * 0.8f : s * 0.5f, color);
        };
    };
    pack.image("title/menu_easy.png", 210, 84,
               [=](Canvas& c) { menuButton(c, pal::mint, "EASY", stars(1, pal::mint)); });
    pack.image("title/menu_normal.png", 210, 84,
               [=](Canvas& c) { menuButton(c, pal::sky, "NORMAL", stars(2, pal::sky)); });
    pack.image("title/menu_hard.png", 210, 84,
               [=](Canvas& c) { menuButton(c, pal::orange, "HARD", stars(3, pal::orange)); });
    // From here on the modes have a symbol of their own instead of a star count. The inner
    // lambda's canvas is called cc to keep it apart from the outer c.
    pack.image("title/menu_master.png", 210, 84, [](Canvas& c) {
        menuButton(c, pal::plum, "MASTER",
                   [](Canvas& cc, float x, float y, float s) { iconTrophy(cc, x, y, s, pal::plum); });
    });
    pack.image("title/menu_challenge.png", 210, 84, [](Canvas& c) {
        menuButton(c, pal::coral, "CHALLENGE", [](Canvas& cc, float x, float y, float s) {
            iconClock(cc, x, y, s * 0.9f, pal::white, pal::coral);
        });
    });
    pack.image("title/menu_multi.png", 210, 84, [](Canvas& c) {
        menuButton(c, pal::navy, "VS MATCH",
                   [](Canvas& cc, float x, float y, float s) { iconBolt(cc, x, y, s, pal::gold); });
    });
    // This colour and the one for RANKING are repeated in the slide menu entries, so change both
    // places to keep them matching.
    pack.image("title/menu_achive.png", 210, 84, [](Canvas& c) {
        menuButton(c, rgb(0xE9A93A), "TROPHIES",
                   [](Canvas& cc, float x, float y, float s) { iconTrophy(cc, x, y, s, rgb(0xE9A93A)); });
    });
    pack.image("title/menu_leader.png", 210, 84, [](Canvas& c) {
        menuButton(c, rgb(0x2FA7A0), "RANKING",
                   [](Canvas& cc, float x, float y, float s) { iconChart(cc, x, y, s, rgb(0x2FA7A0)); });
    });
    // The star count is painted into the picture, so a different count needs a picture of its own.
    pack.image("title/lock_10.png", 190, 70, [](Canvas& c) { lockBadge(c, 10); });
    pack.image("title/lock_30.png", 190, 70, [](Canvas& c) { lockBadge(c, 30); });

    // A 42 pixel button inset by 1 in a 44 pixel picture; radius 21 is half its width, and 1 + 21
    // = 22 is the centre used for the icon.
    pack.image("title/back.png", 44, 44, [=](Canvas& c) {
        const float face = candyButton(c, 1, 1, 42, 42, pal::navy, 21, 4);
        iconArrowLeft(c, 22, face, 26, white);
    });
    pack.image("title/pause.png", 44, 44, [](Canvas& c) {
        const float face = candyButton(c, 1, 1, 42, 42, pal::navy, 21, 4);
        iconGear(c, 22, face, 30, pal::white, pal::navy);
    });
    pack.image("title/bar_bottom.png", 480, 80, [](Canvas& c) {
        // The shape reaches down to y = 100, below the 80 pixel picture, so the lower rounded
        // corners are cut off and only the upper ones show. The gradient still ends at 80, the
        // visible edge.
        c.fillRoundRect(0, 4, 480, 96, 22, Paint::vertical(4, rgb(0x34457A), 80, pal::navyDeep));
        c.fillRect(20, 5, 440, 2, rgb(0xFFFFFF, 0.18f));
    });
    pack.image("etc/more_480x800.png", 100, 52, [](Canvas& c) {
        bottomButton(c, "MORE", [](Canvas& cc, float x, float y, float s) { iconGrid(cc, x, y, s * 0.8f, pal::gold); });
    });
    pack.image("title/bottom_share.png", 100, 52, [](Canvas& c) {
        bottomButton(c, "SHARE",
                     [](Canvas& cc, float x, float y, float s) { iconShare(cc, x, y, s * 0.85f, pal::mint); });
    });
    pack.image("title/bottom_face.png", 100, 52, [](Canvas& c) {
        bottomButton(c, "LIKE",
                     [](Canvas& cc, float x, float y, float s) { iconThumb(cc, x, y, s * 0.85f, pal::sky); });
    });
    pack.image("etc/youtube_480x800.png", 100, 52, [](Canvas& c) {
        bottomButton(c, "VIDEO", [](Canvas& cc, float x, float y, float s) {
            iconVideo(cc, x, y, s * 0.9f, pal::coral, pal::white);
        });
    });
    pack.image("title/bottom_control.png", 60, 52, [](Canvas& c) {
        bottomButton(c, "", [](Canvas& cc, float x, float y, float s) { iconMenu(cc, x, y, s * 0.9f, pal::white); });
    });

    // Slide menu: a panel entering from the right, six entries on it.
    pack.image("title/slide.png", 260, 640, [](Canvas& c) {
        // The panel runs from x = 8 to 308 on a 260 pixel picture, which cuts off its right
        // corners and leaves that edge straight. The 8 pixels on the left are room for the shadow,
        // which is shifted 3 to the left.
        c.shadow(sdfRoundRect(8, 0, 300, 640, 26), -3, 0, 8, rgb(0x101633, 0.4f), {0, 0, 260, 640});
        c.fillRoundRect(8, 0, 300, 640, 26, Paint::vertical(0, rgb(0x3A4B82), 640, pal::navyDeep));
        c.fillRoundRect(8, 0, 300, 74, 26, rgb(0xFFFFFF, 0.08f));
        // The visible part of the panel runs from 8 to 260, so its middle is 134; the underline
        // from 84 to 184 is centred there too.
        label(c, "MENU", 134, 40, 28, pal::cream, FontId::SansBold, 0, pal::navy);
        c.fillRoundRect(84, 62, 100, 4, 2, pal::coral);
    });
    pack.image("title/slide_multi.png", 230, 72, [](Canvas& c) {
        slideEntry(c, "VS MATCH", pal::navy,
                   [](Canvas& cc, float x, float y, float s) { iconBolt(cc, x, y, s, pal::gold); });
    });
    pack.image("title/slide_achieve.png", 230, 72, [](Canvas& c) {
        slideEntry(c, "ACHIEVEMENTS", rgb(0xE9A93A),
                   [](Canvas& cc, float x, float y, float s) { iconTrophy(cc, x, y, s, pal::white); });
    });
    pack.image("title/slide_leader.png", 230, 72, [](Canvas& c) {
        slideEntry(c, "RANKING", rgb(0x2FA7A0),
                   [](Canvas& cc, float x, float y, float s) { iconChart(cc, x, y, s, pal::white); });
    });
    pack.image("title/slide_friends.png", 230, 72, [](Canvas& c) {
        slideEntry(c, "FRIENDS", pal::sky,
                   [](Canvas& cc, float x, float y, float s) { iconPeople(cc, x, y, s, pal::white); });
    });
    pack.image("title/slide_invitations.png", 230, 72, [](Canvas& c) {
        slideEntry(c, "INVITATIONS", pal::coral,
                   [](Canvas& cc, float x, float y, float s) { iconEnvelope(cc, x, y, s, pal::white, pal::coral); });
    });
    // SIGN IN and SIGN OUT share one icon function, and its last argument selects the variant.
    pack.image("title/slide_signin.png", 230, 72, [](Canvas& c) {
        slideEntry(c, "SIGN IN", pal::mint,
                   [](Canvas& cc, float x, float y, float s) { iconSignIn(cc, x, y, s, pal::white, true); });
    });
    pack.image("title/slide_signout.png", 230, 72, [](Canvas& c) {
        slideEntry(c, "SIGN OUT", pal::slate,
                   [](Canvas& cc, float x, float y, float s) { iconSignIn(cc, x, y, s, pal::white, false); });
    });
}

void addEtc(Pack& pack) {
    // The application icon at the sizes desktops look for, the emblem filling
    // the square but for room for its shadow.
    for (const int size : kIconSizes) {
        // size is captured by value because each pass of the loop has its own variable, which is
        // gone once the pass ends.
        pack.image("etc/icon_" + std::to_string(size) + ".png", size, size, [size](Canvas& c) {
            const float s = static_cast<float>(size);
            // Leaves 6 % free on the left and right and 4 % above, but 8 % below, where the shadow
            // falls. The 256 pixel icon gets 15.36, 10.24 and 20.48.
            boardEmblem(c, s * 0.06f, s * 0.04f, s * 0.88f);
        });
    }
    // The maker's logo, shown centred on the white splash.
    pack.image("etc/CI_velmora.png", 320, 160, [](Canvas& c) {
        // The square covers y = 36 to 124, centred in the 160 pixel height; the shapes inside it
        // are placed relative to ix, iy and is.
        const float ix = 24, iy = 36, is = 88;
        c.shadow(sdfRoundRect(ix, iy, is, is, 24), 0, 4, 6, rgb(0x1F2850, 0.25f), {ix, iy, ix + is, iy + is});
        c.fillRoundRect(ix, iy, is, is, 24, Paint::vertical(iy, rgb(0xFF9A7E), iy + is, pal::coralDeep));
        // A V through (46, 62), (68, 102) and (90, 62), bounded by the square.
        c.fill(sdfPolyline({ix + 22, iy + 26, ix + is / 2, iy + is - 22, ix + is - 22, iy + 26}, 13), pal::white, 0.5f,
               {ix, iy, ix + is, iy + is});
        // Drawn after the V, because the dot at (92, 56) overlaps the end of its right arm.
        c.fillCircle(ix + is - 20, iy + 20, 7, pal::gold);
        TextStyle st;
        st.size = 46;
        st.fill = pal::navy;
        st.tracking = 1;
        // draw() does not shrink text to fit. The text starts at x = 126, 14 pixels right of the
        // square, which leaves 194 pixels before the edge of the picture.
        Fonts::forThisThread().draw(c, "velmora", 126, 92, st, Align::Left);
        TextStyle sub;
        sub.font = FontId::SansBold;
        sub.size = 15;
        sub.fill = pal::coral;
        // Wide tracking stretches the short second line: five letters have four gaps, which adds
        // 24 pixels.
        sub.tracking = 6;
        Fonts::forThisThread().draw(c, "GAMES", 129, 118, sub, Align::Left);
    });
    // The sprite the versus intro opens with.
    pack.image("start/start.png", 360, 90, [](Canvas& c) {
        // Margins of 20 on both sides centre the pill in the 360 pixel width, and radius 31 is
        // half its height, so the ends are full half circles.
        c.fillRoundRect(20, 14, 320, 62, 31, rgb(0x1F2850, 0.75f));
        titleText(c, "GET READY!", 180, 44, 46, rgb(0xFFE08A), pal::gold, pal::navyDeep, 7);
    });
}

}  // namespace assetgen

// Popups: the stretchable window, their buttons, the loading spinner, and the
// hint items shown in the gift, offer and shop popups.
#include "Pack.h"
#include "Style.h"

#include <cmath>
#include <functional>
#include <string>

namespace assetgen {

namespace {

using Icon = std::function<void(Canvas&, float, float, float)>;

// A wide popup button: icon on the left, label in the rest.
void wideButton(Canvas& c, Color base, const std::string& text, const Icon& icon, Color textColor = pal::white) {
    // The size is read from the canvas, so the layout follows whatever dimensions the job was
    // registered with.
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // The returned height is used as the centre line for both the icon and the label, which keeps
    // them level on the button's face.
    const float face = candyButton(c, 0, 0, w, h, base, 22, 6);
    // An empty std::function tests false, so a button without an icon skips the disc and its label
    // area starts at 14 instead of 60.
    if (icon) {
        c.fillCircle(36, face, 21, rgb(0xFFFFFF, 0.25f));
        icon(c, 36, face, 30);
    }
    // The label is centred in the space right of the icon. For a 260-wide button with an icon:
    // left is 60, the centre is 60 + (260 - 60 - 14) / 2 = 153, and the last argument is 260 - 60
    // - 20 = 180.
    const float left = icon ? 60.0f : 14.0f;
    label(c, text, left + (w - left - 14) / 2, face, 23, textColor, FontId::SansBold, 2.5f, darken(base, 0.45f),
          w - left - 20);
}

void smallButton(Canvas& c, Color base, const std::string& text) { textButton(c, base, text, 20, 20); }

// The letter size follows the canvas height: a 50-high picture gets 36 and a 70-high one 50.4.
void headline(Canvas& c, const std::string& text) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    titleText(c, text, w / 2, h / 2, h * 0.72f, rgb(0xFF9A7E), pal::coralDeep, pal::navyDeep, 5, FontId::SansBold,
              w - 10);
}

// The count picks the look as well as the text. Above 5 the card gets a gold border and three
// bulbs, while 5 itself still takes the sky border and a single bulb.
void hintPack(Canvas& c, int count) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    candyButton(c, 0, 0, w, h, rgb(0xFFFBF3), 22, 6);
    // The border stops short of the button's lower edge: 1.5 + (h - 9) plus half the stroke, 1.5,
    // ends at h - 6, matching the 6 passed to candyButton.
    c.strokeRoundRect(1.5f, 1.5f, w - 3, h - 9, 20.5f, 3, count > 5 ? pal::gold : pal::sky);
    const float cy = 48;
    c.fill(sdfCircle(w / 2, cy, 40), rgb(0xFFE7A0, 0.6f), 12, {0, 0, w, h});
    // The two side bulbs go first so that the larger middle one overlaps them. Their centres are
    // 52 apart.
    if (count > 5) {
        iconBulb(c, w / 2 - 26, cy + 4, 44, rgb(0xFFF3B0), pal::slate);
        iconBulb(c, w / 2 + 26, cy + 4, 44, rgb(0xFFF3B0), pal::slate);
        iconBulb(c, w / 2, cy - 2, 54, rgb(0xFFF3B0), pal::slate);
    } else {
        iconBulb(c, w / 2, cy, 62, rgb(0xFFF3B0), pal::slate);
    }
    // Sits at 96, above the price strip that begins at 114. On a 180-high card the strip covers
    // 114 to 160, so a price written 45 above the bottom edge lands at 135, close to the strip's
    // middle at 137.
    label(c, std::to_string(count) + " HINTS", w / 2, 96, 24, pal::navy);
    // Strip for the price the game writes on it.
    c.fillRoundRect(10, 114, w - 20, 46, 14, Paint::vertical(114, rgb(0xFF937F), 160, pal::coralDeep));
}

}  // namespace

void addPopup(Pack& pack) {
    // Drawn for nine-slice stretching: corners and border stay inside the outer thirds.
    pack.image("popup/window.png", 96, 96, [](Canvas& c) {
        // The radii shrink with the inset, 26, then 21 at 5 and 18 at 8, so the corners stay
        // concentric. All of them end 26 from the edge, inside the 32-pixel third of a 96-pixel
        // picture; a larger radius than 32 would be distorted by stretching.
        c.fillRoundRect(0, 0, 96, 96, 26, pal::navy);
        c.fillRoundRect(5, 5, 86, 86, 21, Paint::vertical(5, pal::paper, 91, pal::cream));
        c.strokeRoundRect(8, 8, 80, 80, 18, 1.5f, rgb(0xEAD9BF));
    });
    pack.image("popup/close.png", 48, 48, [](Canvas& c) {
        // The shadow must come first, since the discs are painted over it. The white disc of 21
        // under the coral one of 17.5 leaves a 3.5 rim.
        c.shadow(sdfCircle(24, 24, 20), 0, 2, 2, pal::shadow, {0, 0, 48, 48});
        c.fillCircle(24, 23, 21, pal::white);
        c.fillCircle(24, 23, 17.5f, Paint::vertical(6, rgb(0xFF937F), 40, pal::coralDeep));
        iconClose(c, 24, 23, 24, pal::white);
    });
    pack.image("popup/ok.png", 150, 60, [](Canvas& c) { smallButton(c, pal::mint, "OK"); });
    pack.image("popup/yes.png", 150, 60, [](Canvas& c) { smallButton(c, pal::mint, "YES"); });
    pack.image("popup/no.png", 150, 60, [](Canvas& c) { smallButton(c, pal::slate, "NO"); });
    pack.image("popup/s_yes.png", 130, 56, [](Canvas& c) { smallButton(c, pal::mint, "YES"); });
    pack.image("popup/s_no.png", 130, 56, [](Canvas& c) { smallButton(c, pal::slate, "NO"); });
    pack.image("popup/more.png", 130, 56, [](Canvas& c) { smallButton(c, pal::sky, "MORE"); });

    pack.image("popup/sound_on.png", 260, 68, [](Canvas& c) {
        // The lambda adapts iconSpeaker, which takes a colour and a flag as well, to the
        // four-argument Icon type. wideButton supplies the position and a size of 30.
        wideButton(c, pal::mint, "SOUND ON",
                   [](Canvas& cc, float x, float y, float s) { iconSpeaker(cc, x, y, s, pal::white, true); });
    });
    pack.image("popup/sound_off.png", 260, 68, [](Canvas& c) {
        wideButton(c, pal::slate, "SOUND OFF",
                   [](Canvas& cc, float x, float y, float s) { iconSpeaker(cc, x, y, s, pal::white, false); });
    });
    pack.image("popup/menu.png", 260, 68, [](Canvas& c) {
        wideButton(c, pal::navy, "MAIN MENU",
                   [](Canvas& cc, float x, float y, float s) { iconHome(cc, x, y, s, pal::white); });
    });
    pack.image("popup/retry.png", 260, 68, [](Canvas& c) {
        wideButton(c, pal::sky, "RESTART",
                   [](Canvas& cc, float x, float y, float s) { iconRetry(cc, x, y, s, pal::white); });
    });
    pack.image("popup/continue.png", 260, 68, [](Canvas& c) {
        wideButton(c, pal::coral, "CONTINUE",
                   [](Canvas& cc, float x, float y, float s) { iconPlay(cc, x, y, s, pal::white); });
    });
    pack.image("popup/review.png", 260, 68, [](Canvas& c) {
        // The star is drawn a little smaller than the other icons here: 30 * 0.95 = 28.5.
        wideButton(c, pal::gold, "RATE US",
                   [](Canvas& cc, float x, float y, float s) { iconStar(cc, x, y, s * 0.95f, pal::white); });
    });
    pack.image("popup/facebook.png", 260, 68, [](Canvas& c) {
        wideButton(c, rgb(0x4A74C9), "LIKE US",
                   [](Canvas& cc, float x, float y, float s) { iconThumb(cc, x, y, s * 0.9f, pal::white); });
    });
    // The device identifier is written by the game on the strip at the bottom.
    pack.image("popup/button_reward.png", 260, 76, [](Canvas& c) {
        // The returned face centre is not used. The icon and label sit at fixed heights of 28 and
        // 27, above the middle, because the strip takes 55 to 74.
        candyButton(c, 0, 0, 260, 76, pal::plum, 22, 4);
        c.fillCircle(34, 28, 18, rgb(0xFFFFFF, 0.25f));
        iconStar(c, 34, 28, 26, pal::gold);
        label(c, "GET REWARD", 146, 27, 23, pal::white, FontId::SansBold, 2.5f, darken(pal::plum, 0.45f), 180);
        c.fillRoundRect(24, 55, 212, 19, 9.5f, rgb(0x1F2850, 0.55f));
        // The label is centred on the strip, 55 + 19 / 2 = 64.5, and kept at its left end so the
        // identifier has room beside it.
        label(c, "ID", 44, 64.5f, 11, rgb(0xE2E2AC));
    });
    pack.image("popup/reward.png", 300, 70, [](Canvas& c) { headline(c, "REWARD!"); });
    pack.image("popup/reward_item.png", 130, 110, [](Canvas& c) {
        c.fill(sdfCircle(65, 56, 44), rgb(0xFFE7A0, 0.7f), 14, {0, 0, 130, 110});
        iconBulb(c, 65, 58, 78, rgb(0xFFF3B0), pal::slate);
        sparkle(c, 20, 24, 18, pal::gold);
        sparkle(c, 110, 30, 22, pal::gold);
        sparkle(c, 104, 92, 14, pal::coral);
    });
    pack.image("popup/loading00.png", 120, 120, [](Canvas& c) {
        // A faint full ring, drawn first as the track under the coloured arc.
        c.strokeCircle(60, 60, 46, 12, rgb(0xFFFFFF, 0.2f));
        const int segments = 40;
        // Builds a 300-degree arc from 40 pieces of 7.5 degrees, because colour and opacity change
        // along it. At i = 0 the piece is fully transparent; at i = 39 it starts at 202.5 degrees
        // with t = 0.975, nearly solid coral. The extra 0.6 degrees makes neighbours overlap and
        // hides the seams.
        for (int i = 0; i < segments; ++i) {
            const float t = static_cast<float>(i) / segments;
            const float a0 = -90 + t * 300, a1 = a0 + 300.0f / segments + 0.6f;
            c.fill(sdfPolyline(arcPoints(60, 60, 46, a0, a1, 3), 12), withAlpha(mix(pal::gold, pal::coral, t), t), 0.5f,
                   {0, 0, 120, 120});
        }
        // Rounds off the solid end of the arc. The angle is -90 + 300 = 210 degrees, about (20.2,
        // 37), and the radius of 6 is half the ring's thickness. A change to the sweep must be
        // repeated here.
        c.fillCircle(60 + 46 * std::cos(210.0f * 3.14159265f / 180), 60 + 46 * std::sin(210.0f * 3.14159265f / 180), 6,
                     pal::coral);
    });
    pack.image("popup/loading01.png", 300, 220, [](Canvas& c) {
        // The disc is at the centre of its canvas, so placing both loading pictures at one point
        // nests it in the ring: radius 30 against an inner ring radius of 46 - 6 = 40.
        c.fillCircle(150, 110, 30, pal::navy);
        iconBolt(c, 150, 110, 40, pal::gold);
        label(c, "FINDING AN OPPONENT...", 150, 200, 20, pal::cream, FontId::SansBold, 3, pal::navyDeep, 290);
    });
}

void addItems(Pack& pack) {
    pack.image("item/item00.png", 96, 96, [](Canvas& c) {
        c.fillCircle(48, 48, 44, rgb(0xFFFFFF, 0.0f));
        // The gradient's centre is 8 above the disc's own, which puts the light part towards the
        // top.
        c.fill(sdfCircle(48, 48, 38), Paint::radial(48, 40, 44, rgb(0xFFF6D0), rgb(0xFFD66B)), 0.5f, {0, 0, 96, 96});
        c.strokeCircle(48, 48, 38, 4, pal::navy);
        iconBulb(c, 48, 50, 60, rgb(0xFFFBE0), pal::slate);
    });
    pack.image("item/item01.png", 140, 70, [](Canvas& c) {
        sparkle(c, 70, 24, 34, pal::gold);
        sparkle(c, 30, 40, 22, rgb(0xFFE08A));
        sparkle(c, 110, 42, 24, rgb(0xFFE08A));
        sparkle(c, 50, 14, 12, pal::white);
        sparkle(c, 94, 16, 14, pal::white);
        // Painted last, so the soft glow also tints the sparkles it covers. Its centre at 58 is
        // near the lower edge of 70, so the canvas cuts it off below.
        c.fill(sdfCircle(70, 58, 40), rgb(0xFFF0B0, 0.3f), 18, {0, 0, 140, 70});
    });
    pack.image("item/+1.png", 56, 40,
               [](Canvas& c) { titleText(c, "+1", 28, 20, 34, rgb(0xFFF0B0), pal::gold, pal::navyDeep, 5); });
    // The picture reads "+5" although the path says max, so code that picks it by path is showing
    // a gain of five.
    pack.image("item/max.png", 56, 40,
               [](Canvas& c) { titleText(c, "+5", 28, 20, 34, rgb(0xFFF0B0), pal::gold, pal::navyDeep, 5); });
    pack.image("item/text_everyday.png", 320, 50, [](Canvas& c) { headline(c, "DAILY GIFT"); });
    pack.image("item/text_getitem.png", 320, 50, [](Canvas& c) { headline(c, "FREE HINTS"); });
    pack.image("item/text_hintshop.png", 320, 50, [](Canvas& c) { headline(c, "HINT SHOP"); });
    pack.image("item/facebook_like.png", 110, 96, [](Canvas& c) {
        card(c, 8, 4, 94, 86, 22, Paint::vertical(4, rgb(0x6A93E0), 90, rgb(0x3E66BE)), pal::white, 3);
        iconThumb(c, 55, 38, 44, pal::white);
        label(c, "LIKE", 55, 74, 18, pal::white);
    });
    pack.image("item/arrow.png", 50, 40, [](Canvas& c) {
        // Points are x, y pairs: a shaft from 13 to 27 high, then a head that widens to 4 and 36
        // and ends at (46, 20). The shape mirrors about y = 20, the middle of the canvas.
        c.fillPolygon({4, 13, 26, 13, 26, 4, 46, 20, 26, 36, 26, 27, 4, 27}, pal::coral);
    });
    pack.image("item/hint5.png", 168, 180, [](Canvas& c) { hintPack(c, 5); });
    pack.image("item/hint70.png", 168, 180, [](Canvas& c) { hintPack(c, 70); });
}

}  // namespace assetgen

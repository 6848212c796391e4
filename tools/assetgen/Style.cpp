/*
 * Draws the pack's buttons, cards, text and icons straight onto a Canvas. Compound shapes are
 * built as distance functions and then filled; simpler parts use the Canvas's own rectangles,
 * circles, lines and polygons. Later fills cover earlier ones, so the order of calls inside a
 * function is part of the picture. Icon measurements are fractions of the size s around a centre,
 * with y growing downwards. Text goes through a Fonts object fetched for the current thread.
 */
#include "Style.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {
constexpr float kPi = 3.14159265358979f;
float rad(float deg) { return deg * kPi / 180.0f; }

// Fills one shape of an icon of size s centred on (cx, cy); icons stay within s of their centre.
void fillIcon(Canvas& c, float cx, float cy, float s, const Sdf& shape, const Paint& paint) {
    // The box is given as two corners and reaches s to each side, twice the nominal size, so
    // strokes and rounded ends that pass s / 2 still fit.
    c.fill(shape, paint, 0.5f, {cx - s, cy - s, cx + s, cy + s});
}
}  // namespace

// Paints lip, face, gloss and rim in that order. A negative lip picks 8% of the height, at least
// 3: a height of 100 gives 8, while 30 rounds to 2 and becomes 3. A lip of 0 is kept as given.
float candyButton(Canvas& c, float x, float y, float w, float h, Color base, float radius, float lip) {
    if (lip < 0) lip = std::max(3.0f, std::round(h * 0.08f));
    const float faceH = h - lip;
    // Lip (the button's side) and a soft contact shadow.
    c.fillRoundRect(x, y + lip, w, faceH, radius, darken(base, 0.28f));
    // Face: lit from the top.
    c.fillRoundRect(x, y, w, faceH, radius, Paint::vertical(y, lighten(base, 0.18f), y + faceH, base));
    // Gloss on the upper half.
    const float inset = std::max(2.0f, radius * 0.35f);
    // The gloss corners use the button's radius less the inset, so the two curves run parallel: a
    // radius of 20 gives an inset of 7 and corners of 13. The lower bound of 1 keeps the corner
    // radius positive on small radii.
    c.fill(sdfRoundRect(x + inset, y + 2, w - 2 * inset, faceH * 0.42f, std::max(1.0f, radius - inset)),
           Paint::vertical(y + 2, rgb(0xFFFFFF, 0.32f), y + faceH * 0.45f, rgb(0xFFFFFF, 0.04f)), 0.5f,
           {x, y, x + w, y + faceH});
    // Thin inner rim light.
    c.fill(sdfOutline(sdfRoundRect(x + 0.75f, y + 0.75f, w - 1.5f, faceH - 1.5f, radius - 0.75f), 1.0f),
           rgb(0xFFFFFF, 0.25f), 0.5f, {x, y, x + w, y + faceH});
    // The centre of the face, not of the whole button, so a label placed here sits clear of the
    // lip. A height of 60 with a lip of 6 gives y + 27.
    return y + faceH / 2;
}

void textButton(Canvas& c, Color base, const std::string& text, float radius, float margin) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    const float face = candyButton(c, 0, 0, w, h, base, radius, 6);
    // margin is the total for both sides: a canvas 200 wide with a margin of 30 leaves 170 for the
    // word.
    label(c, text, w / 2, face, 24, pal::white, FontId::SansBold, 2.5f, darken(base, 0.45f), w - margin);
}

void card(Canvas& c, float x, float y, float w, float h, float radius, Paint fill, Color border, float bw,
          bool dropShadow) {
    if (dropShadow) c.shadow(sdfRoundRect(x, y, w, h, radius), 0, 3, 4, pal::shadow, {x, y, x + w, y + h});
    c.fillRoundRect(x, y, w, h, radius, fill);
    // The path is moved in by half the stroke width to keep the border's outer edge on the card's
    // edge. With bw 4 and radius 12 it is inset by 2 and has radius 10.
    if (bw > 0) c.strokeRoundRect(x + bw / 2, y + bw / 2, w - bw, h - bw, radius - bw / 2, bw, border);
}

void label(Canvas& c, const std::string& text, float cx, float cy, float size, Color color, FontId font, float outline,
           Color outlineColor, float maxWidth) {
    TextStyle st;
    st.font = font;
    st.size = size;
    st.fill = color;
    st.outline = outline;
    st.outlineColor = outlineColor;
    Fonts::forThisThread().drawCentered(c, text, cx, cy, st, maxWidth);
}

void titleText(Canvas& c, const std::string& text, float cx, float cy, float size, Color top, Color bottom,
               Color outlineColor, float outline, FontId font, float maxWidth) {
    Fonts& fonts = Fonts::forThisThread();
    TextStyle st;
    st.font = font;
    st.size = size;
    st.outline = outline;
    // The fit comes before st is copied, so the shadow and the face share one size and stay
    // aligned.
    const TextMetrics m = fonts.fitToWidth(text, st, maxWidth);
    // Puts the middle of the ascent-to-descent box on cy. With ascent 30 and descent 10 the
    // baseline is cy + 10 and the text spans cy - 20 to cy + 20.
    const float baseline = cy + (m.ascent - m.descent) / 2;
    // Dropped shadow, then the outline, then the gradient face.
    TextStyle sh = st;
    sh.fill = withAlpha(darken(outlineColor, 0.3f), 0.55f);
    sh.outlineColor = sh.fill.c0;
    fonts.draw(c, text, cx, baseline + std::max(2.0f, st.size * 0.07f), sh, Align::Center);
    TextStyle face = st;
    face.fill = Paint::vertical(baseline - m.ascent, top, baseline, bottom);
    face.outlineColor = outlineColor;
    fonts.draw(c, text, cx, baseline, face, Align::Center);
}

// The value is the distance to the nearest segment less half the thickness, negative inside the
// stroke, which rounds ends and joints. The points are copied into the returned function, so
// callers may pass a temporary list. The last point is not joined to the first.
Sdf sdfPolyline(const std::vector<float>& xy, float thickness) {
    return [pts = xy, r = thickness / 2](float px, float py) {
        float best = 1e9f;
        // Adding to i avoids subtracting from an unsigned size, which would wrap on a short list.
        // Six values give two segments; fewer than four give none, and the shape is empty.
        for (size_t i = 0; i + 3 < pts.size(); i += 2)
            best = std::min(best, segmentDistance(px, py, pts[i], pts[i + 1], pts[i + 2], pts[i + 3]));
        return best - r;
    };
}

// Returns steps + 1 points as x, y pairs, both ends included. Angle 0 points right and rising
// angles turn clockwise on screen, so 270 or -90 is the top. toDeg may be below fromDeg for a
// counterclockwise sweep. steps must not be 0, as it is a divisor.
std::vector<float> arcPoints(float cx, float cy, float r, float fromDeg, float toDeg, int steps) {
    std::vector<float> pts;
    for (int i = 0; i <= steps; ++i) {
        const float a = rad(fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(steps));
        pts.push_back(cx + r * std::cos(a));
        pts.push_back(cy + r * std::sin(a));
    }
    return pts;
}

void iconStar(Canvas& c, float cx, float cy, float s, Color color, Color outline) {
    const auto pts = starPoints(cx, cy, s / 2, s * 0.23f);
    // An outline with alpha 0, the default, is skipped. Otherwise it goes down first and the star
    // laid over it leaves the rim showing.
    if (outline.a > 0) c.fill(sdfPolygon(pts), outline, 0.5f + s * 0.05f, {cx - s, cy - s, cx + s, cy + s});
    // Slightly rounded points: shrink then grow.
    const auto inner = starPoints(cx, cy, s / 2 - s * 0.04f, s * 0.23f - s * 0.02f);
    // For s = 100 the inner star has radii 46 and 21, and growing it by 4 brings the tips back to
    // about 50.
    fillIcon(c, cx, cy, s, sdfGrow(sdfPolygon(inner), s * 0.04f),
             Paint::vertical(cy - s / 2, lighten(color, 0.25f), cy + s / 2, color));
}

void iconGear(Canvas& c, float cx, float cy, float s, Color color, Color hole) {
    const float r = s * 0.34f;
    // The teeth are merged into one shape with the disc, so a translucent colour does not darken
    // where they overlap. Each starts at 0.8 r, inside the disc, to leave no gap.
    Sdf gear = sdfCircle(cx, cy, r);
    for (int i = 0; i < 8; ++i) {
        const float a = rad(static_cast<float>(i) * 45.0f);
        const float tx = cx + std::cos(a) * r * 1.12f, ty = cy + std::sin(a) * r * 1.12f;
        gear = sdfUnion(gear, sdfCapsule(cx + std::cos(a) * r * 0.8f, cy + std::sin(a) * r * 0.8f, tx, ty, s * 0.09f));
    }
    fillIcon(c, cx, cy, s, gear, color);
    // The hole is painted, not cut: a transparent hole colour shows the gear, not the background.
    c.fillCircle(cx, cy, s * 0.14f, hole);
}

void iconArrowLeft(Canvas& c, float cx, float cy, float s, Color color) {
    const float t = s * 0.16f;
    fillIcon(c, cx, cy, s,
             sdfPolyline({cx + s * 0.05f, cy - s * 0.32f, cx - s * 0.28f, cy, cx + s * 0.05f, cy + s * 0.32f}, t),
             color);
    c.line(cx - s * 0.26f, cy, cx + s * 0.34f, cy, t, color);
}

void iconCurvedArrow(Canvas& c, float cx, float cy, float s, Color color, bool clockwise) {
    const float r = s * 0.28f, t = s * 0.14f;
    const float dir = clockwise ? 1.0f : -1.0f;
    // Arc over the top from one side, arrow head at the end.
    const float a0 = clockwise ? 160.0f : 20.0f, a1 = clockwise ? 380.0f : -200.0f;
    // The arc stops 40 degrees short of a1 to leave room for the head. Clockwise it runs from 160
    // to 340, counterclockwise from 20 to -160; both pass over the top.
    auto pts = arcPoints(cx, cy + s * 0.04f, r, a0, a1 - dir * 40.0f, 28);
    fillIcon(c, cx, cy, s, sdfPolyline(pts, t), color);
    const float ex = pts[pts.size() - 2], ey = pts[pts.size() - 1];
    const float ang = rad(a1 - dir * 40.0f);
    // dir flips the tangent so that the head points the way the arc was drawn.
    const float tx = -std::sin(ang) * dir, ty = std::cos(ang) * dir;  // tangent
    const float nx = std::cos(ang), ny = std::sin(ang);
    const float hs = s * 0.2f;
    c.fillPolygon({ex + tx * hs * 1.1f, ey + ty * hs * 1.1f, ex + nx * hs, ey + ny * hs, ex - nx * hs, ey - ny * hs},
                  color);
}

void iconPause(Canvas& c, float cx, float cy, float s, Color color) {
    const float w = s * 0.18f, h = s * 0.56f;
    c.fillRoundRect(cx - s * 0.2f - w / 2, cy - h / 2, w, h, w * 0.35f, color);
    c.fillRoundRect(cx + s * 0.2f - w / 2, cy - h / 2, w, h, w * 0.35f, color);
}

void iconPlay(Canvas& c, float cx, float cy, float s, Color color) {
    const float k = s * 0.06f;
    fillIcon(
        c, cx, cy, s,
        sdfGrow(sdfPolygon({cx - s * 0.22f, cy - s * 0.28f, cx + s * 0.3f, cy, cx - s * 0.22f, cy + s * 0.28f}), k),
        color);
}

void iconHome(Canvas& c, float cx, float cy, float s, Color color) {
    const float t = s * 0.12f;
    fillIcon(c, cx, cy, s,
             sdfPolyline({cx - s * 0.38f, cy - s * 0.02f, cx, cy - s * 0.36f, cx + s * 0.38f, cy - s * 0.02f}, t),
             color);
    // The door runs to 0.4 s below the centre, past the wall's bottom at 0.34 s, so the cut is
    // open at the foot and shows what is behind the icon.
    fillIcon(c, cx, cy, s,
             sdfSubtract(sdfRoundRect(cx - s * 0.26f, cy - s * 0.1f, s * 0.52f, s * 0.44f, s * 0.05f),
                         sdfRoundRect(cx - s * 0.08f, cy + s * 0.1f, s * 0.16f, s * 0.3f, s * 0.03f)),
             color);
}

void iconRetry(Canvas& c, float cx, float cy, float s, Color color) {
    const float r = s * 0.3f, t = s * 0.13f;
    // The arc covers 290 degrees clockwise from the upper right, leaving a gap of 70 at the top.
    // The head sits at its start, so the icon reads as turning counterclockwise.
    auto pts = arcPoints(cx, cy, r, -60, 230, 32);
    fillIcon(c, cx, cy, s, sdfPolyline(pts, t), color);
    const float ang = rad(-60);
    const float ex = cx + r * std::cos(ang), ey = cy + r * std::sin(ang);
    const float hs = s * 0.2f;
    // Head pointing along the tangent at the start of the arc (against the sweep).
    const float tx = std::sin(ang), ty = -std::cos(ang);
    const float nx = std::cos(ang), ny = std::sin(ang);
    c.fillPolygon({ex + tx * hs * 1.1f, ey + ty * hs * 1.1f, ex + nx * hs, ey + ny * hs, ex - nx * hs, ey - ny * hs},
                  color);
}

void iconSpeaker(Canvas& c, float cx, float cy, float s, Color color, bool on) {
    const float x0 = cx - s * 0.34f;
    c.fillRoundRect(x0, cy - s * 0.12f, s * 0.16f, s * 0.24f, s * 0.03f, color);
    c.fillPolygon({x0 + s * 0.12f, cy - s * 0.12f, x0 + s * 0.36f, cy - s * 0.32f, x0 + s * 0.36f, cy + s * 0.32f,
                   x0 + s * 0.12f, cy + s * 0.12f},
                  color);
    const float t = s * 0.08f;
    if (on) {
        // Both waves are centred on cx + 0.02 s, where the cone's wide edge lies, and spread 45
        // degrees above and below.
        fillIcon(c, cx, cy, s, sdfPolyline(arcPoints(cx + s * 0.02f, cy, s * 0.16f, -45, 45, 12), t), color);
        fillIcon(c, cx, cy, s, sdfPolyline(arcPoints(cx + s * 0.02f, cy, s * 0.3f, -45, 45, 16), t), color);
    } else {
        c.line(cx + s * 0.12f, cy - s * 0.14f, cx + s * 0.38f, cy + s * 0.14f, t * 1.2f, color);
        c.line(cx + s * 0.12f, cy + s * 0.14f, cx + s * 0.38f, cy - s * 0.14f, t * 1.2f, color);
    }
}

void iconClose(Canvas& c, float cx, float cy, float s, Color color) {
    const float k = s * 0.26f, t = s * 0.16f;
    c.line(cx - k, cy - k, cx + k, cy + k, t, color);
    c.line(cx - k, cy + k, cx + k, cy - k, t, color);
}

void iconPencil(Canvas& c, float cx, float cy, float s, Color body, Color tip) {
    // A pencil at 45 degrees, tip at the bottom left.
    const float d = s * 0.5f;
    const float ax = cx - d * 0.75f, ay = cy + d * 0.75f;  // tip
    const float bx = cx + d * 0.62f, by = cy - d * 0.62f;  // end
    // A unit vector from tip to end; n is the same vector turned a quarter. The parts below are
    // placed along u and across n. s must not be 0, or this divides 0 by 0.
    const float ux = (bx - ax) / std::hypot(bx - ax, by - ay), uy = (by - ay) / std::hypot(bx - ax, by - ay);
    const float nx = -uy, ny = ux;
    const float w = s * 0.13f, tipLen = s * 0.26f;
    const float tx = ax + ux * tipLen, ty = ay + uy * tipLen;
    c.fillPolygon(
        {tx + nx * w, ty + ny * w, bx + nx * w, by + ny * w, bx - nx * w, by - ny * w, tx - nx * w, ty - ny * w}, body);
    c.fillPolygon({ax, ay, tx + nx * w, ty + ny * w, tx - nx * w, ty - ny * w}, rgb(0xF6D7A7));
    // Length and width are both scaled by 0.4, so the sides of the coloured point lie along those
    // of the wood.
    c.fillPolygon({ax, ay, ax + ux * tipLen * 0.4f + nx * w * 0.4f, ay + uy * tipLen * 0.4f + ny * w * 0.4f,
                   ax + ux * tipLen * 0.4f - nx * w * 0.4f, ay + uy * tipLen * 0.4f - ny * w * 0.4f},
                  tip);
    const float ex = bx - ux * s * 0.1f, ey = by - uy * s * 0.1f;
    c.fillPolygon(
        {ex + nx * w, ey + ny * w, bx + nx * w, by + ny * w, bx - nx * w, by - ny * w, ex - nx * w, ey - ny * w},
        pal::coral);
}

void iconEraser(Canvas& c, float cx, float cy, float s, Color body, Color band) {
    // A tilted block eraser.
    const float ang = rad(-35);
    const float ux = std::cos(ang), uy = std::sin(ang), nx = -uy, ny = ux;
    const float hl = s * 0.4f, hw = s * 0.2f;
    // Gives the corners of a slab between two distances along the eraser's axis, measured from the
    // centre and listed around its edge.
    auto quad = [&](float from, float to) {
        return std::vector<float>{cx + ux * from - nx * hw, cy + uy * from - ny * hw, cx + ux * to - nx * hw,
                                  cy + uy * to - ny * hw,   cx + ux * to + nx * hw,   cy + uy * to + ny * hw,
                                  cx + ux * from + nx * hw, cy + uy * from + ny * hw};
    };
    fillIcon(c, cx, cy, s, sdfGrow(sdfPolygon(quad(-hl, hl)), s * 0.04f), body);
    // Unlike the body, the band is not grown, so 0.04 s of body shows past each of its ends.
    fillIcon(c, cx, cy, s, sdfPolygon(quad(-hl * 0.15f, hl * 0.25f)), band);
    c.line(cx - s * 0.42f, cy + s * 0.36f, cx + s * 0.05f, cy + s * 0.36f, s * 0.05f, withAlpha(band, 0.7f));
}

void iconBulb(Canvas& c, float cx, float cy, float s, Color glass, Color base) {
    const float r = s * 0.3f, gy = cy - s * 0.1f;
    // Glass and neck form one shape, so the gradient runs through both without a seam. Its centre
    // is up and to the left, as if lit from there.
    fillIcon(
        c, cx, cy, s,
        sdfUnion(sdfCircle(cx, gy, r), sdfPolygon({cx - r * 0.62f, gy + r * 0.6f, cx + r * 0.62f, gy + r * 0.6f,
                                                   cx + r * 0.45f, gy + r * 1.25f, cx - r * 0.45f, gy + r * 1.25f})),
        Paint::radial(cx - r * 0.3f, gy - r * 0.35f, r * 1.6f, lighten(glass, 0.55f), glass));
    c.fillRoundRect(cx - r * 0.5f, gy + r * 1.22f, r, r * 0.24f, r * 0.1f, base);
    c.fillRoundRect(cx - r * 0.42f, gy + r * 1.5f, r * 0.84f, r * 0.22f, r * 0.1f, darken(base, 0.15f));
    c.fillRoundRect(cx - r * 0.25f, gy + r * 1.75f, r * 0.5f, r * 0.18f, r * 0.09f, darken(base, 0.3f));
    // Filament and a highlight.
    fillIcon(c, cx, cy, s,
             sdfPolyline(arcPoints(cx, gy + r * 0.2f, r * 0.24f, 10, 170, 12), std::max(1.0f, s * 0.035f)),
             darken(glass, 0.35f));
    // The wires run from the ends of the filament arc down to the base. The 1 pixel minimum keeps
    // them visible in small icons: at s = 20, s * 0.03 would be 0.6.
    c.line(cx - r * 0.24f, gy + r * 0.27f, cx - r * 0.3f, gy + r * 1.2f, std::max(1.0f, s * 0.03f),
           darken(glass, 0.3f));
    c.line(cx + r * 0.24f, gy + r * 0.27f, cx + r * 0.3f, gy + r * 1.2f, std::max(1.0f, s * 0.03f),
           darken(glass, 0.3f));
    fillIcon(c, cx, cy, s, sdfPolyline(arcPoints(cx, gy, r * 0.7f, 200, 250, 8), std::max(1.5f, s * 0.05f)),
             rgb(0xFFFFFF, 0.85f));
}

void iconClock(Canvas& c, float cx, float cy, float s, Color face, Color hands) {
    c.fillCircle(cx, cy, s * 0.46f, hands);
    c.fillCircle(cx, cy, s * 0.36f, face);
    c.line(cx, cy, cx, cy - s * 0.24f, s * 0.09f, hands);
    c.line(cx, cy, cx + s * 0.17f, cy + s * 0.05f, s * 0.09f, hands);
    // This part reaches 0.62 s above the centre, past s / 2, so the icon needs more headroom than
    // its size suggests.
    c.fillRoundRect(cx - s * 0.12f, cy - s * 0.62f, s * 0.24f, s * 0.12f, s * 0.04f, hands);
}

void iconTrophy(Canvas& c, float cx, float cy, float s, Color color) {
    const float t = s * 0.08f;
    fillIcon(c, cx, cy, s, sdfPolyline(arcPoints(cx - s * 0.26f, cy - s * 0.14f, s * 0.12f, 90, 270, 12), t), color);
    fillIcon(c, cx, cy, s, sdfPolyline(arcPoints(cx + s * 0.26f, cy - s * 0.14f, s * 0.12f, -90, 90, 12), t), color);
    // A rectangle far wider than the circle cuts it flat at cy - 0.3 s, leaving a bowl down to cy
    // + 0.02 s. The rim bar covers the cut.
    fillIcon(c, cx, cy, s,
             sdfUnion(sdfRoundRect(cx - s * 0.24f, cy - s * 0.34f, s * 0.48f, s * 0.12f, s * 0.03f),
                      sdfIntersect(sdfCircle(cx, cy - s * 0.22f, s * 0.24f),
                                   sdfRoundRect(cx - s, cy - s * 0.3f, 2 * s, s, 0))),
             color);
    c.fillRect(cx - s * 0.05f, cy, s * 0.1f, s * 0.18f, color);
    c.fillRoundRect(cx - s * 0.2f, cy + s * 0.16f, s * 0.4f, s * 0.14f, s * 0.04f, color);
}

void iconChart(Canvas& c, float cx, float cy, float s, Color color) {
    const float w = s * 0.2f;
    // All three bars end at cy + 0.32 s, so moving a bar's top needs the opposite change in its
    // height.
    c.fillRoundRect(cx - s * 0.36f, cy - s * 0.02f, w, s * 0.34f, s * 0.04f, color);
    c.fillRoundRect(cx - w / 2, cy - s * 0.34f, w, s * 0.66f, s * 0.04f, color);
    c.fillRoundRect(cx + s * 0.16f, cy - s * 0.16f, w, s * 0.48f, s * 0.04f, color);
}

void iconPeople(Canvas& c, float cx, float cy, float s, Color color) {
    c.fillCircle(cx - s * 0.16f, cy - s * 0.14f, s * 0.14f, color);
    // The rectangle keeps what lies above cy + 0.3 s, which turns the circle into shoulders with a
    // flat base.
    fillIcon(c, cx, cy, s,
             sdfIntersect(sdfCircle(cx - s * 0.16f, cy + s * 0.3f, s * 0.26f),
                          sdfRoundRect(cx - s, cy - s, 2 * s, s * 1.3f, 0)),
             color);
    // Scales the colour's own alpha, so the second figure stays fainter even when the colour is
    // already translucent.
    const Color back = withAlpha(color, color.a * 0.75f);
    c.fillCircle(cx + s * 0.2f, cy - s * 0.1f, s * 0.11f, back);
    fillIcon(c, cx, cy, s,
             sdfIntersect(sdfCircle(cx + s * 0.22f, cy + s * 0.28f, s * 0.2f),
                          sdfRoundRect(cx - s, cy - s, 2 * s, s * 1.3f, 0)),
             back);
}

void iconEnvelope(Canvas& c, float cx, float cy, float s, Color color, Color lines) {
    c.fillRoundRect(cx - s * 0.38f, cy - s * 0.26f, s * 0.76f, s * 0.52f, s * 0.06f, color);
    fillIcon(c, cx, cy, s,
             sdfPolyline({cx - s * 0.34f, cy - s * 0.2f, cx, cy + s * 0.06f, cx + s * 0.34f, cy - s * 0.2f}, s * 0.06f),
             lines);
}

void iconShare(Canvas& c, float cx, float cy, float s, Color color) {
    const float r = s * 0.12f;
    // dx and dy are the third dot's position, not offsets.
    const float ax = cx + s * 0.24f, ay = cy - s * 0.26f, bx = cx - s * 0.24f, by = cy, dx = cx + s * 0.24f,
                dy = cy + s * 0.26f;
    c.line(ax, ay, bx, by, s * 0.07f, color);
    c.line(dx, dy, bx, by, s * 0.07f, color);
    c.fillCircle(ax, ay, r, color);
    c.fillCircle(bx, by, r, color);
    c.fillCircle(dx, dy, r, color);
}

void iconThumb(Canvas& c, float cx, float cy, float s, Color color) {
    c.fillRoundRect(cx - s * 0.4f, cy - s * 0.06f, s * 0.16f, s * 0.42f, s * 0.04f, color);
    fillIcon(c, cx, cy, s,
             sdfUnion(sdfRoundRect(cx - s * 0.2f, cy - s * 0.08f, s * 0.56f, s * 0.44f, s * 0.1f),
                      sdfCapsule(cx - s * 0.12f, cy - s * 0.04f, cx + s * 0.02f, cy - s * 0.36f, s * 0.09f)),
             color);
}

void iconMenu(Canvas& c, float cx, float cy, float s, Color color) {
    const float t = s * 0.12f;
    for (int i = -1; i <= 1; ++i)
        c.line(cx - s * 0.3f, cy + static_cast<float>(i) * s * 0.24f, cx + s * 0.3f,
               cy + static_cast<float>(i) * s * 0.24f, t, color);
}

void iconLock(Canvas& c, float cx, float cy, float s, Color body, Color shackle) {
    fillIcon(c, cx, cy, s, sdfPolyline(arcPoints(cx, cy - s * 0.08f, s * 0.2f, 180, 360, 16), s * 0.1f), shackle);
    // The legs carry the arc's ends down to cy + 0.02 s. The body, painted next from cy - 0.02 s,
    // covers their ends.
    c.line(cx - s * 0.2f, cy - s * 0.08f, cx - s * 0.2f, cy + s * 0.02f, s * 0.1f, shackle);
    c.line(cx + s * 0.2f, cy - s * 0.08f, cx + s * 0.2f, cy + s * 0.02f, s * 0.1f, shackle);
    c.fillRoundRect(cx - s * 0.32f, cy - s * 0.02f, s * 0.64f, s * 0.46f, s * 0.1f,
                    Paint::vertical(cy, lighten(body, 0.2f), cy + s * 0.44f, body));
    c.fillCircle(cx, cy + s * 0.17f, s * 0.06f, darken(body, 0.45f));
    c.line(cx, cy + s * 0.17f, cx, cy + s * 0.3f, s * 0.06f, darken(body, 0.45f));
}

void iconCheck(Canvas& c, float cx, float cy, float s, Color color, float thickness) {
    // A positive thickness is used as given, in pixels. Zero or less, such as the default -1,
    // gives 0.16 s, which is 8 for s = 50.
    const float t = thickness > 0 ? thickness : s * 0.16f;
    fillIcon(
        c, cx, cy, s,
        sdfPolyline({cx - s * 0.32f, cy + s * 0.02f, cx - s * 0.1f, cy + s * 0.26f, cx + s * 0.34f, cy - s * 0.26f}, t),
        color);
}

void iconGrid(Canvas& c, float cx, float cy, float s, Color color) {
    const float w = s * 0.3f, g = s * 0.08f;
    for (int i = 0; i < 4; ++i) {
        // i % 2 is the column and i / 2 the row. The block is 2 w + g = 0.68 s across, and the
        // cell for i = 3 starts 0.04 s right of the centre.
        const float x = cx - w - g / 2 + static_cast<float>(i % 2) * (w + g);
        const float y = cy - w - g / 2 + static_cast<float>(i / 2) * (w + g);
        c.fillRoundRect(x, y, w, w, w * 0.28f, color);
    }
}

void iconVideo(Canvas& c, float cx, float cy, float s, Color color, Color play) {
    c.fillRoundRect(cx - s * 0.42f, cy - s * 0.3f, s * 0.84f, s * 0.6f, s * 0.16f, color);
    iconPlay(c, cx + s * 0.02f, cy, s * 0.56f, play);
}

void iconSignIn(Canvas& c, float cx, float cy, float s, Color color, bool in) {
    const float t = s * 0.1f;
    fillIcon(c, cx, cy, s,
             sdfPolyline({cx + s * 0.02f, cy - s * 0.34f, cx + s * 0.34f, cy - s * 0.34f, cx + s * 0.34f,
                          cy + s * 0.34f, cx + s * 0.02f, cy + s * 0.34f},
                         t),
             color);
    // Both directions use the same two points, swapped, and dir turns the head so that its point
    // lies at to. The bracket stays on the right: in points towards it, out points away.
    const float from = in ? cx - s * 0.38f : cx + s * 0.14f, to = in ? cx + s * 0.14f : cx - s * 0.38f;
    c.line(from, cy, to, cy, t, color);
    const float dir = in ? 1.0f : -1.0f;
    fillIcon(c, cx, cy, s,
             sdfPolyline({to - dir * s * 0.16f, cy - s * 0.16f, to, cy, to - dir * s * 0.16f, cy + s * 0.16f}, t),
             color);
}

void iconBolt(Canvas& c, float cx, float cy, float s, Color color) {
    c.fillPolygon({cx + s * 0.08f, cy - s * 0.46f, cx - s * 0.26f, cy + s * 0.06f, cx - s * 0.02f, cy + s * 0.06f,
                   cx - s * 0.1f, cy + s * 0.46f, cx + s * 0.26f, cy - s * 0.08f, cx + s * 0.02f, cy - s * 0.08f},
                  color);
}

void iconShield(Canvas& c, float cx, float cy, float s, Color color, Color mark) {
    c.fillPolygon({cx, cy - s * 0.44f, cx + s * 0.36f, cy - s * 0.3f, cx + s * 0.32f, cy + s * 0.08f, cx,
                   cy + s * 0.44f, cx - s * 0.32f, cy + s * 0.08f, cx - s * 0.36f, cy - s * 0.3f},
                  color);
    iconCheck(c, cx, cy, s * 0.5f, mark);
}

void sparkle(Canvas& c, float cx, float cy, float s, Color color) {
    const float k = s * 0.1f;
    // Tips at s / 2 alternate with corners just 0.1 s out along each axis, which pulls the sides
    // inwards.
    c.fillPolygon({cx, cy - s / 2, cx + k, cy - k, cx + s / 2, cy, cx + k, cy + k, cx, cy + s / 2, cx - k, cy + k,
                   cx - s / 2, cy, cx - k, cy - k},
                  color);
}

void dotPattern(Canvas& c, float spacing, float radius, Color color) {
    // One extra row makes up for rounding down and one for the row at 0, so the dots reach the far
    // edge: height 100 with spacing 30 gives 5 rows, at 0 to 120. spacing must be above 0.
    const int rows = static_cast<int>(static_cast<float>(c.height()) / spacing) + 2;
    const int cols = static_cast<int>(static_cast<float>(c.width()) / spacing) + 2;
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < cols; ++k) {
            // Odd rows move half a step to the right, which lines the dots up diagonally.
            const float x = static_cast<float>(k) * spacing + (r % 2 ? spacing / 2 : 0);
            const float y = static_cast<float>(r) * spacing;
            c.fillCircle(x, y, radius, color);
        }
}

}  // namespace assetgen

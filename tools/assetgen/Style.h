// The pack's look: one palette, the button and panel shapes every screen shares,
// and the small line icons drawn on them.
#pragma once

#include "Raster.h"
#include "Text.h"

#include <string>
#include <vector>

namespace assetgen {

namespace pal {
inline const Color navy = rgb(0x2E3A66);
inline const Color navyDeep = rgb(0x1F2850);
inline const Color ink = rgb(0x3B7DDD);  // digits the player enters
inline const Color cream = rgb(0xFFF7EA);
inline const Color paper = rgb(0xFFFDF8);
inline const Color sand = rgb(0xF1E4CE);
inline const Color coral = rgb(0xFF7A66);
inline const Color coralDeep = rgb(0xE4574A);
inline const Color mint = rgb(0x45C29F);
inline const Color sky = rgb(0x5E9BEF);
inline const Color gold = rgb(0xFFC24B);
inline const Color plum = rgb(0x9A6AD6);
inline const Color orange = rgb(0xF59A3E);
inline const Color grey = rgb(0xC9CEDB);
inline const Color slate = rgb(0x8891AD);
inline const Color white = rgb(0xFFFFFF);
inline const Color shadow = rgb(0x101633, 0.35f);
}  // namespace pal

// A raised, rounded "candy" button filling the rectangle: a darker lip under the
// face, a top-lit face and a soft gloss. Returns the face's vertical centre.
float candyButton(Canvas& c, float x, float y, float w, float h, Color base, float radius, float lip = -1);
// A candy button filling the canvas with one white, outlined word on its face,
// shrunk to leave `margin` pixels across.
void textButton(Canvas& c, Color base, const std::string& text, float radius, float margin);
// A flat rounded card with an optional border and a soft drop shadow.
void card(Canvas& c, float x, float y, float w, float h, float radius, Paint fill, Color border, float borderWidth,
          bool dropShadow = true);
// One line of text centred on (cx, cy), shrunk to fit maxWidth.
void label(Canvas& c, const std::string& text, float cx, float cy, float size, Color color,
           FontId font = FontId::SansBold, float outline = 0, Color outlineColor = pal::navyDeep,
           float maxWidth = 1e9f);
// Text with a vertical gradient fill and a thick outline plus a dropped shadow: titles.
void titleText(Canvas& c, const std::string& text, float cx, float cy, float size, Color top, Color bottom,
               Color outlineColor, float outline, FontId font = FontId::SansBold, float maxWidth = 1e9f);

Sdf sdfPolyline(const std::vector<float>& xy, float thickness);
std::vector<float> arcPoints(float cx, float cy, float r, float fromDeg, float toDeg, int steps = 24);

// Icons centred on (cx, cy), about s pixels across.
void iconStar(Canvas& c, float cx, float cy, float s, Color color, Color outline = {0, 0, 0, 0});
void iconGear(Canvas& c, float cx, float cy, float s, Color color, Color hole);
void iconArrowLeft(Canvas& c, float cx, float cy, float s, Color color);
void iconCurvedArrow(Canvas& c, float cx, float cy, float s, Color color, bool clockwise);
void iconPause(Canvas& c, float cx, float cy, float s, Color color);
void iconPlay(Canvas& c, float cx, float cy, float s, Color color);
void iconHome(Canvas& c, float cx, float cy, float s, Color color);
void iconRetry(Canvas& c, float cx, float cy, float s, Color color);
void iconSpeaker(Canvas& c, float cx, float cy, float s, Color color, bool on);
void iconClose(Canvas& c, float cx, float cy, float s, Color color);
void iconPencil(Canvas& c, float cx, float cy, float s, Color body, Color tip);
void iconEraser(Canvas& c, float cx, float cy, float s, Color body, Color band);
void iconBulb(Canvas& c, float cx, float cy, float s, Color glass, Color base);
void iconClock(Canvas& c, float cx, float cy, float s, Color face, Color hands);
void iconTrophy(Canvas& c, float cx, float cy, float s, Color color);
void iconChart(Canvas& c, float cx, float cy, float s, Color color);
void iconPeople(Canvas& c, float cx, float cy, float s, Color color);
void iconEnvelope(Canvas& c, float cx, float cy, float s, Color color, Color lines);
void iconShare(Canvas& c, float cx, float cy, float s, Color color);
void iconThumb(Canvas& c, float cx, float cy, float s, Color color);
void iconMenu(Canvas& c, float cx, float cy, float s, Color color);
void iconLock(Canvas& c, float cx, float cy, float s, Color body, Color shackle);
void iconCheck(Canvas& c, float cx, float cy, float s, Color color, float thickness = -1);
void iconGrid(Canvas& c, float cx, float cy, float s, Color color);
void iconVideo(Canvas& c, float cx, float cy, float s, Color color, Color play);
void iconSignIn(Canvas& c, float cx, float cy, float s, Color color, bool in);
void iconBolt(Canvas& c, float cx, float cy, float s, Color color);
void iconShield(Canvas& c, float cx, float cy, float s, Color color, Color mark);

// Sparkle rays (a 4-point star).
void sparkle(Canvas& c, float cx, float cy, float s, Color color);

// A soft diagonal-dot pattern for backgrounds.
void dotPattern(Canvas& c, float spacing, float radius, Color color);

}  // namespace assetgen

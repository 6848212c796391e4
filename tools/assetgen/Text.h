// Text drawing with FreeType: glyph coverage bitmaps composited onto a Canvas,
// with an optional outline stroke drawn underneath.
#pragma once

#include "Raster.h"

#include <memory>
#include <string>
#include <vector>

namespace assetgen {

// Liberation Sans Regular: drawn with, and also shipped as the game's UI font.
inline constexpr const char* kSansRegularFile = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

enum class FontId {
    SansBold,       // Liberation Sans Bold
    SansRegular,    // Liberation Sans Regular
    KoreanBold,     // Noto Sans CJK KR Bold
    KoreanRegular,  // Noto Sans CJK KR Regular
    JapaneseBold,   // Noto Sans CJK JP Bold
};

enum class Align { Left, Center, Right };

struct TextStyle {
    FontId font = FontId::SansBold;
    float size = 20;  // pixel height of the em square
    Paint fill = rgb(0x000000);
    float outline = 0;  // stroke width in pixels, drawn under the fill
    Color outlineColor = rgb(0xffffff);
    float tracking = 0;  // extra pixels between letters
};

struct TextMetrics {
    float width = 0;
    float ascent = 0;   // above the baseline, of the digits/capitals actually drawn
    float descent = 0;  // below the baseline
};

// One per thread: FreeType faces are not shared between threads.
class Fonts {
public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    TextMetrics measure(const std::string& utf8, const TextStyle& style);
    // Shrinks the style's size and outline in 5 % steps until the line fits maxWidth
    // (6 pixels at the least) and returns its metrics at that size.
    TextMetrics fitToWidth(const std::string& utf8, TextStyle& style, float maxWidth);
    // Draws one line with its baseline at y; x is the left, centre or right edge.
    void draw(Canvas& canvas, const std::string& utf8, float x, float baseline, const TextStyle& style,
              Align align = Align::Center);
    // Draws one line centred on (cx, cy) by its ink box, shrinking the size until
    // it fits maxWidth.
    void drawCentered(Canvas& canvas, const std::string& utf8, float cx, float cy, TextStyle style,
                      float maxWidth = 1e9f);
    // Breaks a paragraph into lines no wider than maxWidth (on spaces; CJK text
    // may break between any two characters).
    std::vector<std::string> wrap(const std::string& utf8, const TextStyle& style, float maxWidth);

    static Fonts& forThisThread();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

std::vector<char32_t> decodeUtf8(const std::string& s);

}  // namespace assetgen

/*
 * Turns UTF-8 strings into antialiased glyph pixels on a Canvas, and measures them the same way.
 * Strings are decoded to code points, each code point is given a face and a pen position by
 * layout(), and measure() and draw() both work from that list, so a measured width matches what is
 * drawn. Fitting, centring and wrapping are built on measure(). The faces are shared by all these
 * calls and hold a current size and one loaded glyph, so the size is set before glyphs are loaded,
 * and each thread needs its own Fonts.
 */
#include "Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace assetgen {

namespace {

constexpr const char* kLiberationBold = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf";
// The .ttc files are collections, so open() needs a family tag to pick a face; this one is opened
// twice, for KR and for JP.
constexpr const char* kNotoCjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
constexpr const char* kNotoCjkRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// Used both to choose a fallback face and to find line breaks in wrap(). The ranges include both
// ends; the syllable U+C2A4, for example, falls in 0xAC00 to 0xD7AF.
bool isCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

}  // namespace

// The lead byte gives the sequence length and the top bits, and each following byte adds six more.
// Bytes EC 8A A4 give 0xC, then 0x30A, then 0xC2A4. Input is expected to be well formed, as
// continuation bytes are not checked.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = 1;
        char32_t cp = c;
        if (c >= 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else if (c >= 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xC0) {
            len = 2;
            cp = c & 0x1F;
        }
        // The bound on s.size() keeps a sequence cut off at the end of the string from being read
        // past it; i then steps beyond the end and the outer loop stops.
        for (int k = 1; k < len && i + static_cast<size_t>(k) < s.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

struct Fonts::Impl {
    FT_Library library = nullptr;
    // Indexed by FontId, so the array length and the constructor must change together with the
    // enum.
    std::array<FT_Face, 5> faces{};
    FT_Stroker stroker = nullptr;

    Impl() {
        if (FT_Init_FreeType(&library)) throw std::runtime_error("FreeType init failed");
        faces[static_cast<size_t>(FontId::SansBold)] = open(kLiberationBold, nullptr);
        faces[static_cast<size_t>(FontId::SansRegular)] = open(kSansRegularFile, nullptr);
        faces[static_cast<size_t>(FontId::KoreanBold)] = open(kNotoCjkBold, "KR");
        faces[static_cast<size_t>(FontId::KoreanRegular)] = open(kNotoCjkRegular, "KR");
        faces[static_cast<size_t>(FontId::JapaneseBold)] = open(kNotoCjkBold, "JP");
        FT_Stroker_New(library, &stroker);
    }

    ~Impl() {
        // The stroker and faces belong to the library, and FT_Done_FreeType releases what is left
        // in it, so they have to go first.
        if (stroker) FT_Stroker_Done(stroker);
        for (FT_Face f : faces)
            if (f) FT_Done_Face(f);
        FT_Done_FreeType(library);
    }

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Opens a face; in a collection, the one whose family name ends with the tag
    // ("Noto Sans CJK KR").
    FT_Face open(const char* path, const char* familyTag) {
        FT_Face face = nullptr;
        if (!familyTag) {
            if (FT_New_Face(library, path, 0, &face)) throw std::runtime_error(std::string("cannot open ") + path);
            return face;
        }
        FT_Face probe = nullptr;
        // Index -1 asks FreeType only about the file, which yields the number of faces to search.
        if (FT_New_Face(library, path, -1, &probe)) throw std::runtime_error(std::string("cannot open ") + path);
        const FT_Long count = probe->num_faces;
        FT_Done_Face(probe);
        const std::string wanted = std::string("Noto Sans CJK ") + familyTag;
        for (FT_Long i = 0; i < count; ++i) {
            if (FT_New_Face(library, path, i, &face)) continue;
            // The whole family name must match, so "Noto Sans Mono CJK KR" is not taken for "Noto
            // Sans CJK KR". Faces that do not match are closed before the next is opened.
            if (face->family_name && wanted == face->family_name) return face;
            FT_Done_Face(face);
        }
        throw std::runtime_error(std::string("no face ") + wanted + " in " + path);
    }

    // Prefers the requested face and falls back to a Korean one of the same weight when the glyph
    // is missing (index 0). Of the isCjk ranges only 0x1100 to 0x11FF lies below 0x2000, so that
    // test matters just for those. Other missing characters stay with the requested face and show
    // its missing-glyph shape.
    FT_Face faceFor(FontId id, char32_t c) {
        FT_Face f = faces[static_cast<size_t>(id)];
        if (FT_Get_Char_Index(f, c) != 0) return f;
        const bool bold = id == FontId::SansBold || id == FontId::KoreanBold || id == FontId::JapaneseBold;
        if (isCjk(c) || c > 0x2000)
            return faces[static_cast<size_t>(bold ? FontId::KoreanBold : FontId::KoreanRegular)];
        return f;
    }

    // A glyph index has meaning only within its own face, so the two are kept together. The face
    // is borrowed from the faces array.
    struct Placed {
        FT_Face face;
        FT_UInt glyph;
        float x;  // pen position relative to the line start
    };

    std::vector<Placed> layout(const std::string& utf8, const TextStyle& style, float& width) {
        std::vector<Placed> out;
        float pen = 0;
        FT_Face prevFace = nullptr;
        FT_UInt prev = 0;
        const auto chars = decodeUtf8(utf8);
        for (size_t i = 0; i < chars.size(); ++i) {
            FT_Face f = faceFor(style.font, chars[i]);
            // Sizes are in 1/64 units, and at 72 dpi one point is one pixel: size 20 becomes 1280.
            FT_Set_Char_Size(f, 0, static_cast<FT_F26Dot6>(std::lround(style.size * 64)), 72, 72);
            const FT_UInt g = FT_Get_Char_Index(f, chars[i]);
            // Kerning pairs exist only within one face, so none is applied where the fallback
            // changes the face or after a missing glyph.
            if (prevFace == f && prev && FT_HAS_KERNING(f)) {
                FT_Vector k;
                FT_Get_Kerning(f, prev, g, FT_KERNING_UNFITTED, &k);
                pen += static_cast<float>(k.x) / 64.0f;
            }
            FT_Load_Glyph(f, g, FT_LOAD_NO_HINTING);
            out.push_back({f, g, pen});
            // The linear advance is unrounded 16.16 fixed point, hence 65536, so rounding errors
            // do not build up along the line.
            pen += static_cast<float>(f->glyph->linearHoriAdvance) / 65536.0f;
            // Tracking goes between letters only: three letters with tracking 6 gain 12 pixels,
            // not 18.
            if (i + 1 < chars.size()) pen += style.tracking;
            prevFace = f;
            prev = g;
        }
        width = pen;
        return out;
    }

    // Renders one glyph (optionally as its stroked border) at pen (x, baseline).
    void renderGlyph(Canvas& canvas, const Placed& p, float x, float baseline, float stroke, const Paint& paint,
                     float size) {
        FT_Set_Char_Size(p.face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72);
        if (FT_Load_Glyph(p.face, p.glyph, FT_LOAD_NO_HINTING)) return;
        FT_Glyph glyph = nullptr;
        if (FT_Get_Glyph(p.face->glyph, &glyph)) return;
        if (stroke > 0) {
            // The stroker takes a radius in 1/64 pixels, half the outline width: 9 gives 4.5,
            // passed as 288.
            FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::lround(stroke / 2 * 64)), FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
            // The outside border is the letter's shape grown by the radius, so the fill can be
            // drawn on top of it. The last argument frees the unstroked glyph.
            FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1);
        }
        // The whole pixels place the bitmap and the fraction goes to FreeType as a subpixel shift.
        // Its y axis points up, hence the minus: baseline 98.25 gives iy 98 and a shift of -16.
        const float ix = std::floor(x), iy = std::floor(baseline);
        FT_Vector origin{static_cast<FT_Pos>(std::lround((x - ix) * 64)),
                         static_cast<FT_Pos>(-std::lround((baseline - iy) * 64))};
        // On success the outline is freed and replaced by the bitmap; on failure the glyph is
        // still the old one and must be freed here.
        if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, &origin, 1)) {
            FT_Done_Glyph(glyph);
            return;
        }
        auto* bmp = reinterpret_cast<FT_BitmapGlyph>(glyph);
        const int left = static_cast<int>(ix) + bmp->left;
        const int top = static_cast<int>(iy) - bmp->top;
        for (unsigned row = 0; row < bmp->bitmap.rows; ++row) {
            for (unsigned col = 0; col < bmp->bitmap.width; ++col) {
                const unsigned char v = bmp->bitmap.buffer[row * static_cast<unsigned>(bmp->bitmap.pitch) + col];
                if (!v) continue;
                const int px = left + static_cast<int>(col), py = top + static_cast<int>(row);
                // The paint is sampled at the pixel's centre in canvas coordinates, so a gradient
                // runs across the whole text instead of restarting in each letter.
                canvas.blendPixel(px, py, paint.at(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f),
                                  static_cast<float>(v) / 255.0f);
            }
        }
        FT_Done_Glyph(glyph);
    }
};

Fonts::Fonts() : impl_(std::make_unique<Impl>()) {}
Fonts::~Fonts() = default;

Fonts& Fonts::forThisThread() {
    // Built on a thread's first call, which opens all five faces, and destroyed when that thread
    // ends.
    thread_local Fonts fonts;
    return fonts;
}

TextMetrics Fonts::measure(const std::string& utf8, const TextStyle& style) {
    TextMetrics m;
    const auto placed = impl_->layout(utf8, style, m.width);
    float top = 0, bottom = 0;
    bool any = false;
    for (const auto& p : placed) {
        FT_Set_Char_Size(p.face, 0, static_cast<FT_F26Dot6>(std::lround(style.size * 64)), 72, 72);
        if (FT_Load_Glyph(p.face, p.glyph, FT_LOAD_NO_HINTING)) continue;
        const FT_Glyph_Metrics& gm = p.face->glyph->metrics;
        // Spaces have no ink and would otherwise pull the box to the baseline.
        if (gm.height == 0) continue;
        const float t = static_cast<float>(gm.horiBearingY) / 64.0f;
        const float b = t - static_cast<float>(gm.height) / 64.0f;
        // The first inked glyph sets the box instead of the zeros, so a lone dash is not stretched
        // down to the baseline.
        top = any ? std::max(top, t) : t;
        bottom = any ? std::min(bottom, b) : b;
        any = true;
    }
    // Half the outline lies outside the ink. Ink from 14 above the baseline down to it, with
    // outline 4, gives ascent 16 and descent 2. The width leaves the outline out.
    m.ascent = top + style.outline / 2;
    m.descent = -bottom + style.outline / 2;
    return m;
}

void Fonts::draw(Canvas& canvas, const std::string& utf8, float x, float baseline, const TextStyle& style,
                 Align align) {
    float width = 0;
    const auto placed = impl_->layout(utf8, style, width);
    float start = x;
    if (align == Align::Center) start = x - width / 2;
    if (align == Align::Right) start = x - width;
    // All outlines are drawn before any fill, or a letter's outline would cover part of its
    // neighbour.
    if (style.outline > 0) {
        for (const auto& p : placed)
            impl_->renderGlyph(canvas, p, start + p.x, baseline, style.outline, style.outlineColor, style.size);
    }
    for (const auto& p : placed) impl_->renderGlyph(canvas, p, start + p.x, baseline, 0, style.fill, style.size);
}

TextMetrics Fonts::fitToWidth(const std::string& utf8, TextStyle& style, float maxWidth) {
    TextMetrics m = measure(utf8, style);
    // Size 20 goes to 19, then 18.05, and so on. The loop also ends once the size is 6 or less,
    // even if the text is still too wide. Tracking is not scaled.
    while (m.width + style.outline > maxWidth && style.size > 6) {
        style.size *= 0.95f;
        style.outline *= 0.95f;
        m = measure(utf8, style);
    }
    return m;
}

void Fonts::drawCentered(Canvas& canvas, const std::string& utf8, float cx, float cy, TextStyle style, float maxWidth) {
    const TextMetrics m = fitToWidth(utf8, style, maxWidth);
    // The ink runs from baseline - ascent to baseline + descent, so this puts its middle on cy.
    // Ascent 16 and descent 2 give cy + 7, with ink from cy - 9 to cy + 9.
    const float baseline = cy + (m.ascent - m.descent) / 2;
    draw(canvas, utf8, cx, baseline, style, Align::Center);
}

std::vector<std::string> Fonts::wrap(const std::string& utf8, const TextStyle& style, float maxWidth) {
    // Split into break units: words (with their trailing space) or single CJK characters.
    std::vector<std::string> units;
    std::string cur;
    size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // Must use the same length rule as decodeUtf8, so that ch holds exactly one character.
        const size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        const std::string ch = utf8.substr(i, len);
        i += len;
        const char32_t cp = decodeUtf8(ch).front();
        cur += ch;
        if (cp == U' ' || isCjk(cp)) {
            units.push_back(cur);
            cur.clear();
        }
    }
    if (!cur.empty()) units.push_back(cur);
    std::vector<std::string> lines;
    std::string line;
    for (const auto& u : units) {
        const std::string candidate = line + u;
        std::string trimmed = candidate;
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        // Trailing spaces do not count towards the width. A unit that is too wide by itself still
        // gets a line, since an empty line accepts whatever comes next.
        if (!line.empty() && measure(trimmed, style).width > maxWidth) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            lines.push_back(line);
            line = u;
        } else {
            line = candidate;
        }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace assetgen

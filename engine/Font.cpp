#include "engine/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <functional>
#include <set>

#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/TextScript.h"

namespace engine {

// --- faces -------------------------------------------------------------------

FontFace::FontFace(FontFaceId id, int pixelSize, std::unique_ptr<platform::FontHandle> font)
    : id_(std::move(id)), pixelSize_(pixelSize), font_(std::move(font)) {}

FontFace::~FontFace() = default;

float FontFace::getAscent() const { return static_cast<float>(font_->ascent()); }
float FontFace::getDescent() const { return static_cast<float>(font_->descent()); }
float FontFace::getLineHeight() const { return static_cast<float>(font_->lineSkip()); }

bool FontFace::hasGlyph(char32_t codepoint) const { return font_->hasGlyph(codepoint); }

void FontFace::prepareFor(const std::string& utf8) const {
    // HarfBuzz shapes by the script it is told: without it Devanagari keeps its
    // viramas unjoined and its vowel signs unordered.
    const TextScript script = runScript(decodeUtf8(utf8));
    font_->setShaping(scriptTag(script), isRightToLeft(script));
}

float FontFace::measure(const std::string& utf8) const {
    if (utf8.empty()) return 0.0f;
    prepareFor(utf8);
    return static_cast<float>(font_->measure(utf8).value_or(0));
}

// --- library -------------------------------------------------------------------

FontLibrary& FontLibrary::getInstance() {
    static FontLibrary library;
    return library;
}

// The font system is made first, so it outlives the faces opened through it.
FontLibrary::FontLibrary() : ttfReady_(platform::fontSystem().ready()) {}

FontLibrary::~FontLibrary() = default;

namespace {

std::optional<FontFaceId> faceIdOf(const std::optional<platform::FontFile>& file) {
    if (!file) return std::nullopt;
    return FontFaceId{file->path, file->index};
}

}  // namespace

std::optional<FontFaceId> FontLibrary::openableFile(const std::string& filename) const {
    const std::string full = FileUtils::getInstance().fullPathForFilename(filename);
    // Only a regular file is opened: a FIFO in its place would block the open.
    if (full.empty() || !ttfReady_ || !FileUtils::getInstance().isFileExist(full)) return std::nullopt;
    if (!platform::fontSystem().open({full, 0}, 12)) return std::nullopt;
    return FontFaceId{full, 0};
}

void FontLibrary::setSystemFontFile(const std::string& filename) {
    systemFontFile_ = filename;
    systemFonts_.clear();
}

std::optional<FontFaceId> FontLibrary::resolveSystemFont(const std::string& family) {
    auto cached = systemFonts_.find(family);
    if (cached != systemFonts_.end()) return cached->second;
    std::optional<FontFaceId> result;
    if (!systemFontFile_.empty()) result = openableFile(systemFontFile_);
    // With a UI face chosen the family names a desktop font the game was never
    // drawn with: the desktop's sans stands in for the missing file.
    if (!result) {
        const bool sans = family.empty() || !systemFontFile_.empty();
        result = faceIdOf(platform::fontSystem().findFamily(sans ? std::string("sans-serif") : family));
    }
    if (!result) std::cerr << "engine: no font found for \"" << family << "\"\n";
    systemFonts_[family] = result;
    return result;
}

std::optional<FontFaceId> FontLibrary::resolveFontFile(const std::string& filename) {
    auto cached = fontFiles_.find(filename);
    if (cached != fontFiles_.end()) return cached->second;
    std::optional<FontFaceId> result = openableFile(filename);
    if (!result) {
        // "fonts/arial.ttf" missing: the installed font of that family.
        std::string base =
            filename.substr(filename.find_last_of('/') == std::string::npos ? 0 : filename.find_last_of('/') + 1);
        if (const auto dot = base.find_last_of('.'); dot != std::string::npos) base.erase(dot);
        std::cerr << "engine: font file \"" << filename << "\" not usable, using the system font \"" << base << "\"\n";
        result = resolveSystemFont(base);
    }
    fontFiles_[filename] = result;
    return result;
}

std::optional<FontFaceId> FontLibrary::fallbackFor(char32_t codepoint) {
    return fallbackCovering(std::u32string(1, codepoint));
}

namespace {
bool hasAll(FontFace* face, const std::u32string& codepoints) {
    return face && std::all_of(codepoints.begin(), codepoints.end(), [&](char32_t c) { return face->hasGlyph(c); });
}
}  // namespace

std::optional<FontFaceId> FontLibrary::fallbackCovering(const std::u32string& codepoints) {
    std::u32string key = codepoints;
    std::sort(key.begin(), key.end());
    key.erase(std::unique(key.begin(), key.end()), key.end());
    auto cached = fallbacks_.find(key);
    if (cached != fallbacks_.end()) return cached->second;
    std::optional<FontFaceId> result;
    // Fonts already in use as fallbacks cover most of a script at once.
    for (const FontFaceId& id : fallbackOrder_) {
        if (hasAll(face(id, 16), key)) {
            result = id;
            break;
        }
    }
    if (!result && !key.empty()) {
        for (const platform::FontFile& file : platform::fontSystem().findCovering(key)) {
            const FontFaceId id{file.path, file.index};
            if (hasAll(face(id, 16), key)) {
                result = id;
                break;
            }
        }
        if (result && std::find(fallbackOrder_.begin(), fallbackOrder_.end(), *result) == fallbackOrder_.end()) {
            fallbackOrder_.push_back(*result);
        }
    }
    fallbacks_[key] = result;
    return result;
}

FontFace* FontLibrary::face(const FontFaceId& id, int pixelSize) {
    if (!ttfReady_) return nullptr;
    pixelSize = std::max(1, pixelSize);
    auto key = std::make_pair(id, pixelSize);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second.get();
    std::unique_ptr<platform::FontHandle> font = platform::fontSystem().open({id.path, id.index}, pixelSize);
    std::unique_ptr<FontFace> opened = font ? std::make_unique<FontFace>(id, pixelSize, std::move(font)) : nullptr;
    FontFace* raw = opened.get();
    faces_.emplace(std::move(key), std::move(opened));
    return raw;
}

// --- layout --------------------------------------------------------------------

namespace {

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Marks that belong to the character before them (never start a line or run).
bool isCombining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0591 && c <= 0x05C7) ||
           (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x0900 && c <= 0x0903) || (c >= 0x093A && c <= 0x094F && c != 0x093D) ||
           (c >= 0x0951 && c <= 0x0957) || (c >= 0x0962 && c <= 0x0963) || c == 0x0E31 ||
           (c >= 0x0E33 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E) || c == 0x200C || c == 0x200D ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x20D0 && c <= 0x20FF);
}

// Scripts written without spaces between words: a line may break before any character.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF) || (c >= 0x0E00 && c <= 0x0E7F);
}

struct Glyph {
    char32_t cp;
    std::size_t font;   // index into the layout's font list
    TextScript script;  // as resolved for its place: runs never mix two
};

bool isMark(char32_t c) { return isCombining(c) || scriptOf(c) == TextScript::Inherited; }

// The script each character is shaped with: marks and shared characters
// (digits, punctuation, spaces) take the script before them, or at the start
// of the paragraph the first one after them.
std::vector<TextScript> resolveScripts(std::u32string_view text) {
    std::vector<TextScript> resolved(text.size());
    TextScript current = runScript(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const TextScript own = scriptOf(text[i]);
        if (own != TextScript::Common && own != TextScript::Inherited) current = own;
        resolved[i] = current;
    }
    return resolved;
}

// Picks a font for every character of a paragraph. A word of one script is
// drawn in one font that has all its letters and marks (the primary font when
// it has them), so HarfBuzz shapes it whole: a per-letter choice could split a
// Devanagari conjunct or a Thai cluster between two fonts. Digits and
// punctuation keep the primary font when it has them; spaces and marks stay
// with the character before them. Only when no installed font has a whole word
// is it split, then by clusters.
class FontAssigner {
public:
    FontAssigner(FontLibrary& library, FontFace& primary, int pixelSize,
                 const std::function<std::size_t(const FontFaceId&)>& fontIndex, const std::vector<FontFaceId>& fonts)
        : library_(library), primary_(primary), pixelSize_(pixelSize), fontIndex_(fontIndex), fonts_(fonts) {}

    std::vector<Glyph> assign(std::u32string_view text) const {
        const std::vector<TextScript> scripts = resolveScripts(text);
        std::vector<Glyph> glyphs;
        glyphs.reserve(text.size());
        std::size_t itemStart = 0;
        while (itemStart < text.size()) {
            // A stretch of one script, spaces included: one font for all of it
            // when there is one, so that a line does not change its look per word.
            std::size_t itemEnd = itemStart + 1;
            while (itemEnd < text.size() && scripts[itemEnd] == scripts[itemStart]) ++itemEnd;
            const std::optional<std::size_t> itemFont = fontFor(letters(text, itemStart, itemEnd));
            std::size_t i = itemStart;
            while (i < itemEnd) {
                if (isSpace(text[i])) {
                    std::size_t font = glyphs.empty() ? 0 : glyphs.back().font;
                    FontFace* f = library_.face(fonts_[font], pixelSize_);
                    if (!f || !f->hasGlyph(text[i])) font = 0;
                    glyphs.push_back({text[i], font, scripts[i]});
                    ++i;
                    continue;
                }
                std::size_t end = i + 1;
                while (end < itemEnd && !isSpace(text[end])) ++end;
                assignWord(text, scripts, i, end, itemFont ? itemFont : fontFor(letters(text, i, end)), glyphs);
                i = end;
            }
            itemStart = itemEnd;
        }
        return glyphs;
    }

private:
    bool primaryHasAll(const std::u32string& codepoints) const {
        return std::all_of(codepoints.begin(), codepoints.end(), [&](char32_t c) { return primary_.hasGlyph(c); });
    }

    // The primary font when it has them all, else a fallback that has them all.
    std::optional<std::size_t> fontFor(const std::u32string& codepoints) const {
        if (primaryHasAll(codepoints)) return 0;
        if (auto fallback = library_.fallbackCovering(codepoints)) return fontIndex_(*fallback);
        return std::nullopt;
    }

    // The letters and marks of text[begin, end): what its font must have.
    static std::u32string letters(std::u32string_view text, std::size_t begin, std::size_t end) {
        std::u32string result;
        for (std::size_t k = begin; k < end; ++k) {
            if (scriptOf(text[k]) != TextScript::Common) result.push_back(text[k]);
        }
        return result;
    }

    void assignWord(std::u32string_view text, const std::vector<TextScript>& scripts, std::size_t begin,
                    std::size_t end, const std::optional<std::size_t>& wordFont, std::vector<Glyph>& glyphs) const {
        const std::size_t wordStart = glyphs.size();
        for (std::size_t k = begin; k < end; ++k) {
            const char32_t cp = text[k];
            std::size_t font = 0;
            if (glyphs.size() > wordStart && isMark(cp)) {
                font = glyphs.back().font;
            } else if (scriptOf(cp) == TextScript::Common) {
                font = commonFont(cp, wordFont);
            } else if (wordFont) {
                font = *wordFont;
            } else {
                std::u32string cluster(1, cp);
                for (std::size_t m = k + 1; m < end && isMark(text[m]); ++m) cluster.push_back(text[m]);
                if (auto clusterFont = fontFor(cluster)) {
                    font = *clusterFont;
                } else if (auto single = library_.fallbackFor(cp)) {
                    font = fontIndex_(*single);
                }
            }
            glyphs.push_back({cp, font, scripts[k]});
        }
    }

    std::size_t commonFont(char32_t cp, const std::optional<std::size_t>& wordFont) const {
        if (primary_.hasGlyph(cp)) return 0;
        if (wordFont) {
            FontFace* f = library_.face(fonts_[*wordFont], pixelSize_);
            if (f && f->hasGlyph(cp)) return *wordFont;
        }
        if (auto fallback = library_.fallbackFor(cp)) return fontIndex_(*fallback);
        return 0;
    }

    FontLibrary& library_;
    FontFace& primary_;
    int pixelSize_;
    const std::function<std::size_t(const FontFaceId&)>& fontIndex_;
    const std::vector<FontFaceId>& fonts_;
};

class LineBuilder {
public:
    LineBuilder(FontLibrary& library, std::vector<FontFaceId>& fonts, int pixelSize)
        : library_(library), fonts_(fonts), pixelSize_(pixelSize) {}

    // Runs of equal font and script for glyphs [begin, end), trailing spaces dropped unless kept.
    TextLayoutLine build(const std::vector<Glyph>& glyphs, std::size_t begin, std::size_t end,
                         bool keepTrailingSpaces = false) const {
        while (!keepTrailingSpaces && end > begin && isSpace(glyphs[end - 1].cp)) --end;
        TextLayoutLine line;
        std::size_t i = begin;
        while (i < end) {
            std::size_t j = i;
            std::u32string piece;
            while (j < end && glyphs[j].font == glyphs[i].font && glyphs[j].script == glyphs[i].script) {
                piece.push_back(glyphs[j++].cp);
            }
            TextLayoutRun run;
            run.text = encodeUtf8(piece);
            run.font = fonts_[glyphs[i].font];
            run.x = line.width;
            if (FontFace* f = library_.face(run.font, pixelSize_)) run.width = f->measure(run.text);
            line.width += run.width;
            line.runs.push_back(std::move(run));
            i = j;
        }
        return line;
    }

    float width(const std::vector<Glyph>& glyphs, std::size_t begin, std::size_t end,
                bool keepTrailingSpaces = false) const {
        return build(glyphs, begin, end, keepTrailingSpaces).width;
    }

private:
    FontLibrary& library_;
    std::vector<FontFaceId>& fonts_;
    int pixelSize_;
};

}  // namespace

TextLayout layoutText(const std::string& utf8, const FontFaceId& primary, float fontSize, float maxWidth) {
    FontLibrary& library = FontLibrary::getInstance();
    TextLayout layout;
    layout.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize)));
    FontFace* primaryFace = library.face(primary, layout.pixelSize);
    if (!primaryFace) return layout;
    layout.lineHeight = primaryFace->getLineHeight();
    layout.ascent = primaryFace->getAscent();
    if (utf8.empty()) return layout;

    std::vector<FontFaceId> fonts{primary};
    auto fontIndex = [&](const FontFaceId& id) {
        auto it = std::find(fonts.begin(), fonts.end(), id);
        if (it != fonts.end()) return static_cast<std::size_t>(it - fonts.begin());
        fonts.push_back(id);
        return fonts.size() - 1;
    };
    LineBuilder builder(library, fonts, layout.pixelSize);
    const std::function<std::size_t(const FontFaceId&)> indexOf = fontIndex;
    const FontAssigner assigner(library, *primaryFace, layout.pixelSize, indexOf, fonts);

    std::u32string text = decodeUtf8(utf8);
    std::size_t paragraphStart = 0;
    while (paragraphStart <= text.size()) {
        std::size_t paragraphEnd = text.find(U'\n', paragraphStart);
        if (paragraphEnd == std::u32string::npos) paragraphEnd = text.size();
        std::size_t contentEnd = paragraphEnd;
        if (contentEnd > paragraphStart && text[contentEnd - 1] == U'\r') --contentEnd;

        const std::vector<Glyph> glyphs =
            assigner.assign(std::u32string_view(text).substr(paragraphStart, contentEnd - paragraphStart));

        if (maxWidth <= 0.0f) {
            layout.lines.push_back(builder.build(glyphs, 0, glyphs.size()));
        } else {
            if (glyphs.empty()) layout.lines.push_back(TextLayoutLine{});
            // Where a line may end: after spaces, around CJK and Thai characters, at the end.
            // `clusters` are all character starts, for words wider than a line.
            std::vector<std::size_t> breaks, clusters;
            for (std::size_t e = 1; e <= glyphs.size(); ++e) {
                if (e < glyphs.size() && isCombining(glyphs[e].cp)) continue;
                clusters.push_back(e);
                if (e == glyphs.size() || (isSpace(glyphs[e - 1].cp) && !isSpace(glyphs[e].cp)) ||
                    breaksAnywhere(glyphs[e].cp) || breaksAnywhere(glyphs[e - 1].cp)) {
                    breaks.push_back(e);
                }
            }
            // Each piece between two breaks is shaped once (trailing spaces added by their
            // advance); a line is chosen by adding up pieces, then built and, should
            // kerning across pieces make it too wide, shortened by a piece.
            const float spaceAdvance = primaryFace->measure(" ");
            std::vector<float> pieceWidth(breaks.size()), pieceTrimmed(breaks.size());
            for (std::size_t i = 0; i < breaks.size(); ++i) {
                const std::size_t from = i == 0 ? 0 : breaks[i - 1];
                pieceTrimmed[i] = builder.width(glyphs, from, breaks[i]);
                std::size_t spaces = 0;
                for (std::size_t g = breaks[i]; g > from && isSpace(glyphs[g - 1].cp); --g) ++spaces;
                pieceWidth[i] = pieceTrimmed[i] + spaceAdvance * static_cast<float>(spaces);
            }
            const float limit = maxWidth + 0.01f;
            std::size_t start = 0;
            while (start < glyphs.size()) {
                const std::size_t first =
                    static_cast<std::size_t>(std::upper_bound(breaks.begin(), breaks.end(), start) - breaks.begin());
                // The first piece may begin inside a word that was cut.
                const bool cutPiece = first > 0 ? breaks[first - 1] != start : start != 0;
                const float trimmed = cutPiece ? builder.width(glyphs, start, breaks[first]) : pieceTrimmed[first];
                TextLayoutLine line;
                if (trimmed <= limit) {
                    float width = cutPiece ? builder.width(glyphs, start, breaks[first], true) : pieceWidth[first];
                    std::size_t last = first;
                    while (last + 1 < breaks.size() && width + pieceTrimmed[last + 1] <= limit) {
                        ++last;
                        width += pieceWidth[last];
                    }
                    line = builder.build(glyphs, start, breaks[last]);
                    while (line.width > limit && last > first) line = builder.build(glyphs, start, breaks[--last]);
                    start = breaks[last];
                } else {
                    // One word wider than the line: as many characters as fit, at least one.
                    auto next = std::upper_bound(clusters.begin(), clusters.end(), start);
                    std::size_t end = *next;
                    for (++next; next != clusters.end() && builder.width(glyphs, start, *next) <= limit; ++next) {
                        end = *next;
                    }
                    line = builder.build(glyphs, start, end);
                    start = end;
                }
                layout.lines.push_back(std::move(line));
                while (start < glyphs.size() && isSpace(glyphs[start].cp)) ++start;
            }
        }
        if (paragraphEnd >= text.size()) break;
        paragraphStart = paragraphEnd + 1;
    }
    float descent = primaryFace->getDescent();
    for (const TextLayoutLine& line : layout.lines) {
        layout.maxLineWidth = std::max(layout.maxLineWidth, line.width);
        for (const TextLayoutRun& run : line.runs) {
            if (run.font == primary) continue;
            if (FontFace* f = library.face(run.font, layout.pixelSize)) {
                layout.ascent = std::max(layout.ascent, f->getAscent());
                descent = std::max(descent, f->getDescent());
            }
        }
    }
    layout.lineHeight = std::max(layout.lineHeight, layout.ascent + descent);
    return layout;
}

std::optional<TextRunPixels> textRunPixels(const TextRun& run, float pixelsPerUnit) {
    if (run.scale.x <= 0.0f || run.scale.y <= 0.0f || pixelsPerUnit <= 0.0f) return std::nullopt;
    // The quad is in world units, the font size and ascent in the label's own:
    // rasterise in the label's units at the scale it finally appears with.
    const float localWidth = run.corners[0].distance(run.corners[1]) / run.scale.x;
    const float localHeight = run.corners[0].distance(run.corners[3]) / run.scale.y;
    if (localWidth <= 0.0f || localHeight <= 0.0f) return std::nullopt;
    const float pixelsPerLocalUnit = pixelsPerUnit * std::max(run.scale.x, run.scale.y);
    const auto pixels = [pixelsPerLocalUnit](float units) {
        return static_cast<int>(std::lround(units * pixelsPerLocalUnit));
    };
    return TextRunPixels{std::max(1, pixels(run.fontSize)), std::max(1, pixels(localWidth)),
                         std::max(1, pixels(localHeight)), pixels(run.ascent)};
}

std::optional<Image> rasterizeTextRun(const TextRun& run, float pixelsPerUnit) {
    if (run.text.empty()) return std::nullopt;
    const std::optional<TextRunPixels> measures = textRunPixels(run, pixelsPerUnit);
    if (!measures) return std::nullopt;
    FontFace* face = FontLibrary::getInstance().face({run.fontPath, run.fontFaceIndex}, measures->fontPixelSize);
    if (!face) return std::nullopt;
    face->prepareFor(run.text);
    const std::optional<platform::Pixels> rendered = face->getHandle().render(run.text, run.color);
    if (!rendered) return std::nullopt;

    // The quad's height is the line box; its baseline lies `ascent` below the top.
    // Hinted at a small pixel size the text can come out wider than its
    // measure in design units: the picture then takes the whole text and the
    // renderer narrows it into the quad, so every size shows the same words in
    // the same place.
    const int width = std::max(measures->width, rendered->width);
    const int height = measures->height;
    const int offsetY = measures->baseline - face->getHandle().ascent();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    const std::size_t sourceRow = static_cast<std::size_t>(rendered->width) * 4;
    for (int y = 0; y < rendered->height; ++y) {
        const int ty = y + offsetY;
        if (ty < 0 || ty >= height) continue;
        const std::uint8_t* src = rendered->rgba.data() + static_cast<std::size_t>(y) * sourceRow;
        const int copy = std::min(rendered->width, width);
        std::memcpy(pixels.data() + (static_cast<std::size_t>(ty) * static_cast<std::size_t>(width)) * 4, src,
                    static_cast<std::size_t>(copy) * 4);
    }
    return Image::fromPixels(width, height, std::move(pixels));
}

}  // namespace engine

#pragma once
// Fonts through the platform's font system: system font names resolved to
// files, opened faces cached by (file, face, pixel size), per-glyph fallback to
// a font that has the glyph, and the line layout that labels draw.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Image.h"
#include "engine/Types.h"
#include "engine/Utf8.h"
#include "engine/platform/Platform.h"

namespace engine {

struct TextRun;

// A font file and the face inside it (collections such as .ttc hold several).
struct FontFaceId {
    std::string path;
    int index = 0;
    bool operator==(const FontFaceId&) const = default;
    // Spelled out: the web build's standard library has no <=> for strings.
    bool operator<(const FontFaceId& other) const { return std::tie(path, index) < std::tie(other.path, other.index); }
};

// One face opened at one pixel size.
class FontFace {
public:
    FontFace(FontFaceId id, int pixelSize, std::unique_ptr<platform::FontHandle> font);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FontFaceId& getId() const { return id_; }
    int getPixelSize() const { return pixelSize_; }
    platform::FontHandle& getHandle() const { return *font_; }
    float getAscent() const;
    float getDescent() const;  // positive, below the baseline
    float getLineHeight() const;
    bool hasGlyph(char32_t codepoint) const;
    // Advance width of a UTF-8 string as the platform shapes it.
    float measure(const std::string& utf8) const;
    // Sets the script and direction HarfBuzz shapes this text with (the text holds
    // one script, as the layout's runs do; right to left for Arabic and Hebrew).
    void prepareFor(const std::string& utf8) const;

private:
    FontFaceId id_;
    int pixelSize_;
    std::unique_ptr<platform::FontHandle> font_;
};

class FontLibrary {
public:
    static FontLibrary& getInstance();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face of a system-font label ("Courier", "Arial", "" for the
    // default). With a UI face set (setSystemFontFile), as on a phone, which
    // has none of the desktop's families, every name gives that one face, or
    // fontconfig's sans-serif when its file is not found: never a monospace
    // face. Without one, the family through fontconfig. Characters the face
    // lacks fall back per script as for any font.
    std::optional<FontFaceId> resolveSystemFont(const std::string& family);
    // A font file (looked up through FileUtils when a label asks) drawing every
    // system-font label; empty: each family through fontconfig.
    void setSystemFontFile(const std::string& filename);
    // A font file looked up through FileUtils; when it is missing, the system
    // font of the file's base name (reported once).
    std::optional<FontFaceId> resolveFontFile(const std::string& filename);
    // A font that has the glyph, for text whose own font lacks it: fonts already
    // used as fallbacks first, then fontconfig. Nothing when no installed font has it.
    std::optional<FontFaceId> fallbackFor(char32_t codepoint);
    // A font that has every one of these characters, found the same way, so that
    // a word of a script that must be shaped whole is drawn in one font. Nothing
    // when no single installed font has them all.
    std::optional<FontFaceId> fallbackCovering(const std::u32string& codepoints);
    // Opened and cached; nullptr when the file cannot be opened.
    FontFace* face(const FontFaceId& id, int pixelSize);

private:
    FontLibrary();
    ~FontLibrary();
    // The file found through FileUtils when SDL_ttf can open it.
    std::optional<FontFaceId> openableFile(const std::string& filename) const;

    std::map<std::string, std::optional<FontFaceId>> systemFonts_;
    std::string systemFontFile_;
    std::map<std::string, std::optional<FontFaceId>> fontFiles_;
    std::map<std::u32string, std::optional<FontFaceId>> fallbacks_;  // by sorted characters
    std::vector<FontFaceId> fallbackOrder_;
    std::map<std::pair<FontFaceId, int>, std::unique_ptr<FontFace>> faces_;
    bool ttfReady_ = false;
};

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// A piece of one line drawn with one font; x from the line's left edge.
struct TextLayoutRun {
    std::string text;
    FontFaceId font;
    float x = 0.0f;
    float width = 0.0f;
};

struct TextLayoutLine {
    std::vector<TextLayoutRun> runs;
    float width = 0.0f;
};

struct TextLayout {
    std::vector<TextLayoutLine> lines;
    int pixelSize = 0;
    // Of the primary font, grown to every font the text is drawn in: a fallback
    // font may reach higher or lower (Thai marks stacked above a vowel), and its
    // glyphs must not be cut at the line box.
    float lineHeight = 0.0f;
    float ascent = 0.0f;
    float maxLineWidth = 0.0f;
};

// Lays the text out in lines: '\n' ends a line; with maxWidth > 0 lines are
// also wrapped at spaces (between CJK characters and Thai clusters anywhere),
// and a word longer than the width is broken between characters.
TextLayout layoutText(const std::string& utf8, const FontFaceId& primary, float fontSize, float maxWidth);

// The pixel measures of a run rasterised at pixelsPerUnit pixels per design
// unit along its more-scaled axis: the font's pixel size, the image's size and
// the baseline's depth below its top. Nothing when the run has no box or scale.
struct TextRunPixels {
    int fontPixelSize = 0;
    int width = 0;
    int height = 0;
    int baseline = 0;
};
std::optional<TextRunPixels> textRunPixels(const TextRun& run, float pixelsPerUnit);

// Renders one run into an image covering its quad (pixelsPerUnit pixels per
// design unit; a run scaled unevenly is drawn at its larger scale and stretched
// to the quad), the text in the run's colour, transparent elsewhere.
std::optional<Image> rasterizeTextRun(const TextRun& run, float pixelsPerUnit);

}  // namespace engine

// Fonts through SDL_ttf (FreeType and HarfBuzz) and fontconfig. Fontconfig is
// opened with dlopen, and its configuration read, at the first look-up of an
// installed font: the game draws with its own font files, so most runs never
// map it nor pay for parsing its configuration at start.
#include <SDL.h>
#include <SDL_ttf.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cstring>
#include <iostream>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/LateLibrary.h"
#include "engine/platform/sdl/SdlSurface.h"

// FcInit allocates configuration memory that fontconfig never frees; leak
// checkers of sanitizer builds should not report it. Weak, so that a program
// with its own suppressions wins.
extern "C" __attribute__((weak, visibility("default"))) const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by name and drops leaks whose allocation stack matches
    // the pattern.
    return "leak:libfontconfig.so\n";
}

namespace engine::platform {
namespace {

// Owns one open SDL_ttf font and closes it on destruction, hence no copies: two owners would close
// the same font twice.
class TtfFont : public FontHandle {
public:
    explicit TtfFont(TTF_Font* font) : font_(font) {}
    ~TtfFont() override {
        // Someone shut SDL_ttf down under us: closing now would touch freed memory.
        if (TTF_WasInit() != 0) TTF_CloseFont(font_);
    }
    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;

    int ascent() const override { return TTF_FontAscent(font_); }
    // SDL_ttf gives the descent as a negative offset from the baseline; callers here get it as a
    // distance, so -5 becomes 5.
    int descent() const override { return -TTF_FontDescent(font_); }
    int lineSkip() const override { return TTF_FontLineSkip(font_); }
    bool hasGlyph(char32_t codepoint) const override {
        return TTF_GlyphIsProvided32(font_, static_cast<Uint32>(codepoint)) != 0;
    }
    // Script and direction stay set on the font, so they apply to every later measure and render
    // until the next call. Text must be measured under the same shaping it is rendered with, or
    // the widths may differ.
    void setShaping(const char* scriptTag, bool rightToLeft) override {
        TTF_SetFontScriptName(font_, scriptTag);
        TTF_SetFontDirection(font_, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    }
    // Only the width is handed back; nullopt means SDL_ttf failed, which is different from a width
    // of 0.
    std::optional<int> measure(const std::string& utf8) override {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font_, utf8.c_str(), &w, &h) != 0) return std::nullopt;
        return w;
    }
    std::optional<Pixels> render(const std::string& utf8, const Color3B& color) override {
        const SDL_Color sdlColor{color.r, color.g, color.b, 255};
        // takeRgbaPixels takes over the surface and frees it. When rendering fails the surface is
        // null, and that comes back as nullopt without a check here.
        return sdl::takeRgbaPixels(TTF_RenderUTF8_Blended(font_, utf8.c_str(), sdlColor));
    }

private:
    TTF_Font* font_;
};

// Judges by the file's extension alone, in either case: "Sans.TTF" passes, "fixed.pcf.gz" does
// not. The file is not opened.
bool isScalableFontFile(const std::string& path) {
    auto endsWith = [&](const char* ext) {
        const std::size_t len = std::strlen(ext);
        // Without this check a path shorter than the extension would make the pointer below start
        // before the string.
        if (path.size() < len) return false;
        return strcasecmp(path.c_str() + path.size() - len, ext) == 0;
    };
    return endsWith(".ttf") || endsWith(".otf") || endsWith(".ttc") || endsWith(".otc");
}

// The fontconfig functions used, looked up in the library once it is open.
struct FontconfigApi {
    // decltype takes only the type from the header and never evaluates the name, so the program
    // needs no link to fontconfig. Every field stays null until lookUp fills it.
    decltype(&FcInit) init = nullptr;
    decltype(&FcPatternCreate) patternCreate = nullptr;
    decltype(&FcPatternDestroy) patternDestroy = nullptr;
    decltype(&FcPatternAddString) patternAddString = nullptr;
    decltype(&FcPatternAddBool) patternAddBool = nullptr;
    decltype(&FcPatternAddCharSet) patternAddCharSet = nullptr;
    decltype(&FcPatternGetString) patternGetString = nullptr;
    decltype(&FcPatternGetInteger) patternGetInteger = nullptr;
    decltype(&FcPatternGetCharSet) patternGetCharSet = nullptr;
    decltype(&FcConfigSubstitute) configSubstitute = nullptr;
    decltype(&FcDefaultSubstitute) defaultSubstitute = nullptr;
    decltype(&FcFontMatch) fontMatch = nullptr;
    decltype(&FcFontSort) fontSort = nullptr;
    decltype(&FcFontSetDestroy) fontSetDestroy = nullptr;
    decltype(&FcCharSetCreate) charSetCreate = nullptr;
    decltype(&FcCharSetDestroy) charSetDestroy = nullptr;
    decltype(&FcCharSetAddChar) charSetAddChar = nullptr;
    decltype(&FcCharSetIsSubset) charSetIsSubset = nullptr;
};

// Fontconfig opened and started, or null (said once) when it cannot be.
const FontconfigApi* fontconfig() {
    // A function-local static runs this once, even with several threads calling. A failure is kept
    // as well: later calls return null at once, with no second attempt and no second message.
    static const std::optional<FontconfigApi> api = []() -> std::optional<FontconfigApi> {
        // Kept open for the rest of the process, as its configuration is.
        std::string why;
        void* library = openLibrary("libfontconfig.so.1", why);
        if (library == nullptr) {
            std::cerr << "engine: cannot load fontconfig: " << why << '\n';
            return std::nullopt;
        }
        FontconfigApi fc;
        // The chain stops at the first function that is missing. The table is handed out only when
        // complete, so callers need not test single pointers for null.
        const bool found =
            lookUp(library, "FcInit", fc.init) && lookUp(library, "FcPatternCreate", fc.patternCreate) &&
            lookUp(library, "FcPatternDestroy", fc.patternDestroy) &&
            lookUp(library, "FcPatternAddString", fc.patternAddString) &&
            lookUp(library, "FcPatternAddBool", fc.patternAddBool) &&
            lookUp(library, "FcPatternAddCharSet", fc.patternAddCharSet) &&
            lookUp(library, "FcPatternGetString", fc.patternGetString) &&
            lookUp(library, "FcPatternGetInteger", fc.patternGetInteger) &&
            lookUp(library, "FcPatternGetCharSet", fc.patternGetCharSet) &&
            lookUp(library, "FcConfigSubstitute", fc.configSubstitute) &&
            lookUp(library, "FcDefaultSubstitute", fc.defaultSubstitute) &&
            lookUp(library, "FcFontMatch", fc.fontMatch) && lookUp(library, "FcFontSort", fc.fontSort) &&
            lookUp(library, "FcFontSetDestroy", fc.fontSetDestroy) &&
            lookUp(library, "FcCharSetCreate", fc.charSetCreate) &&
            lookUp(library, "FcCharSetDestroy", fc.charSetDestroy) &&
            lookUp(library, "FcCharSetAddChar", fc.charSetAddChar) &&
            lookUp(library, "FcCharSetIsSubset", fc.charSetIsSubset);
        if (!found) {
            std::cerr << "engine: fontconfig lacks the functions needed\n";
            return std::nullopt;
        }
        // Loads the default configuration, which the look-ups below mean when they pass null as
        // the configuration. It has to come before them.
        fc.init();
        return fc;
    }();
    // Points into the static above, so callers may keep the pointer and must not free it.
    return api ? &*api : nullptr;
}

// Reads the file and face number out of a pattern fontconfig returned. The string belongs to the
// pattern, so it is copied into path and the caller may destroy the pattern afterwards.
std::optional<FontFile> fileOf(const FontconfigApi& fc, FcPattern* font) {
    FcChar8* file = nullptr;
    if (fc.patternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    // Stays 0, the first face, when the pattern has no index. Collections such as .ttc hold
    // several faces in one file, and the index tells them apart.
    int index = 0;
    fc.patternGetInteger(font, FC_INDEX, 0, &index);
    std::string path(reinterpret_cast<const char*>(file));
    if (!isScalableFontFile(path)) return std::nullopt;
    return FontFile{path, index};
}

class SdlFontSystem : public FontSystem {
public:
    SdlFontSystem() {
        // SDL_ttf counts its users: our own reference keeps it alive whatever others do.
        ready_ = TTF_Init() == 0;
        if (!ready_) std::cerr << "engine: TTF_Init failed: " << TTF_GetError() << '\n';
    }
    ~SdlFontSystem() override {
        // Gives back only the reference the constructor took; after a failed TTF_Init there is
        // none to give back.
        if (ready_ && TTF_WasInit() != 0) TTF_Quit();
    }
    SdlFontSystem(const SdlFontSystem&) = delete;
    SdlFontSystem& operator=(const SdlFontSystem&) = delete;

    bool ready() const override { return ready_; }

    // Null when SDL_ttf did not start or the file or face cannot be opened. Otherwise the returned
    // handle owns the font.
    std::unique_ptr<FontHandle> open(const FontFile& font, int pixelSize) override {
        if (!ready_) return nullptr;
        TTF_Font* opened = TTF_OpenFontIndex(font.path.c_str(), pixelSize, font.index);
        if (opened == nullptr) return nullptr;
        return std::make_unique<TtfFont>(opened);
    }

    // Finds the nearest match, not an exact one: for a family that is not installed fontconfig
    // usually answers with another font, so a result does not prove that the family exists.
    std::optional<FontFile> findFamily(const std::string& family) override {
        const FontconfigApi* fc = fontconfig();
        if (fc == nullptr) return std::nullopt;
        std::optional<FontFile> result;
        if (FcPattern* pattern = fc->patternCreate()) {
            fc->patternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
            fc->patternAddBool(pattern, FC_SCALABLE, FcTrue);
            // Fontconfig expects the configuration's rules first, then the defaults for whatever
            // is still unset, and both before matching.
            fc->configSubstitute(nullptr, pattern, FcMatchPattern);
            fc->defaultSubstitute(pattern);
            FcResult res = FcResultNoMatch;
            if (FcPattern* match = fc->fontMatch(nullptr, pattern, &res)) {
                result = fileOf(*fc, match);
                fc->patternDestroy(match);
            }
            fc->patternDestroy(pattern);
        }
        return result;
    }

    // Lists font files that each hold all the codepoints, in fontconfig's order of closeness to a
    // plain sans-serif. A font with only part of them is left out, even if two such fonts together
    // would do.
    std::vector<FontFile> findCovering(const std::u32string& codepoints) override {
        const FontconfigApi* fc = fontconfig();
        if (fc == nullptr) return {};
        std::vector<FontFile> found;
        FcPattern* pattern = fc->patternCreate();
        FcCharSet* charset = fc->charSetCreate();
        if (pattern && charset) {
            for (char32_t c : codepoints) fc->charSetAddChar(charset, static_cast<FcChar32>(c));
            // The pattern keeps its own hold on the set, so charset is still ours: it is used for
            // the subset test and destroyed at the end.
            fc->patternAddCharSet(pattern, FC_CHARSET, charset);
            fc->patternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
            fc->patternAddBool(pattern, FC_SCALABLE, FcTrue);
            fc->configSubstitute(nullptr, pattern, FcMatchPattern);
            fc->defaultSubstitute(pattern);
            FcResult res = FcResultNoMatch;
            // FcTrue trims the list: fonts that add no characters beyond those of the fonts sorted
            // before them are dropped.
            if (FcFontSet* fonts = fc->fontSort(nullptr, pattern, FcTrue, nullptr, &res)) {
                for (int i = 0; i < fonts->nfont; ++i) {
                    FcCharSet* has = nullptr;
                    // Sorting only ranks fonts, so coverage is tested here. Asked for "ab", a font
                    // with "a" alone is skipped; asked for nothing, the empty set is a subset of
                    // any font's. The set in has belongs to the font's pattern and is not freed.
                    if (fc->patternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch || !has ||
                        !fc->charSetIsSubset(charset, has)) {
                        continue;
                    }
                    if (auto file = fileOf(*fc, fonts->fonts[i])) found.push_back(std::move(*file));
                }
                fc->fontSetDestroy(fonts);
            }
        }
        // Either creation may have failed while the other succeeded, so each is released on its
        // own.
        if (charset) fc->charSetDestroy(charset);
        if (pattern) fc->patternDestroy(pattern);
        return found;
    }

private:
    bool ready_ = false;
};

}  // namespace

// The one font system, made at the first call, which is also when SDL_ttf starts. Callers should
// ask ready(), since a failed start still returns an object.
FontSystem& fontSystem() {
    static SdlFontSystem fonts;
    return fonts;
}

}  // namespace engine::platform

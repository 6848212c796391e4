// Fonts through SDL_ttf (FreeType and HarfBuzz) and fontconfig.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cstring>
#include <iostream>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlSurface.h"

// FcInit allocates configuration memory that fontconfig never frees; leak
// checkers of sanitizer builds should not report it. Weak, so that a program
// with its own suppressions wins.
extern "C" __attribute__((weak, visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace engine::platform {
namespace {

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
    int descent() const override { return -TTF_FontDescent(font_); }
    int lineSkip() const override { return TTF_FontLineSkip(font_); }
    bool hasGlyph(char32_t codepoint) const override {
        return TTF_GlyphIsProvided32(font_, static_cast<Uint32>(codepoint)) != 0;
    }
    void setShaping(const char* scriptTag, bool rightToLeft) override {
        TTF_SetFontScriptName(font_, scriptTag);
        TTF_SetFontDirection(font_, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    }
    std::optional<int> measure(const std::string& utf8) override {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font_, utf8.c_str(), &w, &h) != 0) return std::nullopt;
        return w;
    }
    std::optional<Pixels> render(const std::string& utf8, const Color3B& color) override {
        const SDL_Color sdlColor{color.r, color.g, color.b, 255};
        return sdl::takeRgbaPixels(TTF_RenderUTF8_Blended(font_, utf8.c_str(), sdlColor));
    }

private:
    TTF_Font* font_;
};

bool isScalableFontFile(const std::string& path) {
    auto endsWith = [&](const char* ext) {
        const std::size_t len = std::strlen(ext);
        if (path.size() < len) return false;
        return strcasecmp(path.c_str() + path.size() - len, ext) == 0;
    };
    return endsWith(".ttf") || endsWith(".otf") || endsWith(".ttc") || endsWith(".otc");
}

std::optional<FontFile> fileOf(FcPattern* font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    std::string path(reinterpret_cast<const char*>(file));
    if (!isScalableFontFile(path)) return std::nullopt;
    return FontFile{path, index};
}

class SdlFontSystem : public FontSystem {
public:
    SdlFontSystem() {
        FcInit();
        // SDL_ttf counts its users: our own reference keeps it alive whatever others do.
        ready_ = TTF_Init() == 0;
        if (!ready_) std::cerr << "engine: TTF_Init failed: " << TTF_GetError() << '\n';
    }
    ~SdlFontSystem() override {
        if (ready_ && TTF_WasInit() != 0) TTF_Quit();
    }
    SdlFontSystem(const SdlFontSystem&) = delete;
    SdlFontSystem& operator=(const SdlFontSystem&) = delete;

    bool ready() const override { return ready_; }

    std::unique_ptr<FontHandle> open(const FontFile& font, int pixelSize) override {
        if (!ready_) return nullptr;
        TTF_Font* opened = TTF_OpenFontIndex(font.path.c_str(), pixelSize, font.index);
        if (opened == nullptr) return nullptr;
        return std::make_unique<TtfFont>(opened);
    }

    std::optional<FontFile> findFamily(const std::string& family) override {
        std::optional<FontFile> result;
        if (FcPattern* pattern = FcPatternCreate()) {
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
            FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult res = FcResultNoMatch;
            if (FcPattern* match = FcFontMatch(nullptr, pattern, &res)) {
                result = fileOf(match);
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pattern);
        }
        return result;
    }

    std::vector<FontFile> findCovering(const std::u32string& codepoints) override {
        std::vector<FontFile> found;
        FcPattern* pattern = FcPatternCreate();
        FcCharSet* charset = FcCharSetCreate();
        if (pattern && charset) {
            for (char32_t c : codepoints) FcCharSetAddChar(charset, static_cast<FcChar32>(c));
            FcPatternAddCharSet(pattern, FC_CHARSET, charset);
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
            FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult res = FcResultNoMatch;
            if (FcFontSet* fonts = FcFontSort(nullptr, pattern, FcTrue, nullptr, &res)) {
                for (int i = 0; i < fonts->nfont; ++i) {
                    FcCharSet* has = nullptr;
                    if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch || !has ||
                        !FcCharSetIsSubset(charset, has)) {
                        continue;
                    }
                    if (auto file = fileOf(fonts->fonts[i])) found.push_back(std::move(*file));
                }
                FcFontSetDestroy(fonts);
            }
        }
        if (charset) FcCharSetDestroy(charset);
        if (pattern) FcPatternDestroy(pattern);
        return found;
    }

private:
    bool ready_ = false;
};

}  // namespace

FontSystem& fontSystem() {
    static SdlFontSystem fonts;
    return fonts;
}

}  // namespace engine::platform

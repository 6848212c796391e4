// Text through the browser's font engine: a face is a CSS font (the game's
// shipped font files are registered with the page as font faces, a family
// name is handed to the browser as it is), always followed by the browser's
// own sans-serif, so every script the browser knows is drawn and shaped
// (Thai, Devanagari, CJK, Arabic) by the browser's fallback and shaper.
#include <emscripten.h>

#include <memory>

#include "engine/platform/Platform.h"

// The CSS font list for a font file or family; 0 when the file is not a font.
// Written into `out` (at most `capacity` bytes with the terminator).
EM_JS(int, web_font_css, (const char* path, char* out, int capacity), {
    const css = Module.webPlatform.fontCss(UTF8ToString(path));
    if (css === null) return 0;
    stringToUTF8(css, out, capacity);
    return 1;
});

// Ascent, descent and line skip in pixels of the CSS font at a pixel size.
EM_JS(void, web_font_metrics, (const char* css, int pixelSize, int* metrics), {
    const m = Module.webPlatform.fontMetrics(UTF8ToString(css), pixelSize);
    HEAP32[metrics >> 2] = m.ascent;
    HEAP32[(metrics >> 2) + 1] = m.descent;
    HEAP32[(metrics >> 2) + 2] = m.lineSkip;
});

EM_JS(int, web_font_measure, (const char* css, int pixelSize, int rightToLeft, const char* text), {
    return Module.webPlatform.measureText(UTF8ToString(css), pixelSize, rightToLeft !== 0, UTF8ToString(text));
});

// Draws one line into the page's text canvas; its size comes back in size[0..1].
EM_JS(void, web_font_render, (const char* css, int pixelSize, int rightToLeft, const char* text, int r, int g, int b,
                              int* size), {
    const drawn = Module.webPlatform.renderText(UTF8ToString(css), pixelSize, rightToLeft !== 0, UTF8ToString(text),
                                                r, g, b);
    HEAP32[size >> 2] = drawn.width;
    HEAP32[(size >> 2) + 1] = drawn.height;
});

// The pixels of the line drawn last.
EM_JS(void, web_font_copy, (unsigned char* out), { HEAPU8.set(Module.webPlatform.lastText(), out); });

namespace engine::platform {
namespace {

constexpr int kCssCapacity = 512;

class BrowserFont : public FontHandle {
public:
    BrowserFont(std::string css, int pixelSize) : css_(std::move(css)), pixelSize_(pixelSize) {
        int metrics[3] = {0, 0, 0};
        web_font_metrics(css_.c_str(), pixelSize_, metrics);
        ascent_ = metrics[0];
        descent_ = metrics[1];
        lineSkip_ = metrics[2];
    }
    int ascent() const override { return ascent_; }
    int descent() const override { return descent_; }
    int lineSkip() const override { return lineSkip_; }
    // The browser falls back per character to a font that has it.
    bool hasGlyph(char32_t /*codepoint*/) const override { return true; }
    void setShaping(const char* /*scriptTag*/, bool rightToLeft) override { rightToLeft_ = rightToLeft; }
    std::optional<int> measure(const std::string& utf8) override {
        return web_font_measure(css_.c_str(), pixelSize_, rightToLeft_ ? 1 : 0, utf8.c_str());
    }
    std::optional<Pixels> render(const std::string& utf8, const Color3B& color) override {
        int size[2] = {0, 0};
        web_font_render(css_.c_str(), pixelSize_, rightToLeft_ ? 1 : 0, utf8.c_str(), color.r, color.g, color.b, size);
        if (size[0] <= 0 || size[1] <= 0) return std::nullopt;
        Pixels pixels;
        pixels.width = size[0];
        pixels.height = size[1];
        pixels.rgba.resize(static_cast<std::size_t>(size[0]) * static_cast<std::size_t>(size[1]) * 4);
        web_font_copy(pixels.rgba.data());
        return pixels;
    }

private:
    std::string css_;
    int pixelSize_;
    int ascent_ = 0;
    int descent_ = 0;
    int lineSkip_ = 0;
    bool rightToLeft_ = false;
};

// Families are not files here: "family:NAME" stands for the browser's font of that name.
constexpr const char* kFamilyPrefix = "family:";

class BrowserFonts : public FontSystem {
public:
    bool ready() const override { return true; }
    std::unique_ptr<FontHandle> open(const FontFile& font, int pixelSize) override {
        if (pixelSize <= 0) return nullptr;
        char css[kCssCapacity] = {};
        if (web_font_css(font.path.c_str(), css, kCssCapacity) == 0) return nullptr;
        return std::make_unique<BrowserFont>(css, pixelSize);
    }
    std::optional<FontFile> findFamily(const std::string& family) override {
        return FontFile{std::string(kFamilyPrefix) + family, 0};
    }
    // The browser's own fallback covers whatever it has a font for.
    std::vector<FontFile> findCovering(const std::u32string& /*codepoints*/) override {
        return {FontFile{std::string(kFamilyPrefix) + "sans-serif", 0}};
    }
};

}  // namespace

FontSystem& fontSystem() {
    static BrowserFonts fonts;
    return fonts;
}

}  // namespace engine::platform

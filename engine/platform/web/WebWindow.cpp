// The page's canvas as the engine's window: the draw list drawn with WebGL,
// pointer, wheel and key events of the canvas as input, the tab's
// visibility as minimising and restoring. A frame whose draw list equals the
// one drawn last is not drawn again (the canvas keeps showing it), so an idle
// screen costs the browser no drawing.
#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Font.h"
#include "engine/platform/Platform.h"
#include "engine/platform/web/WebKeys.h"
#include "engine/render/PixelMapping.h"

// Sets the canvas's drawing buffer to its size on screen; size[] gets its
// size in CSS pixels and in device pixels.
EM_JS(void, web_canvas_size, (float* size), {
    const s = Module.webPlatform.canvasSize();
    HEAPF32[size >> 2] = s.width;
    HEAPF32[(size >> 2) + 1] = s.height;
    HEAPF32[(size >> 2) + 2] = s.pixelWidth;
    HEAPF32[(size >> 2) + 3] = s.pixelHeight;
});

EM_JS(void, web_input_start, (), { Module.webPlatform.startInput(); });

// The next input event: kind and flags in ints[], positions in floats[], the
// key's name in key (at most 32 bytes). 0 when none is waiting.
EM_JS(int, web_input_next, (int* ints, float* floats, char* key), {
    const e = Module.webPlatform.nextEvent();
    if (!e) return 0;
    HEAP32[ints >> 2] = e.kind;
    HEAP32[(ints >> 2) + 1] = e.primary ? 1 : 0;
    HEAP32[(ints >> 2) + 2] = e.held ? 1 : 0;
    HEAP32[(ints >> 2) + 3] = e.pressed ? 1 : 0;
    HEAP32[(ints >> 2) + 4] = (e.ctrl ? 1 : 0) | (e.shift ? 2 : 0) | (e.alt ? 4 : 0);
    HEAPF32[floats >> 2] = e.x || 0;
    HEAPF32[(floats >> 2) + 1] = e.y || 0;
    HEAPF32[(floats >> 2) + 2] = e.wheel || 0;
    HEAPF32[(floats >> 2) + 3] = e.width || 0;
    HEAPF32[(floats >> 2) + 4] = e.height || 0;
    stringToUTF8(e.key || "", key, 32);
    return 1;
});

namespace engine::platform {
namespace {

using Kind = InputEvent::Kind;

// The kinds as the page numbers them (WebPlatform.js, `EventKind`).
constexpr Kind kKinds[] = {Kind::Other,    Kind::PointerDown, Kind::PointerMove, Kind::PointerUp,
                           Kind::Wheel,    Kind::Key,         Kind::Resized,     Kind::Minimized,
                           Kind::Restored, Kind::FocusLost,   Kind::FocusGained, Kind::CloseRequested};

// Turns pixel positions, counted from the top left, into clip space, where y points up. With a 480
// by 800 viewport, pixel (0, 0) becomes (-1, 1), (240, 200) becomes (0, 0.5) and (480, 800)
// becomes (1, -1).
constexpr const char* kVertexShader = R"(
attribute vec2 position;
attribute vec2 texCoord;
attribute vec4 color;
uniform vec2 viewport;
varying vec2 uv;
varying vec4 tint;
void main() {
    uv = texCoord;
    tint = color;
    gl_Position = vec4(position.x / viewport.x * 2.0 - 1.0, 1.0 - position.y / viewport.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D picture;
varying vec2 uv;
varying vec4 tint;
void main() { gl_FragColor = texture2D(picture, uv) * tint; }
)";

// One corner as it lies in the vertex buffer: eight floats, 32 bytes. The offsets given to
// glVertexAttribPointer in start() repeat this order, so the two must change together.
struct Vertex {
    float x, y, u, v, r, g, b, a;
};

// A fingerprint of everything a draw list shows, to skip drawing it twice.
class Fingerprint {
public:
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= bytes[i];
            hash_ *= 1099511628211ull;
        }
    }
    // Hashes the value's bytes as they lie in memory, so T must have no padding, whose bytes are
    // undefined. Points, rectangles and colours are therefore fed in one number at a time.
    template <class T>
    void value(const T& v) {
        add(&v, sizeof v);
    }
    // The length goes in too, to keep neighbouring strings apart: without it, "ab" then "c" would
    // hash the same as "a" then "bc".
    void text(const std::string& s) {
        add(s.data(), s.size());
        value(s.size());
    }
    std::uint64_t hash() const { return hash_; }

private:
    std::uint64_t hash_ = 1469598103934665603ull;
};

void addQuad(Fingerprint& f, const Quad& q) {
    for (const Vec2& p : q) {
        f.value(p.x);
        f.value(p.y);
    }
}

void addRect(Fingerprint& f, const Rect& r) {
    f.value(r.origin.x);
    f.value(r.origin.y);
    f.value(r.size.width);
    f.value(r.size.height);
}

// Covers the mapping as well as the commands, because the same list at another scale or offset
// lands on other pixels. The command's index tells the kinds apart; a ClipPop adds nothing else. A
// field that changes what is drawn must be hashed here, otherwise a frame that differs only in it
// is taken for the last one and not drawn.
std::uint64_t fingerprintOf(const DrawList& list, const render::PixelMapping& mapping) {
    Fingerprint f;
    f.value(mapping.scaleX);
    f.value(mapping.scaleY);
    f.value(mapping.offsetX);
    f.value(mapping.offsetY);
    for (const DrawCommand& command : list.commands()) {
        f.value(command.index());
        if (const auto* quad = std::get_if<TexturedQuad>(&command)) {
            f.value(quad->image.get());
            if (quad->image) {
                f.value(quad->image->getWidth());
                f.value(quad->image->getHeight());
            }
            addQuad(f, quad->corners);
            addRect(f, quad->sourceRect);
            f.value(quad->tint.r);
            f.value(quad->tint.g);
            f.value(quad->tint.b);
            f.value(quad->alpha);
        } else if (const auto* run = std::get_if<TextRun>(&command)) {
            f.text(run->text);
            f.text(run->fontPath);
            f.value(run->fontFaceIndex);
            f.value(run->fontSize);
            f.value(run->ascent);
            addQuad(f, run->corners);
            f.value(run->scale.x);
            f.value(run->scale.y);
            f.value(run->color.r);
            f.value(run->color.g);
            f.value(run->color.b);
            f.value(run->alpha);
        } else if (const auto* push = std::get_if<ClipPush>(&command)) {
            addRect(f, push->rect);
        } else if (const auto* fade = std::get_if<FadeOverlay>(&command)) {
            addRect(f, fade->rect);
            f.value(fade->color.r);
            f.value(fade->color.g);
            f.value(fade->color.b);
            f.value(fade->alpha);
        }
    }
    return f.hash();
}

// Does not look at the compile status: a shader that failed to compile makes the link fail, and
// start() checks that.
GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Frames between sweeps of textures whose picture has gone or whose text was not drawn.
constexpr unsigned long kSweepInterval = 60;
// Counted in drawn frames, since skipped ones do not advance frame_. With a sweep every 60 frames,
// a text last used in frame 100 survives the sweep at 180 and goes at 240.
constexpr unsigned long kTextKeepFrames = 120;

// Draws a list in batches: consecutive quads with the same texture are gathered in vertices_ and
// go out in one draw call, made by flush(). Code that changes the batch's texture or the scissor
// box has to flush first. start() must have succeeded before draw(), as it creates the context and
// the objects draw() uses.
class WebGlDrawer {
public:
    bool start(std::string& error) {
        EmscriptenWebGLContextAttributes attributes;
        emscripten_webgl_init_context_attributes(&attributes);
        attributes.alpha = EM_FALSE;
        attributes.depth = EM_FALSE;
        attributes.stencil = EM_FALSE;
        attributes.antialias = EM_FALSE;
        attributes.premultipliedAlpha = EM_FALSE;
        context_ = emscripten_webgl_create_context("#canvas", &attributes);
        if (context_ <= 0) {
            error = "this browser cannot draw with WebGL";
            return false;
        }
        emscripten_webgl_make_context_current(context_);
        program_ = glCreateProgram();
        glAttachShader(program_, compile(GL_VERTEX_SHADER, kVertexShader));
        glAttachShader(program_, compile(GL_FRAGMENT_SHADER, kFragmentShader));
        // Attribute locations take effect at the next link, so they are bound before
        // glLinkProgram. The vertex pointers below use the same numbers.
        glBindAttribLocation(program_, 0, "position");
        glBindAttribLocation(program_, 1, "texCoord");
        glBindAttribLocation(program_, 2, "color");
        glLinkProgram(program_);
        GLint linked = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &linked);
        if (linked == 0) {
            error = "the page's WebGL shaders do not link";
            return false;
        }
        glUseProgram(program_);
        viewport_ = glGetUniformLocation(program_, "viewport");
        glUniform1i(glGetUniformLocation(program_, "picture"), 0);
        glGenBuffers(1, &buffer_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        // Each pointer remembers the buffer bound at the time of the call, so buffer_ must be
        // bound by now. It stays bound, and flush() just refills it. Position starts at byte 0 of
        // a vertex, texture coordinates at 8 and colour at 16.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(2 * sizeof(float)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(4 * sizeof(float)));
        // One white pixel is the texture of fades and of quads without a picture: multiplied by
        // the tint it gives the plain colour, so they need no shader of their own.
        const std::uint8_t white[4] = {255, 255, 255, 255};
        white_ = makeTexture(1, 1, white);
        glEnable(GL_BLEND);
        // Colours are not premultiplied, hence the source factor of alpha. Alpha has its own
        // factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 = 1, where the
        // colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        return true;
    }

    void draw(const DrawList& list, const render::PixelMapping& mapping, int width, int height) {
        const std::uint64_t fingerprint = fingerprintOf(list, mapping);
        // The size is compared separately because the fingerprint does not contain it. Returning
        // here leaves frame_ alone, so sweeps and the ageing of text textures stand still while
        // nothing changes.
        if (fingerprint == lastFingerprint_ && width == lastWidth_ && height == lastHeight_) return;
        lastFingerprint_ = fingerprint;
        lastWidth_ = width;
        lastHeight_ = height;
        ++frame_;
        width_ = width;
        height_ = height;
        glViewport(0, 0, width, height);
        glUniform2f(viewport_, static_cast<float>(width), static_cast<float>(height));
        // glClear respects the scissor box, so the test must be off for the whole canvas to be
        // cleared.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        clips_.clear();
        for (const DrawCommand& command : list.commands()) {
            if (const auto* push = std::get_if<ClipPush>(&command)) {
                // The scissor box applies when a draw call is made, not when a quad is gathered,
                // so quads from before the push must go out under the old box. The same holds for
                // the pop below.
                flush();
                clips_.push(mapping.toPixelRect(push->rect));
                applyClip();
                continue;
            }
            if (std::holds_alternative<ClipPop>(command)) {
                flush();
                clips_.pop();
                applyClip();
                continue;
            }
            // Comes after the push and pop cases, so clips are still tracked while everything is
            // hidden and drawing resumes once the hiding clip is popped.
            if (clips_.clipsEverything()) continue;
            if (const auto* quad = std::get_if<TexturedQuad>(&command)) {
                drawQuad(*quad, mapping);
            } else if (const auto* run = std::get_if<TextRun>(&command)) {
                drawText(*run, mapping);
            } else if (const auto* fade = std::get_if<FadeOverlay>(&command)) {
                if (fade->alpha <= 0.0f) continue;
                const Rect& r = fade->rect;
                const Quad corners{Vec2{r.getMinX(), r.getMinY()}, Vec2{r.getMaxX(), r.getMinY()},
                                   Vec2{r.getMaxX(), r.getMaxY()}, Vec2{r.getMinX(), r.getMaxY()}};
                add(white_, corners, {0, 0, 0, 0}, {0, 0, 0, 0}, fade->color, fade->alpha, mapping);
            }
        }
        flush();
        glDisable(GL_SCISSOR_TEST);
        // Runs after the last flush, when no gathered vertex refers to a texture that the sweep
        // may delete.
        if (frame_ % kSweepInterval == 0) sweep();
    }

private:
    // Leaves the new texture bound and notes that in bound_. The default minifying filter expects
    // mipmaps, which are not made here, and GLES 2 needs clamped edges for textures whose sides
    // are not powers of two.
    GLuint makeTexture(int width, int height, const std::uint8_t* rgba) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        bound_ = texture;
        return texture;
    }

    GLuint imageTexture(const std::shared_ptr<const Image>& image) {
        auto found = images_.find(image.get());
        if (found != images_.end()) {
            // The same address may hold a newer picture once the old one is gone.
            if (found->second.image.lock() == image) return found->second.texture;
            if (found->second.texture != 0) glDeleteTextures(1, &found->second.texture);
            images_.erase(found);
        }
        GLuint texture = 0;
        // The pixels must fill four bytes each, 400 for a 10 by 10 picture, or glTexImage2D would
        // read past their end. A picture that fails this is still entered, with texture 0, and
        // drawQuad() leaves it out.
        if (image->getWidth() > 0 && image->getHeight() > 0 &&
            image->getPixels().size() >= static_cast<std::size_t>(image->getWidth()) * image->getHeight() * 4) {
            flush();
            texture = makeTexture(image->getWidth(), image->getHeight(), image->getPixels().data());
        }
        images_[image.get()] = ImageTexture{image, texture};
        return texture;
    }

    void drawQuad(const TexturedQuad& quad, const render::PixelMapping& mapping) {
        if (quad.alpha <= 0.0f) return;
        if (!quad.image) {
            add(white_, quad.corners, {0, 0, 0, 0}, {0, 0, 0, 0}, quad.tint, quad.alpha, mapping);
            return;
        }
        const GLuint texture = imageTexture(quad.image);
        if (texture == 0) return;
        // sourceRect is in picture pixels. In a 200 by 100 picture, a rectangle at (50, 0) of 100
        // by 50 gives u from 0.25 to 0.75 and v from 0 to 0.5. The bottom corners get the larger
        // v, because the first row uploaded is the picture's top.
        const auto w = static_cast<float>(quad.image->getWidth());
        const auto h = static_cast<float>(quad.image->getHeight());
        const float left = quad.sourceRect.getMinX() / w;
        const float right = quad.sourceRect.getMaxX() / w;
        const float top = quad.sourceRect.getMinY() / h;
        const float bottom = quad.sourceRect.getMaxY() / h;
        add(texture, quad.corners, {left, right, right, left}, {bottom, bottom, top, top}, quad.tint, quad.alpha,
            mapping);
    }

    void drawText(const TextRun& run, const render::PixelMapping& mapping) {
        if (run.alpha <= 0.0f || run.text.empty()) return;
        const float pixelsPerUnit = std::max(mapping.scaleX, mapping.scaleY);
        const std::optional<TextRunPixels> measures = textRunPixels(run, pixelsPerUnit);
        if (!measures) return;
        // Colour and alpha are left out of the key: the text is rasterised in opaque white and
        // tinted when drawn, so a text that fades or changes colour keeps its texture.
        TextKey key{run.text,        run.fontPath,     run.fontFaceIndex, measures->fontPixelSize,
                    measures->width, measures->height, measures->baseline};
        auto found = texts_.find(key);
        if (found == texts_.end()) {
            TextRun white = run;
            white.color = Color3B::WHITE;  // tinted per vertex
            white.alpha = 1.0f;
            GLuint texture = 0;
            if (const std::optional<Image> pixels = rasterizeTextRun(white, pixelsPerUnit)) {
                flush();
                texture = makeTexture(pixels->getWidth(), pixels->getHeight(), pixels->getPixels().data());
            }
            // A text that could not be rasterised is kept with texture 0, so it is not tried again
            // in each frame while it stays in use.
            found = texts_.emplace(std::move(key), TextTexture{texture, frame_}).first;
        }
        found->second.lastUsed = frame_;
        if (found->second.texture == 0) return;
        add(found->second.texture, run.corners, {0, 1, 1, 0}, {1, 1, 0, 0}, run.color, run.alpha, mapping);
    }

    // Two triangles of one quad; corners bottom-left, bottom-right, top-right, top-left.
    void add(GLuint texture, const Quad& corners, const std::array<float, 4>& u, const std::array<float, 4>& v,
             const Color3B& color, float alpha, const render::PixelMapping& mapping) {
        // flush() draws with batchTexture_, so the gathered quads must go out before it changes.
        if (texture != batchTexture_) {
            flush();
            batchTexture_ = texture;
        }
        const float r = static_cast<float>(color.r) / 255.0f;
        const float g = static_cast<float>(color.g) / 255.0f;
        const float b = static_cast<float>(color.b) / 255.0f;
        const float a = std::clamp(alpha, 0.0f, 1.0f);
        // Both triangles share the diagonal from corner 0 to corner 2, so the corners must go
        // round the quad in order; otherwise the triangles would overlap and leave a gap.
        static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
        for (const int i : kOrder) {
            const Vec2 p = mapping.toPixel(corners[static_cast<std::size_t>(i)]);
            vertices_.push_back({p.x, p.y, u[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(i)], r, g, b, a});
        }
    }

    // Does nothing when no vertices are gathered, so callers need not check. glBufferData replaces
    // the buffer's whole contents, which is why each batch is drawn from vertex 0.
    void flush() {
        if (vertices_.empty()) return;
        if (bound_ != batchTexture_) {
            glBindTexture(GL_TEXTURE_2D, batchTexture_);
            bound_ = batchTexture_;
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
        vertices_.clear();
    }

    // Has to follow each push or pop, with the batch already flushed. No current box means no
    // clipping. Boxes count y from the top: in a canvas 800 pixels high, a box at y 100 with
    // height 50 gets the scissor origin 800 - 100 - 50 = 650. Negative sizes are raised to 0, as
    // glScissor rejects them.
    void applyClip() {
        const std::optional<render::PixelRect> box = clips_.current();
        if (!box) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        glEnable(GL_SCISSOR_TEST);
        // GL counts rows from the bottom.
        glScissor(box->x, height_ - box->y - box->h, std::max(0, box->w), std::max(0, box->h));
    }

    void sweep() {
        for (auto it = images_.begin(); it != images_.end();) {
            if (it->second.image.expired()) {
                if (it->second.texture != 0) glDeleteTextures(1, &it->second.texture);
                it = images_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = texts_.begin(); it != texts_.end();) {
            // lastUsed is never ahead of frame_, so the unsigned subtraction cannot wrap.
            if (frame_ - it->second.lastUsed > kTextKeepFrames) {
                if (it->second.texture != 0) glDeleteTextures(1, &it->second.texture);
                it = texts_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // The weak pointer lets a picture be freed while its texture is cached, and shows sweep() when
    // that has happened.
    struct ImageTexture {
        std::weak_ptr<const Image> image;
        GLuint texture = 0;
    };
    using TextKey = std::tuple<std::string, std::string, int, int, int, int, int>;
    struct TextTexture {
        GLuint texture = 0;
        unsigned long lastUsed = 0;
    };

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    GLuint program_ = 0;
    GLint viewport_ = -1;
    GLuint buffer_ = 0;
    GLuint white_ = 0;
    // The texture the gathered vertices need; bound_ is the one last bound in GL. They may differ
    // until flush() binds this one.
    GLuint batchTexture_ = 0;
    GLuint bound_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<Vertex> vertices_;
    std::map<const Image*, ImageTexture> images_;
    std::map<TextKey, TextTexture> texts_;
    render::ClipStack clips_;
    unsigned long frame_ = 0;
    std::uint64_t lastFingerprint_ = 0;
    // The width passed in is at least 1, so the first frame is drawn whatever its fingerprint is.
    int lastWidth_ = -1;
    int lastHeight_ = -1;
};

// Keeps the canvas's size in two units: points_ in CSS pixels, and pixels_ for the drawing buffer
// that present() draws to. Both change only in measure(), which runs at open and on each Resized
// event.
class CanvasWindow : public Window {
public:
    bool open(const WindowOptions& /*options*/, Renderer /*renderer*/, std::string& error) override {
        // The canvas is as large as the page makes it; the asked size is the desktop's.
        if (!drawer_.start(error)) return false;
        measure();
        web_input_start();
        return true;
    }

    bool pollEvent(InputEvent& event) override {
        int ints[5] = {};
        float floats[5] = {};
        char key[32] = {};
        if (web_input_next(ints, floats, key) == 0) return false;
        event = InputEvent{};
        // A number outside kKinds becomes Other and the method still returns true, since false
        // means that no event is waiting.
        const int kind = ints[0];
        event.kind = kind >= 0 && kind < static_cast<int>(std::size(kKinds)) ? kKinds[kind] : Kind::Other;
        event.primary = ints[1] != 0;
        event.held = ints[2] != 0;
        event.pressed = ints[3] != 0;
        event.modifiers = KeyModifiers{.control = (ints[4] & 1) != 0, .shift = (ints[4] & 2) != 0,
                                       .alt = (ints[4] & 4) != 0};
        event.x = floats[0];
        event.y = floats[1];
        event.wheel = floats[2];
        if (event.kind == Kind::Key) event.key = web::engineKeyFor(key);
        // Measuring also sets the drawing buffer to the new size, so by the time the caller sees
        // the event, sizeInPoints() and sizeInPixels() already match it.
        if (event.kind == Kind::Resized) {
            measure();
            event.width = static_cast<int>(points_.width);
            event.height = static_cast<int>(points_.height);
        }
        return true;
    }

    // Returns at once: waiting would block the page's one thread, and no browser event could
    // arrive meanwhile.
    bool waitEvent(double /*seconds*/) override { return false; }
    Size sizeInPoints() const override { return points_; }
    Size sizeInPixels() const override { return pixels_; }

    void present(const DrawList& list, const render::PixelMapping& mapping) override {
        drawer_.draw(list, mapping, static_cast<int>(pixels_.width), static_cast<int>(pixels_.height));
    }

    bool capture(const DrawList& /*list*/, const Size& /*design*/, int /*width*/, int /*height*/,
                 const std::string& /*path*/, std::string& error) override {
        error = "the page draws only into its canvas (take screenshots with the browser)";
        return false;
    }

    std::string rendererName() const override { return "webgl"; }

private:
    // Raises each side to at least 1, so a canvas that measures 0 does not make the vertex shader
    // divide by zero.
    void measure() {
        float size[4] = {};
        web_canvas_size(size);
        points_ = {std::max(1.0f, size[0]), std::max(1.0f, size[1])};
        pixels_ = {std::max(1.0f, size[2]), std::max(1.0f, size[3])};
    }

    WebGlDrawer drawer_;
    Size points_{480.0f, 800.0f};
    Size pixels_{480.0f, 800.0f};
};

}  // namespace

std::unique_ptr<Window> createWindow() { return std::make_unique<CanvasWindow>(); }

}  // namespace engine::platform

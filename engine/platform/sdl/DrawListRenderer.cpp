/*
 * Turns a list of draw commands into SDL calls, in order, while keeping the textures it needs from
 * frame to frame. The render method resets the counters and the clip stack, then hands a quad or
 * text run to its draw method, which finds or makes a texture and passes corners and texture
 * coordinates on to drawQuad. The frame counter stamps text textures as they are used, and sweep
 * frees those whose stamp has grown old. Cached textures belong to the SDL renderer that made
 * them, so they must be dropped before it is destroyed.
 */
#include "engine/platform/sdl/DrawListRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/Font.h"

namespace engine::render {
namespace {

// Drop bookkeeping for vanished images and unused text this often (frames).
constexpr unsigned long kSweepInterval = 60;
// A text texture not drawn for this many frames is freed.
constexpr unsigned long kTextKeepFrames = 120;

// Clamping comes first so that an alpha outside 0 to 1 cannot wrap around in the byte: 1.2 gives
// 255, and 0.5 gives 127.5, rounded to 128.
std::uint8_t alphaByte(float alpha) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

DrawListRenderer::~DrawListRenderer() { dropTextures(); }

// Entries may hold a null texture for something that could not be made. Clearing the maps forgets
// those failures too, so the next draw tries again.
void DrawListRenderer::dropTextures() {
    for (auto& [key, entry] : images_) {
        if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
    }
    for (auto& [key, entry] : texts_) {
        if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
    }
    images_.clear();
    texts_.clear();
}

void DrawListRenderer::setRenderer(SDL_Renderer* renderer) {
    if (renderer == renderer_) return;
    // A texture works only with the renderer that created it, so none can be carried over to the
    // new one.
    dropTextures();
    renderer_ = renderer;
}

// Looks the image up by address and uploads its pixels on a miss. The entry holds only a weak
// reference, so caching a texture does not keep the decoded image alive.
SDL_Texture* DrawListRenderer::imageTexture(const std::shared_ptr<const Image>& image) {
    auto found = images_.find(image.get());
    if (found != images_.end()) {
        // The same address may belong to a newer image once the old one is gone.
        if (found->second.image.lock() == image) return found->second.texture;
        if (found->second.texture != nullptr) SDL_DestroyTexture(found->second.texture);
        images_.erase(found);
    }
    SDL_Texture* texture = nullptr;
    // SDL reads height rows of width * 4 bytes without knowing the buffer's size, so a short
    // buffer is refused here. A 64 by 32 image needs 8192 bytes. The cast makes the product a
    // size_t before it can overflow an int.
    if (image->getWidth() > 0 && image->getHeight() > 0 &&
        image->getPixels().size() >= static_cast<std::size_t>(image->getWidth()) * image->getHeight() * 4) {
        texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image->getWidth(),
                                    image->getHeight());
        if (texture != nullptr) {
            SDL_UpdateTexture(texture, nullptr, image->getPixels().data(), image->getWidth() * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            ++stats_.texturesCreated;
        }
    }
    // A texture that cannot be made is remembered as none, so it is not retried every frame.
    images_[image.get()] = ImageTexture{image, texture};
    return texture;
}

// Measures the run first, because the measures complete the cache key and glyphs then need
// rasterising only on a miss. A run without measures returns null and leaves no entry behind.
SDL_Texture* DrawListRenderer::textTexture(const TextRun& run, const PixelMapping& mapping) {
    // Glyphs as sharp as the screen shows them.
    const float pixelsPerUnit = std::max(mapping.scaleX, mapping.scaleY);
    const std::optional<TextRunPixels> measures = textRunPixels(run, pixelsPerUnit);
    if (!measures) return nullptr;

    // Colour and alpha are not part of the key, so the same words in red and in blue share one
    // texture. The views borrow the run's strings; they are copied only when a new entry is
    // stored.
    const TextKeyView key{run.text,        run.fontPath,     run.fontFaceIndex, measures->fontPixelSize,
                          measures->width, measures->height, measures->baseline};
    auto found = texts_.find(key);
    if (found != texts_.end()) {
        // Renewing the stamp is what keeps sweep from freeing a text that is still on screen.
        found->second.lastUsed = frame_;
        return found->second.texture;
    }

    // Tinting multiplies the texture's colours, so white glyphs come out in exactly the run's
    // colour, and full alpha leaves the fading to drawQuad.
    TextRun white = run;
    white.color = Color3B::WHITE;  // the colour is applied per vertex
    white.alpha = 1.0f;
    SDL_Texture* texture = nullptr;
    if (const std::optional<Image> pixels = rasterizeTextRun(white, pixelsPerUnit)) {
        texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels->getWidth(),
                                    pixels->getHeight());
        if (texture != nullptr) {
            SDL_UpdateTexture(texture, nullptr, pixels->getPixels().data(), pixels->getWidth() * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            ++stats_.texturesCreated;
        }
    }
    // A failed text is stored as null as well, so it is not rasterised again until sweep removes
    // the entry.
    texts_.emplace(TextKey(key), TextTexture{texture, frame_});
    return texture;
}

// Expects corners, u and v in the same order: bottom-left, bottom-right, top-right, top-left. A
// null texture means a plain fill in the given colour.
void DrawListRenderer::drawQuad(SDL_Texture* texture, const Quad& corners, const float (&u)[4], const float (&v)[4],
                                const Color3B& color, float alpha, const PixelMapping& mapping) {
    const SDL_Color vertexColor{color.r, color.g, color.b, alphaByte(alpha)};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = mapping.toPixel(corners[static_cast<std::size_t>(i)]);
        vertices[i].position = SDL_FPoint{p.x, p.y};
        vertices[i].color = vertexColor;
        vertices[i].tex_coord = SDL_FPoint{u[i], v[i]};
    }
    const SDL_FPoint& bottomLeft = vertices[0].position;
    const SDL_FPoint& bottomRight = vertices[1].position;
    const SDL_FPoint& topRight = vertices[2].position;
    const SDL_FPoint& topLeft = vertices[3].position;
    // A hundredth of a pixel absorbs rounding in the mapping. A level bottom edge and a vertical
    // right edge settle the matter for a parallelogram. A half turn also passes and is drawn with
    // both flips; a quarter turn does not.
    constexpr float kLevel = 0.01f;
    const bool upright =
        std::abs(bottomLeft.y - bottomRight.y) < kLevel && std::abs(bottomRight.x - topRight.x) < kLevel;
    if (upright) {
        // Not turned: a plain (possibly mirrored) copy, the fast path of every renderer.
        const SDL_FRect target{std::min(bottomLeft.x, bottomRight.x), std::min(topLeft.y, bottomLeft.y),
                               std::abs(bottomRight.x - bottomLeft.x), std::abs(bottomLeft.y - topLeft.y)};
        if (texture == nullptr) {
            SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, vertexColor.a);
            SDL_RenderFillRectF(renderer_, &target);
            return;
        }
        int textureWidth = 0;
        int textureHeight = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
        // SDL wants a source rectangle of positive size in texels, so the smaller coordinate comes
        // first even when they run backwards. With u from 0.25 to 0.5 on a texture 256 wide, the
        // source starts at 64 and is 64 wide.
        const float left = std::min(u[0], u[1]) * static_cast<float>(textureWidth);
        const float right = std::max(u[0], u[1]) * static_cast<float>(textureWidth);
        const float top = std::min(v[0], v[3]) * static_cast<float>(textureHeight);
        const float bottom = std::max(v[0], v[3]) * static_cast<float>(textureHeight);
        const SDL_Rect source{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                              static_cast<int>(std::lround(right - left)), static_cast<int>(std::lround(bottom - top))};
        // Mirrored when the picture's left edge lands right, or its top lands low.
        int flip = SDL_FLIP_NONE;
        // Two mirrorings cancel out: corners swapped left to right flip the copy, but not if u
        // runs backwards too. Vertically, the usual case has the top corner higher on screen and
        // the smaller v at the top, so both sides are false and nothing flips.
        if ((bottomRight.x < bottomLeft.x) != (u[1] < u[0])) flip |= SDL_FLIP_HORIZONTAL;
        if ((topLeft.y > bottomLeft.y) != (v[3] > v[0])) flip |= SDL_FLIP_VERTICAL;
        // The modulation stays on the cached texture, so it is set before each copy; otherwise a
        // shared image would keep the tint of its last use.
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, vertexColor.a);
        SDL_RenderCopyExF(renderer_, texture, &source, &target, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Turned or sheared: a fan of four triangles around the centre. (Two
    // triangles that happen to form an upright rectangle would be taken by
    // SDL's software renderer for a plain copy, losing a quarter turn.)
    SDL_Vertex fan[5] = {vertices[0], vertices[1], vertices[2], vertices[3], vertices[0]};
    // The fifth vertex took its colour from the first; its place is the middle of a diagonal.
    // Corners at (10, 40) and (30, 20) put it at (20, 30).
    fan[4].position = SDL_FPoint{(vertices[0].position.x + vertices[2].position.x) * 0.5f,
                                 (vertices[0].position.y + vertices[2].position.y) * 0.5f};
    fan[4].tex_coord = SDL_FPoint{(u[0] + u[2]) * 0.5f, (v[0] + v[2]) * 0.5f};
    // Each triple joins the centre, index 4, to one edge: bottom, right, top, then left.
    static constexpr int kFan[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
    SDL_RenderGeometry(renderer_, texture, fan, 5, kFan, 12);
}

void DrawListRenderer::drawTexturedQuad(const TexturedQuad& quad, const PixelMapping& mapping) {
    if (quad.alpha <= 0.0f) {
        ++stats_.skipped;
        return;
    }
    if (!quad.image) {
        // A plain rectangle in the tint colour.
        static constexpr float kZero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        drawQuad(nullptr, quad.corners, kZero, kZero, quad.tint, quad.alpha, mapping);
        ++stats_.quads;
        return;
    }
    SDL_Texture* texture = imageTexture(quad.image);
    if (texture == nullptr) {
        ++stats_.skipped;
        return;
    }
    const auto w = static_cast<float>(quad.image->getWidth());
    const auto h = static_cast<float>(quad.image->getHeight());
    // Source rectangles are in image pixels, while texture coordinates run from 0 to 1: pixels 32
    // to 64 of an image 128 wide become 0.25 to 0.5. A zero width or height cannot reach this
    // division, since imageTexture returns null for it.
    const float left = quad.sourceRect.getMinX() / w;
    const float right = quad.sourceRect.getMaxX() / w;
    const float top = quad.sourceRect.getMinY() / h;  // rows count from the image's top
    const float bottom = quad.sourceRect.getMaxY() / h;
    // Corners: bottom-left, bottom-right, top-right, top-left.
    const float u[4] = {left, right, right, left};
    const float v[4] = {bottom, bottom, top, top};
    drawQuad(texture, quad.corners, u, v, quad.tint, quad.alpha, mapping);
    ++stats_.quads;
}

void DrawListRenderer::drawTextRun(const TextRun& run, const PixelMapping& mapping) {
    if (run.alpha <= 0.0f || run.text.empty()) {
        ++stats_.skipped;
        return;
    }
    SDL_Texture* texture = textTexture(run, mapping);
    if (texture == nullptr) {
        ++stats_.skipped;
        return;
    }
    // The texture holds just this run, so the whole of it is stretched over the corners.
    static constexpr float kU[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    static constexpr float kV[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    drawQuad(texture, run.corners, kU, kV, run.color, run.alpha, mapping);
    ++stats_.textRuns;
}

// Brings SDL's clip rectangle in line with clips_, so it must follow each push and pop. For an
// empty box SDL keeps its former rectangle, and render holds back the drawing instead.
void DrawListRenderer::applyClip() {
    const std::optional<PixelRect> box = clips_.current();
    if (!box) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    if (box->empty()) return;  // nothing is drawn while it is active
    const SDL_Rect rect{box->x, box->y, box->w, box->h};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void DrawListRenderer::sweep() {
    for (auto it = images_.begin(); it != images_.end();) {
        // An image texture lives as long as its image, however long ago it was drawn.
        if (it->second.image.expired()) {
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            it = images_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A text last used in frame 100 is too old from frame 221 on, and goes at the next sweep,
        // in frame 240.
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void DrawListRenderer::render(const DrawList& list, const PixelMapping& mapping, const PixelRect* within) {
    if (renderer_ == nullptr) return;
    // Advanced before drawing, so texts used now carry the current number and have age zero if
    // sweep runs at the end.
    ++frame_;
    stats_ = FrameStats{};
    clips_.clear();
    // The list's own clips are cut to the box, and pop back to it.
    if (within != nullptr) clips_.push(*within);
    applyClip();
    // This mode governs the plain fills; without it a half transparent rectangle or fade would
    // replace what lies beneath. Textures carry a blend mode of their own.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    for (const DrawCommand& command : list.commands()) {
        if (const auto* push = std::get_if<ClipPush>(&command)) {
            clips_.push(mapping.toPixelRect(push->rect));
            applyClip();
            continue;
        }
        if (std::holds_alternative<ClipPop>(command)) {
            clips_.pop();
            applyClip();
            continue;
        }
        // Tested only after pushes and pops are handled, so the stack stays balanced while
        // everything is clipped away.
        if (clips_.clipsEverything()) {
            ++stats_.skipped;
            continue;
        }
        if (const auto* quad = std::get_if<TexturedQuad>(&command)) {
            drawTexturedQuad(*quad, mapping);
        } else if (const auto* run = std::get_if<TextRun>(&command)) {
            drawTextRun(*run, mapping);
        } else if (const auto* fade = std::get_if<FadeOverlay>(&command)) {
            if (fade->alpha > 0.0f) {
                const PixelRect box = mapping.toPixelRect(fade->rect);
                const SDL_Rect rect{box.x, box.y, box.w, box.h};
                SDL_SetRenderDrawColor(renderer_, fade->color.r, fade->color.g, fade->color.b, alphaByte(fade->alpha));
                SDL_RenderFillRect(renderer_, &rect);
            }
        }
    }

    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (frame_ % kSweepInterval == 0) sweep();
}

}  // namespace engine::render

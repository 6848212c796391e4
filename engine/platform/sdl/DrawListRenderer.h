#pragma once
// Draws a DrawList with an SDL renderer, in list order: textured quads (upright
// ones as plain copies, turned ones through SDL_RenderGeometry with their four
// corners, so rotation and uneven scale are exact), text runs rasterised with
// their fonts, clip boxes and fade overlays.
// Textures are made once per decoded image and once per text run and kept
// until their image goes away (or the run is unused for a while).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/DrawList.h"
#include "engine/render/PixelMapping.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::render {

struct FrameStats {
    std::size_t quads = 0;
    std::size_t textRuns = 0;
    std::size_t skipped = 0;  // clipped away or not drawable
    std::size_t texturesCreated = 0;
};

class DrawListRenderer {
public:
    // The renderer is not owned; it must outlive this object (or call
    // dropTextures() before it is destroyed).
    explicit DrawListRenderer(SDL_Renderer* renderer);
    ~DrawListRenderer();
    DrawListRenderer(const DrawListRenderer&) = delete;
    DrawListRenderer& operator=(const DrawListRenderer&) = delete;

    // Draws over what the current target holds; neither clears nor presents.
    // With `within`, nothing outside that box of pixels is touched.
    // Leaves clipping off and the draw colour black.
    void render(const DrawList& list, const PixelMapping& mapping, const PixelRect* within = nullptr);

    // Forgets every texture, e.g. when the renderer lost them (device reset).
    void dropTextures();
    // Switches to another renderer (the old one's textures are destroyed first).
    void setRenderer(SDL_Renderer* renderer);
    SDL_Renderer* renderer() const { return renderer_; }

    std::size_t imageTextureCount() const { return images_.size(); }
    std::size_t textTextureCount() const { return texts_.size(); }
    const FrameStats& lastFrame() const { return stats_; }

private:
    struct ImageTexture {
        std::weak_ptr<const Image> image;
        SDL_Texture* texture = nullptr;
    };
    // Text, font file, face index, then the run's pixel measures (font size,
    // width, height, baseline). Looked up with views, so a frame builds no key.
    using TextKey = std::tuple<std::string, std::string, int, int, int, int, int>;
    using TextKeyView = std::tuple<std::string_view, std::string_view, int, int, int, int, int>;
    // Orders stored keys and views alike by comparing both as views: clang does
    // not compare the two tuple types with each other under std::less<>.
    struct TextKeyLess {
        using is_transparent = void;
        static TextKeyView asView(const TextKeyView& key) { return key; }
        static TextKeyView asView(const TextKey& key) { return TextKeyView(key); }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return asView(a) < asView(b);
        }
    };
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        unsigned long lastUsed = 0;
    };

    SDL_Texture* imageTexture(const std::shared_ptr<const Image>& image);
    SDL_Texture* textTexture(const TextRun& run, const PixelMapping& mapping);
    void drawQuad(SDL_Texture* texture, const Quad& corners, const float (&u)[4], const float (&v)[4],
                  const Color3B& color, float alpha, const PixelMapping& mapping);
    void drawTexturedQuad(const TexturedQuad& quad, const PixelMapping& mapping);
    void drawTextRun(const TextRun& run, const PixelMapping& mapping);
    void applyClip();
    void sweep();

    SDL_Renderer* renderer_ = nullptr;
    std::map<const Image*, ImageTexture> images_;
    std::map<TextKey, TextTexture, TextKeyLess> texts_;
    ClipStack clips_;
    FrameStats stats_;
    unsigned long frame_ = 0;
};

}  // namespace engine::render

#pragma once
// What one visit of a scene produces for a renderer, in drawing order: quads,
// text runs, clip rectangles and full-screen fade overlays. All positions are in
// design space (origin bottom left, y up).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Image.h"
#include "engine/Types.h"

namespace engine {

class Node;

// Corners in the order bottom-left, bottom-right, top-right, top-left of the
// drawn rectangle in its own space (after rotation they need not be axis-aligned).
using Quad = std::array<Vec2, 4>;

struct TexturedQuad {
    std::shared_ptr<const Image> image;  // nullptr: a plain white rectangle
    Quad corners;
    // The part of the image drawn, in image pixels, origin at the image's top left.
    Rect sourceRect;
    Color3B tint = Color3B::WHITE;  // multiplies the image colour
    float alpha = 1.0f;             // 0..1, the node's own opacity
    const Node* node = nullptr;     // who drew it (for tests and debugging)
};

// One piece of a text line drawn with one font. The quad covers the run's
// line box (advance width x line height); the baseline is `ascent` below its top.
struct TextRun {
    std::string text;  // UTF-8
    std::string fontPath;
    int fontFaceIndex = 0;  // face inside a collection (.ttc)
    float fontSize = 0.0f;  // pixel size in the label's own units
    float ascent = 0.0f;    // in the label's own units
    Quad corners;
    // World units per label unit along the run's x and y axes: a scaled
    // label's quad is that much larger than its font size says.
    Vec2 scale{1.0f, 1.0f};
    Color3B color = Color3B::WHITE;
    float alpha = 1.0f;
    const Node* node = nullptr;
};

// Children drawn until the matching pop are clipped to this design-space box.
struct ClipPush {
    Rect rect;
};
struct ClipPop {};

// A full-screen rectangle of one colour (fade transitions).
struct FadeOverlay {
    Rect rect;
    Color3B color = Color3B::BLACK;
    float alpha = 0.0f;  // 0..1
};

using DrawCommand = std::variant<TexturedQuad, TextRun, ClipPush, ClipPop, FadeOverlay>;

// Whether two commands draw the same: the same kind with the same images,
// places, colours and texts (who drew them does not count).
bool drawsSame(const DrawCommand& a, const DrawCommand& b);

class DrawList {
public:
    void clear() { commands_.clear(); }
    template <class Command>
    void add(Command&& command) {
        using T = std::decay_t<Command>;
        commands_.emplace_back(std::in_place_type<T>, std::forward<Command>(command));
    }
    // A new command at the end, to be filled in where it lies.
    template <class Command>
    Command& emplace() {
        return std::get<Command>(commands_.emplace_back(std::in_place_type<Command>));
    }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::size_t size() const { return commands_.size(); }
    bool empty() const { return commands_.empty(); }

    // Convenience views in drawing order; the pointers live as long as the list.
    std::vector<const TexturedQuad*> quads() const&;
    std::vector<const TextRun*> textRuns() const&;
    std::vector<const TexturedQuad*> quads() const&& = delete;
    std::vector<const TextRun*> textRuns() const&& = delete;

    // Whether both lists draw the same picture: the same commands in the same
    // order with the same images, places, colours and texts (who drew them
    // does not count). A window draws again only when this is false.
    bool drawsSameAs(const DrawList& other) const;

private:
    std::vector<DrawCommand> commands_;
};

}  // namespace engine

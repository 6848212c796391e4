/*
 * Picks commands of one kind out of a recorded frame and decides whether two frames look alike.
 * The comparison goes from list length to command kind to the samePicture() overload for that
 * kind, so a new command type needs an overload or drawsSame() will not compile.
 */
#include "engine/DrawList.h"

namespace engine {

// The pointers lead into commands_: clearing the list, or adding a command that makes it
// reallocate, invalidates them.
std::vector<const TexturedQuad*> DrawList::quads() const& {
    std::vector<const TexturedQuad*> result;
    for (const DrawCommand& command : commands_) {
        if (const auto* quad = std::get_if<TexturedQuad>(&command)) result.push_back(quad);
    }
    return result;
}

std::vector<const TextRun*> DrawList::textRuns() const& {
    std::vector<const TextRun*> result;
    for (const DrawCommand& command : commands_) {
        if (const auto* run = std::get_if<TextRun>(&command)) result.push_back(run);
    }
    return result;
}

namespace {

// Images compare by address, so equal pixels held in two Image objects count as different.
bool samePicture(const TexturedQuad& a, const TexturedQuad& b) {
    return a.image == b.image && a.corners == b.corners && a.sourceRect == b.sourceRect && a.tint == b.tint &&
           a.alpha == b.alpha;
}

bool samePicture(const TextRun& a, const TextRun& b) {
    return a.corners == b.corners && a.color == b.color && a.alpha == b.alpha && a.scale == b.scale &&
           a.fontSize == b.fontSize && a.ascent == b.ascent && a.fontFaceIndex == b.fontFaceIndex &&
           a.text == b.text && a.fontPath == b.fontPath;
}

bool samePicture(const ClipPush& a, const ClipPush& b) { return a.rect == b.rect; }
bool samePicture(const ClipPop&, const ClipPop&) { return true; }

bool samePicture(const FadeOverlay& a, const FadeOverlay& b) {
    return a.rect == b.rect && a.color == b.color && a.alpha == b.alpha;
}

}  // namespace

bool drawsSame(const DrawCommand& a, const DrawCommand& b) {
    // Must come first: std::get below throws when b holds another kind.
    if (a.index() != b.index()) return false;
    return std::visit(
        [&b](const auto& command) { return samePicture(command, std::get<std::decay_t<decltype(command)>>(b)); }, a);
}

bool DrawList::drawsSameAs(const DrawList& other) const {
    if (commands_.size() != other.commands_.size()) return false;
    // Compared pairwise, so the same commands in another order count as a different picture.
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        if (!drawsSame(commands_[i], other.commands_[i])) return false;
    }
    return true;
}

}  // namespace engine

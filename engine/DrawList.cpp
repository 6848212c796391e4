#include "engine/DrawList.h"

namespace engine {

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

}  // namespace engine

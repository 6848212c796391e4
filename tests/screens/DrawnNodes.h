#pragma once
// Finding what a screen draws: a node by tag or name anywhere below a root,
// and the dim rectangle an overlay lays over the screen below it.
#include <string>

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace drawn {

// The first node below the root with the tag, depth first, or nullptr.
inline engine::Node* tagged(const engine::Node* root, int tag) {
    for (engine::Node* child : root->getChildren()) {
        if (child->getTag() == tag) return child;
        if (engine::Node* deeper = tagged(child, tag)) return deeper;
    }
    return nullptr;
}

// The first node below the root with the name, depth first, or nullptr.
inline engine::Node* named(const engine::Node* root, const std::string& name) {
    for (engine::Node* child : root->getChildren()) {
        if (child->getName() == name) return child;
        if (engine::Node* deeper = named(child, name)) return deeper;
    }
    return nullptr;
}

// An overlay's dim rectangle: a sprite of no picture at the bottom of its
// children, or nullptr.
inline engine::Sprite* dimRectangle(const engine::Node* overlay) {
    for (engine::Node* child : overlay->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite != nullptr && sprite->getLocalZOrder() == 0 && sprite->getFileName().empty() &&
            sprite->getChildren().empty())
            return sprite;
    }
    return nullptr;
}

}  // namespace drawn

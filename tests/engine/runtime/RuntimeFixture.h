#pragma once
// A running scene on the real director, advanced frame by frame.
#include "DirectorFixture.h"
#include "engine/Node.h"

namespace engine::testing {

class RuntimeFixture : public DirectorFixture {
protected:
    // A plain node added to `parent` (the scene by default).
    Node* addNode(int z = 0, Node* parent = nullptr) {
        Node* node = Node::create();
        (parent ? parent : scene())->addChild(node, z);
        return node;
    }
};

}  // namespace engine::testing

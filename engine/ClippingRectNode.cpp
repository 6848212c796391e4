/*
 * Draws a node's subtree through a clip rectangle, or as an ordinary node while clipping is
 * switched off; region and switch are read afresh at each visit.
 */
#include "engine/ClippingRectNode.h"

namespace engine {

ClippingRectNode* ClippingRectNode::create() { return create(Rect::ZERO); }

ClippingRectNode* ClippingRectNode::create(const Rect& clippingRegion) {
    return createAutoreleasedWith<ClippingRectNode>(&ClippingRectNode::initWithRegion, clippingRegion);
}

bool ClippingRectNode::initWithRegion(const Rect& clippingRegion) {
    // A failed base init returns before the region is stored.
    if (!Node::init()) return false;
    region_ = clippingRegion;
    return true;
}

void ClippingRectNode::visit(DrawList& list, const Transform& parentTransform) {
    if (clippingEnabled_) {
        visitClipped(list, parentTransform, region_);
    } else {
        Node::visit(list, parentTransform);
    }
}

}  // namespace engine

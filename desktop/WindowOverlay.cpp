/*
 * Keeps the overlay's parts as tagged children of the director's notification node, which is asked
 * for afresh on each call: findOverlayPart creates nothing, while overlayPart first makes the node
 * if there is none, then the part.
 */
#include "WindowOverlay.h"

#include "engine/Director.h"
#include "engine/Node.h"

namespace desktop {

engine::Node* findOverlayPart(int tag) {
    engine::Node* root = engine::Director::getInstance()->getNotificationNode();
    return root != nullptr ? root->getChildByTag(tag) : nullptr;
}

engine::Node* overlayPart(int tag) {
    engine::Director* director = engine::Director::getInstance();
    engine::Node* root = director->getNotificationNode();
    if (root == nullptr) {
        root = engine::Node::create();
        director->setNotificationNode(root);
    }
    if (engine::Node* part = root->getChildByTag(tag)) return part;
    engine::Node* part = engine::Node::create();
    root->addChild(part, tag, tag);  // parts drawn in the order of their tags
    return part;
}

}  // namespace desktop

/*
 * Supplies the shared pieces of a popup: a dim rectangle, a key listener and a delayed close. A
 * popup adds the rectangle and listener while it is set up, keeps the returned listener, and gives
 * it to stopListening() when it is destroyed.
 */
#include "screens/Overlay.h"

#include "shell/CsLayer.h"
#include "shell/SafeareaManager.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

namespace overlay {

namespace {
// 200 of 255 lets about a fifth of the screen below show through.
constexpr std::uint8_t kDimOpacity = 200;
}

engine::Sprite* addDimSprite(engine::Node* layer, engine::Size winSize) {
    engine::Sprite* dim = engine::Sprite::create();
    // The sprite has no picture; the 480 by 800 rectangle gives it its size, which the background
    // scale then stretches to the real screen.
    dim->setTextureRect(engine::Rect(0, 0, 480, 800));
    dim->setColor(engine::Color3B::BLACK);
    dim->setOpacity(kDimOpacity);
    dim->setPosition(winSize.width / 2, winSize.height / 2);
    layer->addChild(dim, 0);
    const engine::Vec2 bgScale = SafeareaManager::getInstance()->getBgScale();
    dim->setScale(bgScale.x, bgScale.y);
    return dim;
}

engine::RefPtr<engine::EventListenerKeyboard> listenForKeys(engine::Layer* layer, int priority) {
    auto* keys = engine::EventListenerKeyboard::create();
    // The callback holds a bare pointer, so the listener must not outlive the layer.
    keys->onKeyReleased = [layer](engine::KeyCode key, engine::Event* event) { layer->onKeyReleased(key, event); };
    layer->getEventDispatcher()->addEventListenerWithFixedPriority(keys, priority, layer);
    return engine::RefPtr<engine::EventListenerKeyboard>(keys);
}

engine::RefPtr<engine::EventListenerKeyboard> listenForKeys(CsLayer* layer, int priority) {
    return engine::RefPtr<engine::EventListenerKeyboard>(layer->addKeyListener(priority));
}

void stopListening(const engine::RefPtr<engine::EventListenerKeyboard>& listener) {
    if (!listener) return;
    // At shutdown the director may be gone already; asking this way avoids making a new one.
    if (engine::Director* director = engine::Director::getInstanceIfAlive()) {
        director->getEventDispatcher()->removeEventListener(listener.get());
    }
}

void removeLater(engine::Node* node, float delay) {
    // The action belongs to the node being removed, so it needs no other owner.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                             engine::CallFunc::create([node] { node->removeFromParent(); })));
}

}  // namespace overlay

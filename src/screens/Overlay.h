#pragma once
// The parts every popup overlay shares: the dimmed full-screen rectangle, the
// fixed-priority key listener, and closing a moment later.
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {
class EventListenerKeyboard;
class Layer;
class Node;
class Sprite;
}  // namespace engine

class CsLayer;

namespace overlay {

inline constexpr int kKeyListenerPriority = 1;
// The screens under the popups listen after them, so that an open popup hears
// a key first and the screen then sees it open.
inline constexpr int kScreenKeyListenerPriority = 2;

// A black rectangle over the whole screen at z-order 0 of the layer, scaled
// like the backgrounds.
engine::Sprite* addDimSprite(engine::Node* layer, engine::Size winSize);
// A listener at a fixed priority (1 unless told) that hands key releases to
// the layer; it goes with the layer.
engine::RefPtr<engine::EventListenerKeyboard> listenForKeys(engine::Layer* layer, int priority = kKeyListenerPriority);
// The same for a touch layer: its one key route (CsLayer::addKeyListener).
engine::RefPtr<engine::EventListenerKeyboard> listenForKeys(CsLayer* layer, int priority = kKeyListenerPriority);
// Removes the listener from the dispatcher, when there still is one.
void stopListening(const engine::RefPtr<engine::EventListenerKeyboard>& listener);
// Removes the node from its parent after the delay.
void removeLater(engine::Node* node, float delay);

}  // namespace overlay

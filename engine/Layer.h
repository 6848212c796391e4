#pragma once
// Layers: full-screen nodes that can take keys and touches through virtual
// handlers, and a plain coloured layer.
#include "engine/KeyCode.h"
#include "engine/Node.h"

namespace engine {

class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Touch;

class Layer : public Node {
public:
    static Layer* create() { return createAutoreleased<Layer>(); }
    ~Layer() override;
    // Sizes the layer to the design resolution.
    bool init() override;
    const char* kindName() const override { return "Layer"; }

    // On: a keyboard listener with scene-graph priority calls onKeyPressed /
    // onKeyReleased. Off: it is removed.
    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return keyboardListener_ != nullptr; }
    virtual void onKeyPressed(KeyCode key, Event* event);
    virtual void onKeyReleased(KeyCode key, Event* event);

    // On: a one-by-one touch listener with scene-graph priority calls the four
    // touch handlers below (swallowing as set). Off: it is removed.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchListener_ != nullptr; }
    void setSwallowsTouches(bool swallow);
    bool isSwallowsTouches() const { return swallowTouches_; }
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void cleanup() override;

private:
    EventListenerKeyboard* keyboardListener_ = nullptr;    // retained
    EventListenerTouchOneByOne* touchListener_ = nullptr;  // retained
    bool swallowTouches_ = true;
};

// A layer filled with one colour; the colour's alpha is the layer's opacity.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color, float width, float height);
    const char* kindName() const override { return "LayerColor"; }

    void draw(DrawList& list, const Transform& transform) override;
};

}  // namespace engine

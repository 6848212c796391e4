/*
 * Gives a node switchable key and touch input, and draws a plain coloured rectangle in LayerColor.
 * Switching input on creates a listener whose lambdas forward to the virtual handlers, so
 * subclasses just override those. The listener pointer doubles as the on/off state and holds one
 * reference, given back when input is switched off, on cleanup() or in the destructor. Each of
 * these paths but the destructor also nulls the pointer, so no reference is released twice.
 */
#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"

namespace engine {

Layer::~Layer() {
    // The node's destructor removes the listeners from the dispatcher.
    if (keyboardListener_) keyboardListener_->release();
    if (touchListener_) touchListener_->release();
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setKeyboardEnabled(bool enabled) {
    // Asking for the current state does nothing; a second listener would deliver each key twice
    // and lose the pointer to the first.
    if (enabled == isKeyboardEnabled()) return;
    if (enabled) {
        keyboardListener_ = EventListenerKeyboard::create();
        keyboardListener_->retain();
        keyboardListener_->onKeyPressed = [this](KeyCode key, Event* event) { onKeyPressed(key, event); };
        keyboardListener_->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboardListener_, this);
        // A layer that is not running yet must not receive keys, so its listeners wait in the
        // paused state.
        if (!isRunning()) getEventDispatcher()->pauseEventListenersForTarget(this);
    } else {
        // The dispatcher lets go first, while our reference still keeps the listener alive.
        getEventDispatcher()->removeEventListener(keyboardListener_);
        keyboardListener_->release();
        keyboardListener_ = nullptr;
    }
}

void Layer::onKeyPressed(KeyCode, Event*) {}
void Layer::onKeyReleased(KeyCode, Event*) {}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == isTouchEnabled()) return;
    if (enabled) {
        touchListener_ = EventListenerTouchOneByOne::create();
        touchListener_->retain();
        touchListener_->setSwallowTouches(swallowTouches_);
        touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        touchListener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);
        if (!isRunning()) getEventDispatcher()->pauseEventListenersForTarget(this);
    } else {
        getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_->release();
        touchListener_ = nullptr;
    }
}

// The setting is remembered for a listener created later and also passed to one that exists
// already.
void Layer::setSwallowsTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (touchListener_) touchListener_->setSwallowTouches(swallow);
}

// Answering false declines the touch, so a subclass that wants the moved and ended calls has to
// override this and return true.
bool Layer::onTouchBegan(Touch*, Event*) { return false; }
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}

void Layer::cleanup() {
    // The dispatcher drops every listener of a cleaned-up node; forget ours too.
    Node::cleanup();
    // With the pointers null the input counts as disabled, so enabling it again after a cleanup
    // builds a new listener.
    if (keyboardListener_) {
        keyboardListener_->release();
        keyboardListener_ = nullptr;
    }
    if (touchListener_) {
        touchListener_->release();
        touchListener_ = nullptr;
    }
}

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAutoreleasedWith<LayerColor>(&LayerColor::initWithColor, color, width, height);
}

bool LayerColor::init() {
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Layer::init() is named explicitly because LayerColor::init() calls this method. It sets the
    // window size, which the next line replaces with the requested one.
    if (!Layer::init()) return false;
    setContentSize(Size(width, height));
    // The colour is split between the node's colour and opacity, so later setColor() and
    // setOpacity() calls change what draw() paints.
    setColor(color.rgb());
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(DrawList& list, const Transform& transform) {
    const Size& size = getContentSize();
    if (size.width <= 0.0f || size.height <= 0.0f || getOpacity() == 0) return;
    TexturedQuad quad;
    quad.corners = quadFor(Rect(Vec2::ZERO, size), transform);
    quad.sourceRect = Rect(Vec2::ZERO, size);
    quad.tint = getColor();
    // Opacity 0..255 becomes 0..1; 51 gives 0.2.
    quad.alpha = static_cast<float>(getOpacity()) / 255.0f;
    quad.node = this;
    list.add(std::move(quad));
}

}  // namespace engine

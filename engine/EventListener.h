#pragma once
// Listeners: bundles of input call-backs registered with the EventDispatcher, which
// retains them while they are registered. A disabled listener gets nothing.
#include <functional>

#include "engine/KeyCode.h"
#include "engine/Ref.h"

namespace engine {

class Event;
class EventDispatcher;
class Node;
class Touch;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };

    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;

    Type getType() const { return _type; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // Registration state, kept by the dispatcher.
    bool isRegistered() const { return _registered; }
    bool isPaused() const { return _paused; }
    Node* getSceneGraphNode() const { return _node; }  // null for fixed priority
    int getFixedPriority() const { return _fixedPriority; }  // 0 for scene-graph priority

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;

    Type _type;
    bool _enabled = true;
    bool _registered = false;
    bool _paused = false;
    Node* _node = nullptr;  // not retained: the node removes its listeners when it goes
    int _fixedPriority = 0;
};

// Touches one at a time. onTouchBegan returning true claims the touch: this listener
// then gets its moves, end or cancellation. A swallowing claimer keeps the touch-down
// from the listeners after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool _swallow = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace engine

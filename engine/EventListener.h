#pragma once
// Listeners: bundles of input call-backs registered with the EventDispatcher, which
// retains them while they are registered. A disabled listener gets nothing.
#include <functional>

#include "engine/KeyCode.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Event;
class EventDispatcher;
class Node;
class Touch;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard, Mouse };

    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;

    Type getType() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Registration state, kept by the dispatcher.
    bool isRegistered() const { return registered_; }
    bool isPaused() const { return paused_; }
    Node* getSceneGraphNode() const { return node_; }        // null for fixed priority
    Node* getOwner() const { return owner_; }                // fixed priority: its owner, if any
    int getFixedPriority() const { return fixedPriority_; }  // 0 for scene-graph priority

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;

    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;
    Node* node_ = nullptr;   // not retained: the node removes its listeners when it goes
    Node* owner_ = nullptr;  // fixed priority: the node whose removal removes it
    int fixedPriority_ = 0;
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

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

// Mouse input that is not a touch: the wheel. scrollY is the wheel's turn in
// notches, positive when turned away from the user; the location is the pointer
// in design space.
class EventListenerMouse : public EventListener {
public:
    static EventListenerMouse* create();

    std::function<void(float scrollY, Vec2 location, Event*)> onMouseScroll;

private:
    EventListenerMouse() : EventListener(Type::Mouse) {}
};

}  // namespace engine

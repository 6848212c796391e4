#pragma once
// One input event as it travels through the listeners. A listener that handles it for
// good calls stopPropagation(); the listeners after it then get nothing.
#include "engine/KeyCode.h"
#include "engine/Types.h"

namespace engine {

class Touch;

class Event {
public:
    enum class Type { Touch, Keyboard, Mouse };

    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Type getType() const { return type_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    Type type_;
    bool stopped_ = false;
};

class EventTouch : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    EventTouch(Phase phase, Touch* touch) : Event(Type::Touch), phase_(phase), touch_(touch) {}
    Phase getPhase() const { return phase_; }
    Touch* getTouch() const { return touch_; }

private:
    Phase phase_;
    Touch* touch_;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed, KeyModifiers modifiers = {})
        : Event(Type::Keyboard), key_(key), pressed_(pressed), modifiers_(modifiers) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }
    // The modifiers held when the key went down; its release reports the same.
    KeyModifiers getModifiers() const { return modifiers_; }

private:
    KeyCode key_;
    bool pressed_;
    KeyModifiers modifiers_;
};

// The modifiers of a key event; none for any other event (or none at all).
inline KeyModifiers keyModifiersOf(const Event* event) {
    if (event == nullptr || event->getType() != Event::Type::Keyboard) return {};
    return static_cast<const EventKeyboard*>(event)->getModifiers();
}

class EventMouse : public Event {
public:
    EventMouse(float scrollY, Vec2 location) : Event(Type::Mouse), scrollY_(scrollY), location_(location) {}
    float getScrollY() const { return scrollY_; }
    Vec2 getLocation() const { return location_; }

private:
    float scrollY_;
    Vec2 location_;
};

}  // namespace engine

#pragma once
// The base of every screen operated by tapping sprites. A subclass registers
// each tappable sprite with a button id; the base hit-tests touches, dims the
// held sprite, and calls callback_btn(id) when the finger is lifted over it.
// Id 135 keeps its dimmed look after release. A touch area (the board) hears
// the touch itself, with its point. Key handling is on while the layer is on stage.
#include <functional>
#include <map>

#include "engine/EventListener.h"
#include "engine/Layer.h"

namespace engine {
class Event;
class Sprite;
class Touch;
}  // namespace engine

// A touch on an area: where the finger went down, and whether this is its
// release over the area (the point is still the one of the touch-down).
struct AreaTouch {
    engine::Vec2 point{0.0f, 0.0f};
    bool lifted = false;
};

class CsLayer : public engine::Layer {
public:
    static constexpr int kStickyId = 135;
    // The registry id of a touch area.
    static constexpr int kAreaId = -2;
    static constexpr float kPressedOpacity = 100.0f;
    static constexpr float kReleasedOpacity = 255.0f;

    CsLayer() = default;
    ~CsLayer() override;

    void onEnter() override;
    void onExit() override;

    // Sets the opacity of the sprite and of its direct children; nothing
    // before the layer's first press.
    virtual void setTouchObjectOpacity(engine::Sprite* sprite, float opacity);
    virtual void callback_btn(int id) = 0;

    // Enters a sprite with its id (a sprite already registered keeps its first id).
    void addTouchObject(engine::Sprite* sprite, int id);
    // Enters a sprite as a touch area: the handler hears the touch-down with its
    // point (in this layer's space) and the release over the area. It never dims.
    void addTouchArea(engine::Sprite* sprite, std::function<void(const AreaTouch&)> handler);
    // Takes a sprite out of the registry; a held sprite is let go without a callback.
    void removeTouchObject(engine::Sprite* sprite);
    // Registered and not destroyed.
    bool hasTouchObject(engine::Sprite* sprite) const;
    // The id a live registered sprite was entered with; -1 for any other.
    int touchIdOf(engine::Sprite* sprite) const;
    // The live registered sprite entered with the id (the first in the
    // registry's order when several share it); nullptr when there is none.
    engine::Sprite* touchObjectWithId(int id) const;
    // Takes out every sprite that is destroyed or no longer in this layer's
    // tree (a button removed without removeTouchObject). Every touch does this
    // first, so such a button is never hit; registry calls drop the destroyed
    // ones only (a button may be registered before it is added).
    void forgetGoneTouchObjects();

    // The layer's fixed-priority key listener, tied to the layer: it goes when
    // the layer is cleaned up or destroyed. From then on it is the layer's one
    // key route (its scene-graph key handling stays off), so each key release
    // reaches onKeyReleased once. A second call returns the same listener.
    engine::EventListenerKeyboard* addKeyListener(int priority);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Registry of tappable sprites (not retained: the scene graph owns them;
    // an entry whose sprite went is dropped before the registry is used).
    std::map<engine::Sprite*, int> m_touchObjects;
    engine::Sprite* m_pressedObject = nullptr;
    int m_pressedId = -1;

private:
    // Kept (retained) so that a second entry to the stage replaces it.
    engine::RefPtr<engine::EventListenerTouchOneByOne> m_touchListener;
    engine::RefPtr<engine::EventListenerKeyboard> m_fixedKeyListener;
    // Whether each registered sprite still exists.
    std::map<engine::Sprite*, engine::WeakRef<engine::Sprite>> m_touchLives;
    std::map<engine::Sprite*, std::function<void(const AreaTouch&)>> m_areas;
    engine::Vec2 m_areaDownPoint{0.0f, 0.0f};

    // The press look of a sprite that is no area.
    void showPressed(engine::Sprite* sprite, float opacity);
    // The area's handler, called on a copy (it may drop the area).
    void touchArea(engine::Sprite* sprite, const AreaTouch& touch);

    bool isAlive(engine::Sprite* sprite) const;
    bool isInTree(const engine::Sprite* sprite) const;
    void forgetTouchObjectsWhere(bool alsoOutsideTheTree);
};

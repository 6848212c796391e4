#pragma once
// The base of every screen operated by tapping sprites. A subclass registers
// each tappable sprite with a button id; the base hit-tests touches, dims the
// held sprite, and calls callback_btn(id) when the finger is lifted over it.
// Id 200 also fires at touch-down (the board) and id 135 keeps its dimmed
// look after release. Key handling is on while the layer is on stage.
#include <map>

#include "engine/EventListener.h"
#include "engine/Layer.h"

namespace engine {
class Event;
class Sprite;
class Touch;
}  // namespace engine

class CsLayer : public engine::Layer {
public:
    static constexpr int kPressDownId = 200;
    static constexpr int kStickyId = 135;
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
    // Takes a sprite out of the registry; a held sprite is let go without a callback.
    void removeTouchObject(engine::Sprite* sprite);
    bool hasTouchObject(engine::Sprite* sprite) const;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Registry of tappable sprites (not retained: the scene graph owns them).
    std::map<engine::Sprite*, int> m_touchObjects;
    engine::Sprite* m_pressedObject = nullptr;
    int m_pressedId = -1;
    engine::Vec2 m_touchPoint{0.0f, 0.0f};

private:
    // Kept (retained) so that a second entry to the stage replaces it.
    engine::RefPtr<engine::EventListenerTouchOneByOne> m_touchListener;
};

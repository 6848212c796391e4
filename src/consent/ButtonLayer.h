#pragma once
// The two layers the consent screens are built on. Both keep a list of
// registered buttons, press the one a touch starts on (the topmost, by global
// z and then by depth), follow the finger and call the button when the touch
// ends inside it; the back key calls callback_btn(nullptr, BTN_BACK).
// SBLayer is a full screen that lets touches it does not use pass on; SBPopup
// is modal: it swallows every touch and gets the back key before what lies
// beneath it.
#include <vector>

#include "consent/Button.h"
#include "engine/EventListener.h"
#include "engine/Layer.h"
#include "engine/Ref.h"

// What the two layers share: the registry, the pressed button and the dispatch.
class SBButtonLayer : public engine::Layer {
public:
    // The empty container node's local z.
    static constexpr int kContainerZ = 100;

    // Initialises the layer and adds the empty container node.
    bool init() override;

    // Registers (and retains) a button; null is ignored.
    void addButton(Button* button);
    // Unregisters and releases it.
    void removeButton(Button* button);
    // Un-presses the pressed button and forgets the touch.
    void cancelTouch();
    bool isTouchProcessing() const { return m_bTouchProcessing; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void onKeyPressed(engine::KeyCode key, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    virtual void callback_btn(Button* button, TAG_BTN tag);

protected:
    // The popup's container adds nothing to the depth of its own buttons.
    explicit SBButtonLayer(bool containerIsFlat) : containerIsFlat_(containerIsFlat) {}
    // Makes the two listeners (touch: swallowing as given) without registering them.
    void makeListeners(bool swallowTouches);
    void removeListeners();
    // The button whose depth decides an overlap: its local z, plus 10 000 times its parent's.
    long depthOf(const Button* button) const;

    engine::RefPtr<engine::EventListenerTouchOneByOne> m_pTouchListener;
    engine::RefPtr<engine::EventListenerKeyboard> m_pKeyListener;
    engine::Node* m_pContainer = nullptr;  // a child
    bool m_bTouchProcessing = false;
    Button* m_pTouched = nullptr;  // one of m_vecButton
    std::vector<engine::RefPtr<Button>> m_vecButton;

private:
    Button* buttonAt(const engine::Vec2& point) const;
    bool containerIsFlat_;
};

class SBLayer : public SBButtonLayer {
public:
    SBLayer() : SBButtonLayer(false) {}
    const char* kindName() const override { return "SBLayer"; }

    // The listeners are on stage from the end of the enter transition to the
    // start of the exit transition.
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
};

class SBPopup : public SBButtonLayer {
public:
    // Lowered by each popup on stage, so the newest one hears the back key first.
    static int _popupGravity;

    SBPopup() : SBButtonLayer(true) {}
    const char* kindName() const override { return "SBPopup"; }

    // Claims every touch.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void onEnter() override;
    void onExit() override;
};

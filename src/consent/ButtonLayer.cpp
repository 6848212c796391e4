/*
 * Turns touches and the back key into button calls for a full-screen layer and a modal popup. A
 * touch start picks a button and stores it in m_pTouched, moves update its pressed look, and the
 * end clears it and calls the button if the finger is still inside. The subclasses decide when the
 * listeners are registered and whether unused touches are claimed, and popups share _popupGravity
 * to order their back-key listeners.
 */
#include "consent/ButtonLayer.h"

#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Touch.h"

int SBPopup::_popupGravity = 0;

namespace {
constexpr long kParentDepthStep = 10000;
}

bool SBButtonLayer::init() {
    if (!Layer::init()) return false;
    m_pContainer = engine::Node::create();
    addChild(m_pContainer, kContainerZ);
    return true;
}

void SBButtonLayer::addButton(Button* button) {
    // Duplicates are not filtered out; removeButton erases every entry for the button.
    if (button != nullptr) m_vecButton.emplace_back(button);
}

void SBButtonLayer::removeButton(Button* button) {
    if (button == nullptr) return;
    // Comes before the erase, which may drop the last reference to the button that m_pTouched
    // points at.
    if (m_pTouched == button) cancelTouch();
    std::erase_if(m_vecButton, [button](const engine::RefPtr<Button>& held) { return held.get() == button; });
}

void SBButtonLayer::cancelTouch() {
    if (m_pTouched != nullptr) m_pTouched->setClick(false);
    m_pTouched = nullptr;
    m_bTouchProcessing = false;
}

long SBButtonLayer::depthOf(const Button* button) const {
    long depth = button->getLocalZOrder();
    if (const engine::Node* parent = button->getParent(); parent != nullptr) {
        // The container is recognised by its z of 100, not by its pointer. A button of z 3 in it
        // has depth 3 in a popup but 1,000,003 in an SBLayer; under a parent of z 5 it has 50,003
        // in both.
        const bool flat = containerIsFlat_ && parent->getLocalZOrder() == kContainerZ;
        if (!flat) depth += kParentDepthStep * parent->getLocalZOrder();
    }
    return depth;
}

Button* SBButtonLayer::buttonAt(const engine::Vec2& point) const {
    Button* chosen = nullptr;
    for (const engine::RefPtr<Button>& held : m_vecButton) {
        Button* button = held.get();
        if (!button->isVisible() || !button->getRect().containsPoint(point)) continue;
        if (chosen == nullptr) {
            chosen = button;
            continue;
        }
        // The cast drops fractions, so global z 0.2 and 0.7 count as equal and depth decides. On a
        // full tie the button registered first stays chosen.
        const int z = static_cast<int>(button->getGlobalZOrder());
        const int chosenZ = static_cast<int>(chosen->getGlobalZOrder());
        if (z > chosenZ || (z == chosenZ && depthOf(button) > depthOf(chosen))) chosen = button;
    }
    return chosen;
}

bool SBButtonLayer::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // Releases a button still held from an earlier touch, which would otherwise keep its pressed
    // look.
    if (m_pTouched != nullptr) m_pTouched->setClick(false);
    m_pTouched = buttonAt(touch->getLocation());
    m_bTouchProcessing = m_pTouched != nullptr;
    if (m_pTouched != nullptr) m_pTouched->setClick(true);
    // Returning false declines the touch, so it can go on to other listeners.
    return m_bTouchProcessing;
}

void SBButtonLayer::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    if (m_pTouched != nullptr) m_pTouched->setClick(m_pTouched->getRect().containsPoint(touch->getLocation()));
}

void SBButtonLayer::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    if (m_pTouched == nullptr) return;
    // The button's call may close this layer: both stay alive until it returns.
    const engine::RefPtr<engine::Node> self(this);
    const engine::RefPtr<Button> button(m_pTouched);
    // The press is cleared before the callback runs, so the callback may remove the button or
    // start something new without meeting old touch state.
    button->setClick(false);
    m_pTouched = nullptr;
    m_bTouchProcessing = false;
    if (button->getRect().containsPoint(touch->getLocation())) button->callback();
}

void SBButtonLayer::onTouchCancelled(engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); }

void SBButtonLayer::onKeyPressed(engine::KeyCode /*key*/, engine::Event* /*event*/) {}

void SBButtonLayer::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    if (key != engine::KeyCode::BACK) return;
    // Keeps one back press from reaching the listeners after this one.
    if (event != nullptr) event->stopPropagation();
    // An override of callback_btn may close this layer, so it is held until the call returns.
    const engine::RefPtr<engine::Node> self(this);
    callback_btn(nullptr, BTN_BACK);
}

void SBButtonLayer::callback_btn(Button* /*button*/, TAG_BTN /*tag*/) {}

void SBButtonLayer::makeListeners(bool swallowTouches) {
    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(swallowTouches);
    // These functions capture a raw this, so the listeners must be removed before the layer is
    // destroyed.
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    touch->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    m_pTouchListener = touch;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::KeyCode k, engine::Event* e) { onKeyPressed(k, e); };
    keys->onKeyReleased = [this](engine::KeyCode k, engine::Event* e) { onKeyReleased(k, e); };
    m_pKeyListener = keys;
}

void SBButtonLayer::removeListeners() {
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    if (m_pTouchListener) dispatcher->removeEventListener(m_pTouchListener.get());
    if (m_pKeyListener) dispatcher->removeEventListener(m_pKeyListener.get());
    m_pTouchListener.reset();
    m_pKeyListener.reset();
    // No end event arrives once the listener is gone, so a button still pressed is released here.
    cancelTouch();
}

void SBLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // Clears any earlier pair first, so that two sets are not registered at once.
    removeListeners();
    makeListeners(false);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pTouchListener.get(), this);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pKeyListener.get(), this);
}

void SBLayer::onExitTransitionDidStart() {
    removeListeners();
    Layer::onExitTransitionDidStart();
}

bool SBPopup::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    SBButtonLayer::onTouchBegan(touch, event);
    // The base result is dropped: a touch that hits no button is claimed too, and the swallowing
    // listener keeps it from what lies below.
    return true;
}

void SBPopup::onEnter() {
    Layer::onEnter();
    removeListeners();
    makeListeners(true);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pTouchListener.get(), this);
    // Lower fixed priorities run first: from 0, the first popup registers at -1 and lowers the
    // counter to -1, and the next one registers at -2. Subtracting 1 also avoids priority 0, which
    // is reserved for scene graph listeners.
    getEventDispatcher()->addEventListenerWithFixedPriority(m_pKeyListener.get(), _popupGravity - 1);
    --_popupGravity;
}

void SBPopup::onExit() {
    // A key listener shows that onEnter lowered the counter, so only then is it raised again. The
    // test must come before removeListeners, which resets the pointer.
    if (m_pKeyListener) ++_popupGravity;
    removeListeners();
    Layer::onExit();
}

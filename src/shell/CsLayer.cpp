/*
 * Turns single touches into button presses. Sprites are entered in a registry spread over three
 * maps that share the sprite pointer as key: the id, a weak reference that tells whether the
 * sprite still exists, and an area's handler. The began, moved and ended handlers first purge
 * stale entries, then pass the held sprite along in m_pressedObject and m_pressedId. A lift inside
 * the held sprite's box ends in callback_btn, or in the handler for an area.
 */
#include "shell/CsLayer.h"

#include <algorithm>
#include <cstdint>

#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace {
// The fraction is dropped first, then the range is enforced, so 99.9 gives 99, 300 gives 255 and
// -5 gives 0 instead of wrapping round in eight bits.
std::uint8_t toOpacity(float opacity) {
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(opacity), 0, 255));
}
}  // namespace

CsLayer::~CsLayer() = default;

void CsLayer::onEnter() {
    // With a fixed-priority key listener of its own the layer hears keys there only.
    setKeyboardEnabled(!m_fixedKeyListener);
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    if (m_touchListener && m_touchListener->isRegistered()) {
        // Entering the stage again: keep one listener, not two.
        dispatcher->removeEventListener(m_touchListener.get());
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // As onTouchBegan returns true even when it hits no sprite, a touch that reaches this layer is
    // not passed on to the listeners after it.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    m_touchListener = listener;
    Layer::onEnter();
}

void CsLayer::onExit() {
    setKeyboardEnabled(false);
    Layer::onExit();
}

// The priority counts on the first call only; a later call returns the existing listener
// unchanged.
engine::EventListenerKeyboard* CsLayer::addKeyListener(int priority) {
    if (m_fixedKeyListener) return m_fixedKeyListener.get();
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::KeyCode key, engine::Event* event) { onKeyPressed(key, event); };
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) { onKeyReleased(key, event); };
    getEventDispatcher()->addEventListenerWithFixedPriority(keys, priority, this);
    m_fixedKeyListener = keys;
    // onEnter may already have switched scene-graph key handling on; left on, each key would
    // arrive by both routes.
    setKeyboardEnabled(false);
    return keys;
}

void CsLayer::addTouchObject(engine::Sprite* sprite, int id) {
    // A sprite made where a destroyed one lived must not inherit its entry.
    forgetTouchObjectsWhere(false);
    if (sprite == nullptr) return;
    // emplace leaves an existing entry alone, and the weak reference is made only after a real
    // insertion, so both maps gain their entries together.
    if (m_touchObjects.emplace(sprite, id).second) m_touchLives[sprite] = engine::WeakRef<engine::Sprite>(sprite);
}

void CsLayer::addTouchArea(engine::Sprite* sprite, std::function<void(const AreaTouch&)> handler) {
    addTouchObject(sprite, kAreaId);
    // The check keeps a null sprite, which addTouchObject turned away, out of m_areas.
    if (hasTouchObject(sprite)) m_areas[sprite] = std::move(handler);
}

// The pointer serves only as a key and is not followed, so a sprite that is already destroyed can
// be passed too.
void CsLayer::removeTouchObject(engine::Sprite* sprite) {
    m_touchObjects.erase(sprite);
    m_touchLives.erase(sprite);
    m_areas.erase(sprite);
    if (m_pressedObject == sprite) m_pressedObject = nullptr;
    forgetTouchObjectsWhere(false);
}

bool CsLayer::isAlive(engine::Sprite* sprite) const {
    const auto life = m_touchLives.find(sprite);
    return life != m_touchLives.end() && life->second.get() != nullptr;
}

// Climbs the parent links until it meets this layer. It reads through the pointer, so the caller
// must know that the sprite is alive.
bool CsLayer::isInTree(const engine::Sprite* sprite) const {
    for (const engine::Node* node = sprite; node != nullptr; node = node->getParent()) {
        if (node == this) return true;
    }
    return false;
}

bool CsLayer::hasTouchObject(engine::Sprite* sprite) const {
    return m_touchObjects.find(sprite) != m_touchObjects.end() && isAlive(sprite);
}

int CsLayer::touchIdOf(engine::Sprite* sprite) const {
    const auto entry = m_touchObjects.find(sprite);
    return entry != m_touchObjects.end() && isAlive(sprite) ? entry->second : -1;
}

// The map is ordered by pointer, so among sprites sharing an id the winner does not depend on the
// order of registration.
engine::Sprite* CsLayer::touchObjectWithId(int id) const {
    for (const auto& [sprite, registered] : m_touchObjects) {
        if (registered == id && isAlive(sprite)) return sprite;
    }
    return nullptr;
}

void CsLayer::forgetGoneTouchObjects() { forgetTouchObjectsWhere(true); }

// With false only destroyed sprites go; with true, living ones detached from this layer go as
// well. A held sprite that goes is let go too.
void CsLayer::forgetTouchObjectsWhere(bool alsoOutsideTheTree) {
    for (auto entry = m_touchObjects.begin(); entry != m_touchObjects.end();) {
        engine::Sprite* sprite = entry->first;
        // isAlive has to come first: isInTree would otherwise follow a pointer to a destroyed
        // sprite.
        if (isAlive(sprite) && (!alsoOutsideTheTree || isInTree(sprite))) {
            ++entry;
            continue;
        }
        if (m_pressedObject == sprite) m_pressedObject = nullptr;
        m_touchLives.erase(sprite);
        m_areas.erase(sprite);
        // erase returns the next valid position, which is why only the branch that keeps an entry
        // advances the iterator.
        entry = m_touchObjects.erase(entry);
    }
}

void CsLayer::setTouchObjectOpacity(engine::Sprite* sprite, float opacity) {
    // onTouchEnded leaves m_pressedId as it was, so this test stops calls before the first press,
    // not those between presses.
    if (m_pressedId == -1 || sprite == nullptr) return;
    const std::uint8_t value = toOpacity(opacity);
    for (engine::Node* child : sprite->getChildren()) child->setOpacity(value);
    sprite->setOpacity(value);
}

bool CsLayer::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    forgetGoneTouchObjects();
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    // A copy: a callback may register or drop sprites while we walk.
    const std::map<engine::Sprite*, int> entries = m_touchObjects;
    for (const auto& [sprite, id] : entries) {
        // The walk uses a copy, so an entry dropped by an area's handler earlier in the loop still
        // turns up here and must be checked against the live registry.
        if (!hasTouchObject(sprite)) continue;
        if (!sprite->getBoundingBox().containsPoint(p)) continue;
        if (m_pressedObject != nullptr) {
            // Where sprites overlap, only a strictly higher z-order takes the press over: with 5
            // held, an 8 replaces it and another 5 does not. The old sprite gets its full opacity
            // back before the new one dims.
            if (m_pressedObject->getLocalZOrder() < sprite->getLocalZOrder()) {
                showPressed(m_pressedObject, kReleasedOpacity);
                m_pressedObject = sprite;
                m_pressedId = id;
                showPressed(sprite, kPressedOpacity);
            }
            continue;
        }
        m_pressedObject = sprite;
        // Must be set before showPressed, because setTouchObjectOpacity does nothing while the id
        // is -1 and the very first press would not dim.
        m_pressedId = id;
        if (id == kAreaId) {
            m_areaDownPoint = p;
            touchArea(sprite, {p, false});
        }
        showPressed(sprite, kPressedOpacity);
    }
    return true;
}

// Sliding off the sprite restores its look but keeps it held, so sliding back dims it again and a
// lift there still counts.
void CsLayer::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    forgetGoneTouchObjects();
    if (m_pressedObject == nullptr) return;
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    showPressed(m_pressedObject,
                m_pressedObject->getBoundingBox().containsPoint(p) ? kPressedOpacity : kReleasedOpacity);
}

void CsLayer::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    forgetGoneTouchObjects();
    if (m_pressedObject == nullptr) return;
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    const engine::Rect box = m_pressedObject->getBoundingBox();
    if (m_pressedId != kStickyId) showPressed(m_pressedObject, kReleasedOpacity);
    engine::Sprite* released = m_pressedObject;
    // Cleared before any callback runs, so code called from here finds no sprite held. The box and
    // the id are still at hand for the checks below.
    m_pressedObject = nullptr;
    if (!box.containsPoint(p)) return;
    if (m_pressedId == kAreaId) {
        touchArea(released, {m_areaDownPoint, true});
    } else {
        callback_btn(m_pressedId);
    }
}

// Areas are filtered out here, so the touch handlers can call this for whichever sprite is held.
void CsLayer::showPressed(engine::Sprite* sprite, float opacity) {
    if (m_areas.find(sprite) != m_areas.end()) return;
    setTouchObjectOpacity(sprite, opacity);
}

void CsLayer::touchArea(engine::Sprite* sprite, const AreaTouch& touch) {
    const auto area = m_areas.find(sprite);
    if (area == m_areas.end()) return;
    const std::function<void(const AreaTouch&)> handler = area->second;
    handler(touch);
}

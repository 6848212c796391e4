#include "shell/CsLayer.h"

#include <algorithm>
#include <cstdint>

#include "shell/hSound.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace {
std::uint8_t toOpacity(float opacity)
{
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(opacity), 0, 255));
}
}  // namespace

CsLayer::~CsLayer() = default;

void CsLayer::onEnter()
{
    setKeyboardEnabled(true);
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    if (m_touchListener && m_touchListener->isRegistered()) {
        // Entering the stage again: keep one listener, not two.
        dispatcher->removeEventListener(m_touchListener.get());
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    m_touchListener = listener;
    Layer::onEnter();
}

void CsLayer::onExit()
{
    setKeyboardEnabled(false);
    Layer::onExit();
}

void CsLayer::addTouchObject(engine::Sprite* sprite, int id)
{
    if (sprite != nullptr) m_touchObjects.emplace(sprite, id);
}

void CsLayer::removeTouchObject(engine::Sprite* sprite)
{
    m_touchObjects.erase(sprite);
    if (m_pressedObject == sprite) m_pressedObject = nullptr;
}

bool CsLayer::hasTouchObject(engine::Sprite* sprite) const
{
    return m_touchObjects.find(sprite) != m_touchObjects.end();
}

void CsLayer::setTouchObjectOpacity(engine::Sprite* sprite, float opacity)
{
    if (m_pressedId == -1 || sprite == nullptr) return;
    const std::uint8_t value = toOpacity(opacity);
    for (engine::Node* child : sprite->getChildren()) child->setOpacity(value);
    sprite->setOpacity(value);
}

bool CsLayer::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/)
{
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    // A copy: a callback may register or drop sprites while we walk.
    const std::map<engine::Sprite*, int> entries = m_touchObjects;
    for (const auto& [sprite, id] : entries) {
        if (m_touchObjects.find(sprite) == m_touchObjects.end()) continue;
        if (!sprite->getBoundingBox().containsPoint(p)) continue;
        if (m_pressedObject != nullptr) {
            if (m_pressedObject->getLocalZOrder() < sprite->getLocalZOrder()) {
                setTouchObjectOpacity(m_pressedObject, kReleasedOpacity);
                m_pressedObject = sprite;
                m_pressedId = id;
                setTouchObjectOpacity(sprite, kPressedOpacity);
            }
            continue;
        }
        m_pressedObject = sprite;
        m_pressedId = id;
        if (id == kPressDownId) {
            m_touchPoint = p;
            callback_btn(kPressDownId);
            hSound::SharedInstance()->Sound_Etc("sound/cursor.ogg");
        }
        setTouchObjectOpacity(sprite, kPressedOpacity);
    }
    return true;
}

void CsLayer::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/)
{
    if (m_pressedObject == nullptr) return;
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    setTouchObjectOpacity(m_pressedObject, m_pressedObject->getBoundingBox().containsPoint(p)
                                               ? kPressedOpacity
                                               : kReleasedOpacity);
}

void CsLayer::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/)
{
    if (m_pressedObject == nullptr) return;
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    const engine::Rect box = m_pressedObject->getBoundingBox();
    if (m_pressedId != kStickyId) setTouchObjectOpacity(m_pressedObject, kReleasedOpacity);
    m_pressedObject = nullptr;
    if (box.containsPoint(p)) callback_btn(m_pressedId);
}

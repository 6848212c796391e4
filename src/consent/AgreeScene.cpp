/*
 * Shows two scrolling text panels with a check box each, and leaves for the next screen once both
 * boxes are ticked. The texts are loaded before the panels are built, since each label is looked
 * up in m_dicText. Touches are matched by hand: m_mapTouch ties a box frame to its id, the frame
 * under the finger is remembered in m_pTouched, and a release inside it passes the id on to flip
 * the tick and test both flags.
 */
#include "consent/AgreeScene.h"

#include <cstdio>

#include "consent/GDPRScene.h"
#include "consent/GdprManager.h"
#include "consent/TextDictionary.h"
#include "data/hDataManager.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "shell/SafeareaManager.h"
#include "shell/SceneFactory.h"
#include "shell/SceneFlow.h"

namespace {

constexpr engine::Size kPanelSize{480.0f, 300.0f};
// The panel size less the inset on both sides: 480 - 2 * 13 = 454 and 300 - 2 * 13 = 274. Change
// the three values together.
constexpr engine::Size kScrollSize{454.0f, 274.0f};
constexpr float kScrollInset = 13.0f;
constexpr float kTextSize = 20.0f;
constexpr int kBoxZ = 10;

}  // namespace

engine::Scene* AgreeScene::createScene(const shell::Services& services) {
    return shell::makeScene<AgreeScene>(services);
}

AgreeScene::~AgreeScene() {
    // Balances the retain in onEnter; the pointer is still null if the scene was never entered.
    if (m_pListener != nullptr) m_pListener->release();
}

bool AgreeScene::initWith(const shell::Services& services) {
    if (!Layer::init()) return false;
    m_services.emplace(services);
    setName("AgreeScene");
    auto& files = engine::FileUtils::getInstance();
    // Must come before the addTextPanel calls. Without a string from the file the dictionary stays
    // empty and the labels are built with empty text.
    if (const auto xml = files.getStringFromFile(files.fullPathForFilename(kTextFile))) {
        m_dicText = consent::readTextDictionary(*xml);
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    engine::Sprite* background = engine::Sprite::create();
    background->setTextureRect({0.0f, 0.0f, 480.0f, 800.0f});
    background->setColor({40, 40, 40});
    background->setPosition(win.width / 2.0f, win.height / 2.0f);
    const engine::Vec2 bgScale = SafeareaManager::getInstance()->getBgScale();
    background->setScale(bgScale.x, bgScale.y);
    addChild(background);

    m_labelAgree = addTextPanel({win.width / 2.0f, win.height / 2.0f + 250.0f}, "agree_content_%d", kTermsCount);
    m_sprMarkAgree = addCheckBox({240.0f, 450.0f}, m_sprCheckAgree, kTermsBoxId);
    m_labelUser = addTextPanel({win.width / 2.0f, 250.0f}, "user_content_%d", kUserCount);
    m_sprMarkUser = addCheckBox({240.0f, 50.0f}, m_sprCheckUser, kUserBoxId);
    return true;
}

engine::Label* AgreeScene::addTextPanel(const engine::Vec2& position, const char* keyFormat, int count) {
    engine::NineSliceSprite* panel = engine::NineSliceSprite::create(kPanelImage);
    panel->setContentSize(kPanelSize);
    panel->setPosition(position);
    addChild(panel);

    engine::ScrollView* scroll = engine::ScrollView::create(kScrollSize);
    scroll->setPosition(kScrollInset, kScrollInset);
    panel->addChild(scroll);

    engine::Label* last = nullptr;
    float height = 0.0f;
    // Builds from the last key upwards, stacking each label on the height so far, so key 0 ends on
    // top. With heights 30, 20 and 40 for keys 2, 1 and 0, the labels sit at y 0, 30 and 50, and
    // the content is 90 high.
    for (int number = count - 1; number >= 0; --number) {
        // The longest key in use, "agree_content_60", takes 17 bytes with its terminator; snprintf
        // would cut a longer one short rather than overrun the buffer.
        char key[32];
        std::snprintf(key, sizeof key, keyFormat, number);
        const auto found = m_dicText.find(key);
        const std::string text = found != m_dicText.end() ? found->second : std::string();
        // The zero height leaves the label as tall as its wrapped text, which is the height added
        // up below.
        engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", kTextSize, {kScrollSize.width, 0.0f},
                                                                   engine::TextHAlignment::LEFT);
        label->setTextColor({0, 0, 0, 255});
        // Anchored at the bottom edge, so the running height can serve directly as the label's y.
        label->setAnchorPoint({0.5f, 0.0f});
        label->setPosition(kScrollSize.width / 2.0f, height);
        scroll->getContainer()->addChild(label);
        height += label->getContentSize().height;
        last = label;
    }
    // The content size has to be set before scrollToTop, because the top depends on it.
    scroll->setContentSize({kScrollSize.width, height});
    scroll->scrollToTop();
    return last;
}

// Hands back two nodes: the frame through the reference parameter and the tick as the result. The
// frame's raw pointer becomes a key of m_mapTouch, so a frame that is ever removed must be erased
// from the map as well.
engine::Sprite* AgreeScene::addCheckBox(const engine::Vec2& position, engine::Sprite*& frame, int id) {
    frame = engine::Sprite::create(kBoxImage);
    frame->setPosition(position);
    addChild(frame, kBoxZ);
    engine::Sprite* tick = engine::Sprite::create(kTickImage);
    tick->setPosition(50.0f, 35.0f);
    tick->setVisible(false);
    frame->addChild(tick);
    m_mapTouch[frame] = id;
    return tick;
}

void AgreeScene::onEnter() {
    Layer::onEnter();
    setKeyboardEnabled(true);
    // The listener is made once and kept across exits, so entering again registers the same
    // object; the isRegistered test below prevents a second registration.
    if (m_pListener == nullptr) {
        m_pListener = engine::EventListenerTouchOneByOne::create();
        m_pListener->retain();
        m_pListener->setSwallowTouches(true);
        m_pListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return touchBegan(t, e); };
        m_pListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { touchMoved(t, e); };
        m_pListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { touchEnded(t, e); };
        m_pListener->onTouchCancelled = [](engine::Touch*, engine::Event*) {};
    }
    if (!m_pListener->isRegistered()) getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pListener, this);
}

void AgreeScene::onExit() {
    // Only unregisters the listener. The reference is held until the destructor, ready for another
    // onEnter.
    if (m_pListener != nullptr && m_pListener->isRegistered()) getEventDispatcher()->removeEventListener(m_pListener);
    setKeyboardEnabled(false);
    Layer::onExit();
}

void AgreeScene::onKeyReleased(engine::KeyCode key, engine::Event* /*event*/) {
    // Leaving with the back key ends the director and stores no acceptance.
    if (key == engine::KeyCode::BACK) engine::Director::getInstance()->end();
}

bool AgreeScene::contains(const engine::Node* node, const engine::Vec2& point) const {
    // A bounding box is in the parent's coordinates, so the point is converted to this layer's
    // space. That is right only for direct children of the layer, as the box frames are.
    return node->getBoundingBox().containsPoint(convertToNodeSpace(point));
}

engine::Node* AgreeScene::objectAt(const engine::Vec2& point) const {
    engine::Node* chosen = nullptr;
    for (const auto& [node, id] : m_mapTouch) {
        if (!contains(node, point)) continue;
        // The comparison is strict, so among overlapping nodes of equal z the first in map order
        // stays chosen.
        if (chosen == nullptr || node->getLocalZOrder() > chosen->getLocalZOrder()) chosen = node;
    }
    return chosen;
}

void AgreeScene::setTouchObjectOpacity(engine::Node* node, std::uint8_t opacity) {
    // kNoTouchId (1) lies below both box ids (2 and 3), so nothing changes unless a box is
    // pressed. Callers must therefore restore the opacity before they reset m_iTouchId.
    if (node == nullptr || m_iTouchId < kTermsBoxId) return;
    node->setOpacity(opacity);
    for (engine::Node* child : node->getChildren()) child->setOpacity(opacity);
}

bool AgreeScene::touchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    m_pTouched = objectAt(touch->getLocation());
    // The null test keeps operator[] from inserting a null key; a node returned by objectAt is
    // already in the map.
    m_iTouchId = m_pTouched != nullptr ? m_mapTouch[m_pTouched] : kNoTouchId;
    setTouchObjectOpacity(m_pTouched, kPressedOpacity);
    // Claims the touch even when it hits no box; as the listener swallows, listeners behind this
    // layer do not receive it.
    return true;
}

void AgreeScene::touchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    if (m_pTouched == nullptr) return;
    setTouchObjectOpacity(m_pTouched, contains(m_pTouched, touch->getLocation()) ? kPressedOpacity : 255);
}

void AgreeScene::touchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    if (m_pTouched == nullptr) return;
    // Node and id are copied so that the press can be cleared before callback_btn, which may
    // change the screen. The opacity is restored first, while m_iTouchId still holds the box id.
    engine::Node* pressed = m_pTouched;
    const int id = m_iTouchId;
    setTouchObjectOpacity(pressed, 255);
    m_pTouched = nullptr;
    m_iTouchId = kNoTouchId;
    if (contains(pressed, touch->getLocation())) callback_btn(id);
}

void AgreeScene::callback_btn(int id) {
    if (id == kTermsBoxId) {
        m_bCheckAgree = !m_bCheckAgree;
        m_sprMarkAgree->setVisible(m_bCheckAgree);
    } else if (id == kUserBoxId) {
        m_bCheckUser = !m_bCheckUser;
        m_sprMarkUser->setVisible(m_bCheckUser);
    }
    checkAgree();
}

void AgreeScene::checkAgree() {
    // Ticking one box alone ends here; the tap that completes the pair goes on to save and then
    // change the screen.
    if (!m_bCheckAgree || !m_bCheckUser) return;
    m_services->store.Save_PersonalInfo(true);
    flow::goTo(GdprManager::getInstance()->m_bGdprOn ? flow::Screen::Consent : flow::Screen::Splash);
}

/*
 * Shows one text panel at a time in an overlay container that is created on first use and found
 * again by its tag. The container's listeners are registered once and look for the panel at each
 * event, so they let input through while none is shown. A panel goes away on a key press, a touch
 * on it, its timer or the next notice.
 */
#include "HostNotice.h"

#include <memory>

#include "WindowOverlay.h"

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Touch.h"

namespace desktop {
namespace {

constexpr int kNoticesTag = 30;  // over the key focus (20)
constexpr int kNoticeTag = 1;
// Before every screen's own listeners, which would otherwise act on the key.
constexpr int kNoticeInputPriority = -100000;
constexpr float kDesignWidth = 480.0f;
constexpr float kPanelWidth = 420.0f;
constexpr float kPadding = 16.0f;
constexpr float kPanelCentreY = 150.0f;
constexpr float kTextSize = 20.0f;

// The panel and its label carry the same tag on different levels: the first lookup finds the panel
// in the container, the second the label in the panel. A null container gives null.
engine::Label* noticeLabel(engine::Node* container) {
    engine::Node* notice = container != nullptr ? container->getChildByTag(kNoticeTag) : nullptr;
    return notice != nullptr ? dynamic_cast<engine::Label*>(notice->getChildByTag(kNoticeTag)) : nullptr;
}

// The container holding the notice, made on first use with its input.
engine::Node* notices() {
    // Returning early for an existing container matters: the code below would otherwise add
    // another pair of listeners with each notice.
    if (engine::Node* container = findOverlayPart(kNoticesTag)) return container;
    engine::Node* container = overlayPart(kNoticesTag);

    // A key while a notice shows closes it; its release goes with it.
    auto swallowedRelease = std::make_shared<engine::KeyCode>(engine::KeyCode::NONE);
    engine::EventListenerKeyboard* keys = engine::EventListenerKeyboard::create();
    // Press and release are separate callbacks that run long after this function has returned, so
    // the remembered key lives in a shared_ptr that both hold.
    keys->onKeyPressed = [container, swallowedRelease](engine::KeyCode key, engine::Event* event) {
        if (container->getChildByTag(kNoticeTag) == nullptr) return;
        container->removeChildByTag(kNoticeTag);
        *swallowedRelease = key;
        event->stopPropagation();
    };
    keys->onKeyReleased = [swallowedRelease](engine::KeyCode key, engine::Event* event) {
        // The release of a different key, such as one already held when the notice was closed,
        // passes on to the screen that saw it pressed.
        if (key != *swallowedRelease) return;
        *swallowedRelease = engine::KeyCode::NONE;
        event->stopPropagation();
    };
    engine::EventListenerTouchOneByOne* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [container](engine::Touch* touch, engine::Event*) {
        engine::Node* notice = container->getChildByTag(kNoticeTag);
        // Returning false declines the touch, so one beside the panel still reaches the screen
        // below.
        if (notice == nullptr || !notice->getBoundingBox().containsPoint(touch->getLocation())) return false;
        container->removeChildByTag(kNoticeTag);
        return true;
    };
    engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    input->addEventListenerWithFixedPriority(keys, kNoticeInputPriority, container);
    input->addEventListenerWithFixedPriority(touches, kNoticeInputPriority, container);
    return container;
}

}  // namespace

void showHostNotice(const std::string& text) {
    engine::Node* container = notices();
    container->removeChildByTag(kNoticeTag);

    // The text wraps at 420 - 32 = 388 wide. Its height is left open and read back afterwards to
    // size the panel.
    engine::Label* label = engine::Label::createWithSystemFont(text, "", kTextSize, {kPanelWidth - 2 * kPadding, 0.0f},
                                                               engine::TextHAlignment::CENTER);
    const engine::Size textSize = label->getContentSize();
    const engine::Size panelSize(kPanelWidth, textSize.height + 2 * kPadding);
    engine::LayerColor* panel = engine::LayerColor::create(engine::Color4B(24, 24, 24, 224), panelSize.width,
                                                           panelSize.height);
    // Centres the panel: x is (480 - 420) / 2 = 30, and a text 48 high makes a panel of 80, placed
    // at y = 150 - 40 = 110.
    panel->setPosition((kDesignWidth - panelSize.width) / 2, kPanelCentreY - panelSize.height / 2);
    label->setPosition(panelSize.width / 2, panelSize.height / 2);
    label->setTag(kNoticeTag);
    panel->addChild(label);
    panel->setTag(kNoticeTag);
    container->addChild(panel);
    // The timer runs on the panel and removes the node it is handed, not whatever carries the tag,
    // so an earlier notice's timer cannot cut a later notice short.
    panel->runAction(engine::Sequence::create(engine::DelayTime::create(kHostNoticeSeconds),
                                              engine::CallFuncN::create([](engine::Node* shown) {
                                                  shown->removeFromParentAndCleanup(true);
                                              })));
}

std::string shownHostNotice() {
    // Uses findOverlayPart and not notices(), so that asking for the text does not create the
    // container and its listeners.
    const engine::Label* label = noticeLabel(findOverlayPart(kNoticesTag));
    return label != nullptr ? label->getString() : std::string();
}

}  // namespace desktop

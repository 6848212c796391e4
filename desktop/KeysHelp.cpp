/*
 * Builds a help panel in an overlay part of its own and takes it away again. The children of that
 * part are the only record of whether the help is open: showing fills it, closing empties it, and
 * both listeners check this before they act. While the help is open, a key press or touch closes
 * it and goes no further. While it is closed, only the two opening keys are taken and other input
 * passes on to later listeners.
 */
#include "KeysHelp.h"

#include <memory>

#include "WindowOverlay.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Layer.h"

namespace desktop {
namespace {

constexpr int kHelpTag = 25;  // over the key focus, under the host's notices
// After the host's notices, before the key focus and every screen.
constexpr int kHelpInputPriority = -95000;
const engine::Color4B kShade(0, 0, 0, 150);
const engine::Color4B kPanel(255, 249, 236, 255);  // the popups' cream
const engine::Color4B kFrame(48, 58, 110, 255);    // their dark blue edge
const engine::Color4B kInk(40, 44, 70, 255);

constexpr const char* kTitle = "Keys and rules";
constexpr const char* kText =
    "Arrows: move the focus; in the puzzle, the selected cell\n"
    "Tab, Shift+Tab: next or previous button\n"
    "Enter (Space outside the puzzle): press the button\n"
    "PageUp, PageDown, Home, End: page through the stages\n"
    "Escape: back   F1 or ?: this help\n"
    "1-9: enter a digit   Backspace, Delete: erase\n"
    "Ctrl+Z: undo   Ctrl+Shift+Z or Ctrl+Y: redo\n"
    "\n"
    "Memos: MEMO (or Space) switches to pencil marks; digits then note or "
    "clear small candidates in the cell. A digit entered removes that memo "
    "from its row, column and box.\n"
    "\n"
    "Hints: each hint fills the selected cell with its answer. You start with "
    "four and get one a day; more come from offers, packs and versus wins.\n"
    "\n"
    "Versus: both players press VS MATCH in runners joined by "
    "--versus-host and --versus-join and race on the same puzzle for at most "
    "180 seconds; each entry is judged at once, and the first to fill the "
    "board wins.\n"
    "\n"
    "Any key or click closes this help.";

engine::Node* helpPart() { return overlayPart(kHelpTag); }

void close() { helpPart()->removeAllChildrenWithCleanup(true); }

void show() {
    engine::Node* part = helpPart();
    // Emptying the part first keeps a repeated call from stacking a second panel on the first.
    part->removeAllChildrenWithCleanup(true);
    // Children go in from back to front: shade, frame, panel, then labels. A new piece belongs
    // after whatever it must cover.
    part->addChild(engine::LayerColor::create(kShade, 480, 800));
    // 20 + 440 / 2 = 240 centres the frame across the 480 wide shade. The panel is inset by kEdge
    // on each side, so it measures 428 x 548 and leaves a border of 6.
    constexpr float kLeft = 20, kBottom = 130, kWidth = 440, kHeight = 560, kEdge = 6;
    engine::LayerColor* frame = engine::LayerColor::create(kFrame, kWidth, kHeight);
    frame->setPosition(kLeft, kBottom);
    part->addChild(frame);
    engine::LayerColor* panel = engine::LayerColor::create(kPanel, kWidth - 2 * kEdge, kHeight - 2 * kEdge);
    panel->setPosition(kLeft + kEdge, kBottom + kEdge);
    part->addChild(panel);
    engine::Label* title = engine::Label::createWithSystemFont(kTitle, "", 26);
    title->setTextColor(kInk);
    title->setPosition(240, kBottom + kHeight - 40);
    part->addChild(title);
    engine::Label* text = engine::Label::createWithSystemFont(kText, "", 15, {kWidth - 50, 0});
    text->setTextColor(kInk);
    // Anchored by its top edge at y = 130 + 560 - 70 = 620, so a longer text grows downwards and
    // not into the title at 650.
    text->setAnchorPoint({0.5f, 1.0f});
    text->setPosition(240, kBottom + kHeight - 70);
    part->addChild(text);
}

}  // namespace

bool keysHelpShown() { return !helpPart()->getChildren().empty(); }

void enableKeysHelp() {
    static bool enabled = false;
    if (enabled) return;
    enabled = true;
    // Both key handlers outlive this call, so they share ownership of the key whose press was
    // taken.
    auto swallowedRelease = std::make_shared<engine::KeyCode>(engine::KeyCode::NONE);
    engine::EventListenerKeyboard* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [swallowedRelease](engine::KeyCode key, engine::Event* event) {
        // Tested before the opening keys, so F1 closes an open help instead of building it again.
        if (keysHelpShown()) {
            close();
        } else if (key == engine::KeyCode::F1 || key == engine::KeyCode::QUESTION) {
            show();
        } else {
            return;
        }
        *swallowedRelease = key;
        event->stopPropagation();
    };
    keys->onKeyReleased = [swallowedRelease](engine::KeyCode key, engine::Event* event) {
        // Only the release that belongs to a taken press is held back; other releases still reach
        // their listeners.
        if (key != *swallowedRelease) return;
        *swallowedRelease = engine::KeyCode::NONE;
        event->stopPropagation();
    };
    engine::EventListenerTouchOneByOne* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) {
        // Returning false leaves the touch to the screen; true claims it, and with swallowing on,
        // nothing behind sees it.
        if (!keysHelpShown()) return false;
        close();
        return true;
    };
    engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    input->addEventListenerWithFixedPriority(keys, kHelpInputPriority);
    input->addEventListenerWithFixedPriority(touches, kHelpInputPriority);
}

}  // namespace desktop

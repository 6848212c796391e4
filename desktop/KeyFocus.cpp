#include "KeyFocus.h"

#include <algorithm>
#include <array>
#include <memory>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "FocusRules.h"
#include "WindowOverlay.h"
#include "consent/Button.h"
#include "engine/ClippingRectNode.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "shell/CsLayer.h"

namespace desktop {
namespace {

constexpr int kFocusTag = 20;  // the overlay part, under the notices
// After the notices, before every screen's own key listeners.
constexpr int kFocusInputPriority = -90000;
constexpr int kTouchId = 7;  // the taps the keys make
constexpr float kOutline = 4.0f;
constexpr float kMargin = 3.0f;
const engine::Color4B kOutlineColour(255, 196, 40, 255);
// Wheel notches the list is scrolled by, one notch an event as a wheel turns
// (a list may take a bounded step per event): a page, and enough for an end
// of the longest list (2000 stages, four a row).
constexpr int kPageNotches = 15;
constexpr int kEndNotches = 3000;

struct Target {
    engine::Node* node = nullptr;
    FocusBox box;
    int rank = 0;
    std::string name;
    const engine::ClippingRectNode* clip = nullptr;  // the list it scrolls in
};

FocusBox worldBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace({0, 0});
    const engine::Vec2 b = node->convertToWorldSpace({size.width, size.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool shownInTree(const engine::Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

std::string pictureOf(const engine::Node* node) {
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(node); sprite != nullptr && sprite->hasImage()) {
        return sprite->getFileName();
    }
    for (const engine::Node* child : node->getChildren()) {
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(child); sprite != nullptr && sprite->hasImage()) {
            return sprite->getFileName();
        }
    }
    return node->kindName();
}

bool insideClip(const FocusBox& box, const engine::ClippingRectNode* clip) {
    if (clip == nullptr) return true;
    const engine::Rect region = clip->getClippingRegion();
    const engine::Vec2 low = clip->convertToWorldSpace(region.origin);
    const engine::Vec2 high = clip->convertToWorldSpace({region.origin.x + region.size.width,
                                                         region.origin.y + region.size.height});
    return box.centreX() >= std::min(low.x, high.x) && box.centreX() <= std::max(low.x, high.x) &&
           box.centreY() >= std::min(low.y, high.y) && box.centreY() <= std::max(low.y, high.y);
}

// The buttons of the screen in front, in drawing order.
class TargetFinder {
public:
    std::vector<Target> targets;
    bool boardInFront = false;

    void visit(engine::Node* node, const engine::ClippingRectNode* clip) {
        if (!node->isVisible()) return;
        if (auto* layer = dynamic_cast<CsLayer*>(node)) takeRegistry(*layer);
        if (const auto* clipping = dynamic_cast<const engine::ClippingRectNode*>(node)) clip = clipping;
        if (auto* item = dynamic_cast<engine::MenuItem*>(node); item != nullptr && item->isEnabled()) add(node, clip);
        if (dynamic_cast<Button*>(node) != nullptr || node->isKeyFocusable()) add(node, clip);
        std::vector<engine::Node*> children = node->getChildren();
        std::stable_sort(children.begin(), children.end(), [](const engine::Node* a, const engine::Node* b) {
            return a->getLocalZOrder() < b->getLocalZOrder();
        });
        for (engine::Node* child : children) visit(child, clip);
    }

private:
    void add(engine::Node* node, const engine::ClippingRectNode* clip) {
        Target target{node, worldBox(node), node->getKeyFocusRank(), pictureOf(node), clip};
        if (target.box.width <= 0 || target.box.height <= 0 || !insideClip(target.box, clip)) return;
        targets.push_back(std::move(target));
    }

    // A touch layer with live buttons swallows every tap: what lies before it
    // in drawing order is out of reach.
    void takeRegistry(CsLayer& layer) {
        layer.forgetGoneTouchObjects();
        std::vector<Target> found;
        bool board = false;
        for (const auto& [sprite, id] : layer.m_touchObjects) {
            if (!layer.hasTouchObject(sprite) || !shownInTree(sprite)) continue;
            if (id == CsLayer::kAreaId) {
                board = true;
                continue;  // a touch area (the board) is played with its own keys
            }
            Target target{sprite, worldBox(sprite), sprite->getKeyFocusRank(), pictureOf(sprite), nullptr};
            if (target.box.width > 0 && target.box.height > 0) found.push_back(std::move(target));
        }
        if (found.empty() && !board) return;
        // In a stable order: the registry is keyed by address.
        std::stable_sort(found.begin(), found.end(), [](const Target& a, const Target& b) {
            return a.box.centreY() != b.box.centreY() ? a.box.centreY() > b.box.centreY()
                                                      : a.box.centreX() < b.box.centreX();
        });
        targets = std::move(found);
        boardInFront = board;
    }
};

struct FocusState {
    engine::WeakRef<engine::Node> focused;
    // Moved there by the player; otherwise it follows the screen's default
    // (buttons that come in late, sliding or fading, are weighed too).
    bool chosen = false;
    bool shown = false;
    engine::KeyCode swallowedRelease = engine::KeyCode::NONE;
};

FocusState& state() {
    static FocusState focus;
    return focus;
}

TargetFinder findTargets() {
    TargetFinder finder;
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) finder.visit(scene, nullptr);
    return finder;
}

std::vector<FocusBox> boxesOf(const std::vector<Target>& targets) {
    std::vector<FocusBox> boxes;
    for (const Target& t : targets) boxes.push_back(t.box);
    return boxes;
}

// Whether the file name of a picture ("popup/ok.png", "title/menu_easy.png")
// holds the word, between the folder, '_', '-', digits and the extension.
bool hasWord(const std::string& path, const std::string& word) {
    const std::size_t slash = path.find_last_of('/');
    std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
    base = base.substr(0, base.find('.'));
    std::size_t start = 0;
    while (start <= base.size()) {
        std::size_t end = start;
        while (end < base.size() && std::isalpha(static_cast<unsigned char>(base[end])) != 0) ++end;
        if (base.compare(start, end - start, word) == 0 && end - start == word.size()) return true;
        start = end + 1;
    }
    return false;
}

// Where the focus starts: the node that asks for it (the lowest rank), a
// popup's or screen's default answer by its picture (OK, YES, CONTINUE, NEXT,
// the menu's EASY), else the first button in reading order.
int defaultTarget(const std::vector<Target>& targets) {
    int best = -1;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (targets[i].rank > 0 && (best < 0 || targets[i].rank < targets[static_cast<std::size_t>(best)].rank)) {
            best = static_cast<int>(i);
        }
    }
    if (best >= 0) return best;
    for (const char* answer : {"ok", "yes", "continue", "next", "easy"}) {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (hasWord(targets[i].name, answer)) return static_cast<int>(i);
        }
    }
    return moveFocus(boxesOf(targets), -1, FocusMove::Next);
}

// The index of the focused node among the targets; the default when it is
// not one of them (a popup opened or closed, the screen changed).
int currentTarget(const std::vector<Target>& targets, bool* started = nullptr) {
    engine::Node* focused = state().focused.get();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (targets[i].node != focused) continue;
        if (!state().chosen) break;
        return static_cast<int>(i);
    }
    if (started != nullptr && (focused == nullptr || state().chosen)) *started = true;
    state().chosen = false;
    const int fallback = targets.empty() ? -1 : defaultTarget(targets);
    state().focused = fallback >= 0 ? engine::WeakRef<engine::Node>(targets[static_cast<std::size_t>(fallback)].node)
                                    : engine::WeakRef<engine::Node>();
    return fallback;
}

// The four bars of the outline around a box, in the overlay's space.
struct Bar {
    float x, y, w, h;
};
std::array<Bar, 4> outlineBars(const FocusBox& b) {
    const float left = b.x - kMargin - kOutline;
    const float bottom = b.y - kMargin - kOutline;
    const float width = b.width + 2 * (kMargin + kOutline);
    const float height = b.height + 2 * (kMargin + kOutline);
    return {{{left, bottom, width, kOutline},
             {left, bottom + height - kOutline, width, kOutline},
             {left, bottom, kOutline, height},
             {left + width - kOutline, bottom, kOutline, height}}};
}

// Whether the part already holds exactly these bars (so a still outline
// changes nothing in the scene graph and costs no redraw).
bool holdsBars(const engine::Node* part, const std::array<Bar, 4>& bars) {
    const auto& children = part->getChildren();
    if (children.size() != bars.size()) return false;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const engine::Node* line = children[i];
        const engine::Size size = line->getContentSize();
        if (line->getPositionX() != bars[i].x || line->getPositionY() != bars[i].y || size.width != bars[i].w ||
            size.height != bars[i].h) {
            return false;
        }
    }
    return true;
}

void drawOutline() {
    engine::Node* part = overlayPart(kFocusTag);
    const TargetFinder found = state().shown ? findTargets() : TargetFinder{};
    const int at = state().shown ? currentTarget(found.targets) : -1;
    if (at < 0) {
        if (part->getChildrenCount() > 0) part->removeAllChildrenWithCleanup(true);
        return;
    }
    const auto bars = outlineBars(found.targets[static_cast<std::size_t>(at)].box);
    if (holdsBars(part, bars)) return;
    part->removeAllChildrenWithCleanup(true);
    for (const Bar& bar : bars) {
        engine::LayerColor* line = engine::LayerColor::create(kOutlineColour, bar.w, bar.h);
        line->setPosition(bar.x, bar.y);
        part->addChild(line);
    }
}

// A tap at the button's centre, as the mouse makes one, once it stands still
// (a list may still glide after a page key) and never inside the key's own
// delivery: at the first frame the button is where it was a frame before.
void press(engine::Node* node) {
    struct Pending {
        engine::WeakRef<engine::Node> button;
        FocusBox last;
        int frames = 0;
    };
    auto pending = std::make_shared<Pending>(Pending{engine::WeakRef<engine::Node>(node), worldBox(node), 0});
    engine::Node* part = overlayPart(kFocusTag);
    part->unschedule("press");
    part->schedule(
        [pending, part](float) {
            engine::Node* button = pending->button.get();
            const FocusBox now = button != nullptr ? worldBox(button) : pending->last;
            const bool still = std::abs(now.x - pending->last.x) < 0.5f && std::abs(now.y - pending->last.y) < 0.5f;
            pending->last = now;
            // A button that went, or one still moving after four seconds, is let be.
            if (button == nullptr || ++pending->frames > 240) {
                part->unschedule("press");
                return;
            }
            if (!still) return;
            const engine::Vec2 at(now.centreX(), now.centreY());
            part->unschedule("press");  // before the tap, which may change the scene
            engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
            input->dispatchTouchBegan(kTouchId, at);
            input->dispatchTouchEnded(kTouchId, at);
        },
        0.0f, "press");
}

// Scrolls the list the focus is in; the focus then goes to the button of the
// list nearest to where it was.
void scrollList(const Target& focused, int notches) {
    if (focused.clip == nullptr) return;
    const FocusBox where = focused.box;
    engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    const float notch = notches > 0 ? 1.0f : -1.0f;
    for (int i = 0; i < std::abs(notches); ++i) input->dispatchMouseScroll(notch, {where.centreX(), where.centreY()});
    const TargetFinder after = findTargets();
    float nearest = 1e9f;
    for (const Target& t : after.targets) {
        if (t.clip == nullptr) continue;
        const float d = std::hypot(t.box.centreX() - where.centreX(), t.box.centreY() - where.centreY());
        if (d < nearest) {
            nearest = d;
            state().focused = engine::WeakRef<engine::Node>(t.node);
            state().chosen = true;
        }
    }
}

bool keyPressed(engine::KeyCode key, engine::KeyModifiers modifiers) {
    using engine::KeyCode;
    if (modifiers.control || modifiers.alt) return false;
    const TargetFinder found = findTargets();
    if (found.targets.empty()) return false;
    const bool arrowsFree = !found.boardInFront;
    std::optional<FocusMove> move;
    switch (key) {
    case KeyCode::TAB: move = modifiers.shift ? FocusMove::Previous : FocusMove::Next; break;
    case KeyCode::LEFT_ARROW: move = FocusMove::Left; break;
    case KeyCode::RIGHT_ARROW: move = FocusMove::Right; break;
    case KeyCode::UP_ARROW: move = FocusMove::Up; break;
    case KeyCode::DOWN_ARROW: move = FocusMove::Down; break;
    default: break;
    }
    const bool arrow = move && key != KeyCode::TAB;
    if (arrow && !arrowsFree) return false;
    bool started = false;
    const int at = currentTarget(found.targets, &started);
    if (at < 0) return false;
    const Target& focused = found.targets[static_cast<std::size_t>(at)];
    if (move) {
        // The first focus key on a screen shows where the focus is before moving it.
        if (state().shown && !started) {
            const int next = moveFocus(boxesOf(found.targets), at, *move);
            state().focused = engine::WeakRef<engine::Node>(found.targets[static_cast<std::size_t>(next)].node);
            state().chosen = true;
        }
        state().shown = true;
        return true;
    }
    switch (key) {
    case KeyCode::ENTER:
        press(focused.node);
        state().shown = true;
        return true;
    case KeyCode::SPACE:
        if (!arrowsFree) return false;
        press(focused.node);
        state().shown = true;
        return true;
    case KeyCode::PAGE_UP:
    case KeyCode::PAGE_DOWN:
    case KeyCode::HOME:
    case KeyCode::END: {
        if (focused.clip == nullptr) return false;
        // The list's first stages are at the bottom: Home goes down, End up.
        const int notches = key == KeyCode::PAGE_UP ? kPageNotches
                              : key == KeyCode::PAGE_DOWN ? -kPageNotches
                              : key == KeyCode::HOME ? -kEndNotches
                                                     : kEndNotches;
        scrollList(focused, notches);
        state().shown = true;
        return true;
    }
    default: return false;
    }
}

}  // namespace

void enableKeyFocus() {
    static bool enabled = false;
    if (enabled) return;
    enabled = true;
    engine::EventListenerKeyboard* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [](engine::KeyCode key, engine::Event* event) {
        if (!keyPressed(key, engine::keyModifiersOf(event))) return;
        state().swallowedRelease = key;
        event->stopPropagation();
        drawOutline();
    };
    keys->onKeyReleased = [](engine::KeyCode key, engine::Event* event) {
        if (key != state().swallowedRelease) return;
        state().swallowedRelease = engine::KeyCode::NONE;
        event->stopPropagation();
    };
    // A click of the mouse hides the outline (the taps the keys make do not).
    engine::EventListenerTouchOneByOne* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [](engine::Touch* touch, engine::Event*) {
        if (touch->getId() != kTouchId) state().shown = false;
        return false;
    };
    engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    input->addEventListenerWithFixedPriority(keys, kFocusInputPriority);
    input->addEventListenerWithFixedPriority(touches, kFocusInputPriority);
    // The outline follows its button as screens move and popups come and go.
    overlayPart(kFocusTag)->schedule([](float) { drawOutline(); }, 0.0f, "outline");
}

std::string focusedButton() {
    const TargetFinder found = findTargets();
    const int at = currentTarget(found.targets);
    if (at < 0) return {};
    const Target& t = found.targets[static_cast<std::size_t>(at)];
    char centre[64];
    std::snprintf(centre, sizeof centre, " %.0f,%.0f", t.box.centreX(), t.box.centreY());
    return t.name + centre;
}

}  // namespace desktop

/*
 * Shows one difficulty's stages on a fixed set of buttons that are relabelled, not recreated, as
 * the list scrolls. initFor settles the level before init builds the list, the header and the
 * menu. Drags, wheel turns and the glide in update all go through scroll, which lets the rules
 * change a copy of the motion state and then relabels through renewStageSprite or only moves the
 * container. m_fSpeed carries a drag or wheel turn on into the glide, and m_bScroll keeps a moving
 * list from taking a tap. Once m_bLeaving is set the handlers return early, because backToMainMenu
 * drops the list they work on.
 */
#include "screens/StageSelectLayer.h"

#include <algorithm>
#include <cmath>

#include "shell/SafeareaManager.h"
#include "shell/hSound.h"
#include "data/StageClear.h"
#include "data/hDataManager.h"
#include "engine/Action.h"
#include "engine/ClippingRectNode.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "screens/Overlay.h"
#include "screens/ScreenFlow.h"
#include "shell/SceneFactory.h"
#include "shell/SceneFlow.h"
#include "screens/ScreenParts.h"

using namespace stageselect;

namespace {

// Lines lie below the buttons, so the path runs behind them. Within a button the clear mark lies
// over the number.
constexpr int kButtonDepth = 2;
constexpr int kLineDepth = 1;
constexpr int kNumberDepth = 3;
constexpr int kClearDepth = 4;
constexpr int kHeaderDepth = 5;
constexpr int kMenuDepth = 6;
constexpr float kPressedOpacity = 100.0f;
constexpr float kReleasedOpacity = 255.0f;
// labelButton centres a number by moving it half this step, 11, for each further digit, so the two
// values change together.
constexpr float kNumberStep = 22.0f;
constexpr float kTabMoveSeconds = 0.1f;
constexpr float kTabMoveDistance = 600.0f;
constexpr const char* kMusic = "sound/stage_select.ogg";

const char* bannerImage(int level) {
    switch (level) {
    case LEVEL_NORMAL: return "ingame/mode_normal.png";
    case LEVEL_HARD: return "ingame/mode_hard.png";
    case LEVEL_MASTER: return "ingame/mode_master.png";
    default: return "ingame/mode_easy.png";
    }
}

// The names are built on the first call and live until the program ends, so the reference stays
// valid.
const screens::DigitImages& stageDigits() {
    static const screens::DigitImages images = screens::digitImages("select/stage_num");
    return images;
}

const screens::DigitImages& starDigits() {
    static const screens::DigitImages images = screens::digitImages("select/star_num");
    return images;
}

bool containsPoint(const engine::Node* node, engine::Vec2 point) { return node->getBoundingBox().containsPoint(point); }

}  // namespace

engine::Scene* StageSelectLayer::scene(const shell::Services& services, int mode) {
    return shell::makeScene<StageSelectLayer>(services, mode);
}

// Services and level have to be set before init, which refuses to run without services and uses
// the level to pick the stored row. A mode that is no difficulty falls back to Easy.
bool StageSelectLayer::initFor(const shell::Services& services, int mode) {
    m_services.emplace(services);
    m_iLevel = progress::isDifficulty(mode) ? mode : LEVEL_EASY;
    return init();
}

StageSelectLayer::~StageSelectLayer() {
    unscheduleUpdate();
    overlay::stopListening(m_keyListener);
    if (m_mouseListener) {
        // The layer may be destroyed after the director, so the director is asked for only if it
        // still exists.
        if (engine::Director* director = engine::Director::getInstanceIfAlive()) {
            director->getEventDispatcher()->removeEventListener(m_mouseListener.get());
        }
    }
}

bool StageSelectLayer::init() {
    // Made only with its services (create(services, mode)).
    if (!m_services || !Layer::init()) return false;
    screens::addBackground(this, "title/bg.png", 0);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    screens::addSprite(this, "select/top.png", win.width / 2.0f, win.height / 2.0f + 333.0f, kHeaderDepth);

    hDataManager* store = &services().store;
    // The stored row was made safe when it was read; held here once more so
    // that no value set in memory can open the list outside the path.
    m_iIndex = progress::clampStageRow(store->Load_StageIndex()[static_cast<std::size_t>(m_iLevel - LEVEL_EASY)]);

    // labelButton swaps digits from this array, so it is filled before the list is built. Index
    // and digit are the same.
    for (std::size_t digit = 0; digit < m_digitImages.size(); ++digit) {
        m_digitImages[digit] = engine::TextureCache::getInstance().addImage(stageDigits()[digit]);
    }
    // The stored row has to be in m_iIndex by now, because the buttons get their first labels in
    // this call.
    createStageLayer();
    addHeader();
    addMenu();

    m_keyListener = overlay::listenForKeys(this, overlay::kScreenKeyListenerPriority);
    services().sound.Sound_Bg(kMusic);
    scheduleUpdate();
    return true;
}

void StageSelectLayer::addHeader() {
    screens::addSprite(this, bannerImage(m_iLevel), 100.0f, 690.0f, kHeaderDepth);
    screens::addSprite(this, "select/star.png", 173.0f, 692.0f, kHeaderDepth);

    // Digits come units first, so entry 1 is the tens and goes on the left: 12 would put the 1 at
    // x = 204 and the 2 at 216.
    const Digits perClear = digitsOf(progress::firstClearStars(m_iLevel));
    if (perClear.count == 1) {
        screens::addSprite(this, starDigits()[static_cast<std::size_t>(perClear.units_first[0])], 208.0f, 691.0f,
                           kHeaderDepth);
    } else {
        screens::addSprite(this, starDigits()[static_cast<std::size_t>(perClear.units_first[1])], 204.0f, 691.0f,
                           kHeaderDepth);
        screens::addSprite(this, starDigits()[static_cast<std::size_t>(perClear.units_first[0])], 216.0f, 691.0f,
                           kHeaderDepth);
    }

    screens::addSprite(this, "select/star_total.png", 400.0f, 690.0f, kHeaderDepth);
    const Digits total = digitsOf(shownStarTotal(services().store.Load_InfoData().star));
    // The total is right-aligned: the units stay at x = 453 and each higher digit sits 12 further
    // left. For 1250 the 0 is at 453, the 5 at 441, the 2 at 429 and the 1 at 417.
    for (int i = 0; i < total.count; ++i) {
        screens::addSprite(this, starDigits()[static_cast<std::size_t>(total.units_first[static_cast<std::size_t>(i)])],
                           453.0f - 12.0f * static_cast<float>(i), 690.0f, kHeaderDepth);
    }
    screens::addSprite(this, "select/tapbar.png", 240.0f, 621.0f, kHeaderDepth);
}

void StageSelectLayer::addMenu() {
    // The back button and the tabs share this callback; menuCallback tells them apart by tag.
    auto callback = [this](engine::MenuItem* item) { menuCallback(item); };
    engine::MenuItemImage* back = engine::MenuItemImage::create("title/back.png", "title/back.png", callback);
    if (back != nullptr) {
        // Both states use the same picture, so only the lower opacity shows the press.
        if (engine::Node* pressed = back->getSelectedImage()) pressed->setOpacity(100);
        back->setPosition(25.0f, 695.0f);
        back->setTag(kBackTag);
    }
    const char* tabImages[3][2] = {{"select/stage00.png", "select/stage01.png"},
                                   {"select/stage10.png", "select/stage11.png"},
                                   {"select/stage20.png", "select/stage21.png"}};
    const float tabX[3] = {80.0f, 240.0f, 400.0f};
    std::vector<engine::MenuItem*> items{back};
    for (int i = 0; i < 3; ++i) {
        engine::MenuItemImage* tab = engine::MenuItemImage::create(tabImages[i][0], tabImages[i][1], callback);
        if (tab == nullptr) continue;
        tab->setPosition(tabX[i], 623.0f);
        // The tag follows the tab's position and not its place in the menu, so a tab left out does
        // not shift the rows the others jump to.
        tab->setTag(kFirstTabTag + i);
        items.push_back(tab);
    }
    // A missing picture leaves its item out; the back key still leads back.
    std::erase(items, nullptr);
    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->setPosition(0.0f, 0.0f);
    addChild(menu, kMenuDepth);
}

void StageSelectLayer::createStageLayer() {
    // The clip ends at kListTop, so buttons scrolled higher are cut off there and do not show
    // behind the header.
    engine::ClippingRectNode* clip = engine::ClippingRectNode::create(engine::Rect(0.0f, 0.0f, 480.0f, kListTop));
    m_stageLayer = engine::Sprite::create();
    m_stageLayer->setName(kListName);
    m_stageLayer->setPosition(0.0f, 0.0f);
    clip->addChild(m_stageLayer);
    addChild(clip, 0);

    // The record is read once for the life of the layer; every relabel looks up its clear marks in
    // this copy.
    m_clearRecord = services().store.Load_Select_Stage(m_iLevel);

    for (int row = kFirstRow; row <= kLastRow; ++row) {
        for (int path = 0; path < kColumns; ++path) {
            // The buttons are created in path order, but their tags are made from row and column,
            // which is how renewStageSprite finds them again.
            const int column = columnOfPath(row, path);
            const Point centre = buttonCentre(row, column);
            engine::Sprite* button =
                screens::addSprite(m_stageLayer, "select/stage.png", centre.x, centre.y, kButtonDepth);
            button->setTag(buttonTag(row, column));
            button->setKeyFocusable(true);
            const engine::Size size = button->getContentSize();
            screens::addSprite(button, "select/stage_text.png", size.width / 2.0f, size.height / 2.0f + 22.0f, 0);
            engine::Node* number = engine::Node::create();
            button->addChild(number, kNumberDepth, kNumberTag);
            engine::Sprite* clear = screens::addSprite(button, "select/clear.png", size.width / 2.0f,
                                                       size.height / 2.0f + 28.0f, kClearDepth);
            clear->setTag(kClearTag);
            clear->setVisible(false);
        }
        const float y = kFirstRowY + kRowHeight * static_cast<float>(row);
        screens::addSprite(m_stageLayer, "select/line_h.png", 240.0f, y, kLineDepth);
        // An even row runs left to right and so joins the next row at its right end, x = 418; an
        // odd row joins it at the left, x = 57. The side is fixed here, so the path only fits
        // while m_iIndex is even. Steps of two rows and the tab rows 0, 200 and 350 keep to that.
        engine::Sprite* vertical =
            screens::addSprite(m_stageLayer, "select/line_v.png", row % 2 == 0 ? 418.0f : 57.0f, y + 85.0f, kLineDepth);
        // These two joints would lead off the path, below stage 1 in the first window and above
        // stage 2000 in the last, so renewStageSprite hides them there.
        if (row == -1) vertical->setTag(kLowerLineTag);
        if (row == 5) vertical->setTag(kUpperLineTag);
    }
    // Label every button for the window; the container starts at rest at y = 0.
    renewStageSprite(0);
    // The relabel above also writes both values, and shiftWindow gives window 0 a rest of its own,
    // so this reset has to come after it.
    m_stageLayer->setPositionY(0.0f);
    m_fScrollY = 0.0f;
}

// Gives a reused button the look of another stage. All that depends on the stage is set again
// here, since the button still carries its former stage's mark, focus rank and digits.
void StageSelectLayer::labelButton(engine::Sprite* button, int stage) {
    // Buttons beyond the ends of the path show nothing and take no taps.
    button->setVisible(stage != 0);
    if (stage == 0) return;
    const bool cleared = isCleared(m_clearRecord, stage);
    if (engine::Node* clear = button->getChildByTag(kClearTag)) clear->setVisible(cleared);
    // The keys' focus starts on the next stage to play.
    button->setKeyFocusRank(cleared ? 0 : stage);

    engine::Node* number = button->getChildByTag(kNumberTag);
    if (number == nullptr) return;
    // The digit pictures are reused: only their pictures change, and a digit
    // is added or removed only when the number's length changes.
    const Digits digits = digitsOf(stage);
    // Child i is the digit i places from the right, which is why surplus digits are taken from the
    // back: going from 1000 to 999 drops the thousands.
    auto& children = number->getChildren();
    while (static_cast<int>(children.size()) > digits.count) number->removeChild(children.back());
    for (int i = 0; i < digits.count; ++i) {
        const auto value = static_cast<std::size_t>(digits.units_first[static_cast<std::size_t>(i)]);
        const std::string& image = stageDigits()[value];
        auto* digit = i < static_cast<int>(children.size())
                          ? static_cast<engine::Sprite*>(children[static_cast<std::size_t>(i)])
                          : nullptr;
        // A step of two rows changes a button's stage by 8, so mostly the last digits differ: from
        // 1001 to 1009 only the units picture is swapped and the other three stay.
        if (digit == nullptr) {
            digit = screens::addSprite(number, image, 0.0f, 0.0f, 0);
        } else if (digit->getFileName() != image) {
            digit->setTexture(m_digitImages[value], image);
        }
        digit->setPosition(-kNumberStep * static_cast<float>(i), 0.0f);
    }
    const engine::Size size = button->getContentSize();
    // The units sit at the node's origin and the rest extend to the left, so the node moves right
    // by half the extent. With three digits it moves 22, which puts them at 22, 0 and -22 about
    // the middle.
    number->setPosition(size.width / 2.0f + 11.0f * static_cast<float>(digits.count - 1), size.height / 2.0f - 10.0f);
}

// Also used with a delta of 0 to label the buttons for the current window. The labels and the
// container's position change in the same call, so no frame shows new numbers at the old position.
void StageSelectLayer::renewStageSprite(int delta) {
    ScrollState state = scrollState();
    shiftWindow(state, delta);
    m_iIndex = state.window;
    if (engine::Node* lower = m_stageLayer->getChildByTag(kLowerLineTag)) lower->setVisible(m_iIndex != 0);
    if (engine::Node* upper = m_stageLayer->getChildByTag(kUpperLineTag)) upper->setVisible(m_iIndex != kLastWindow);
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (auto* button = static_cast<engine::Sprite*>(m_stageLayer->getChildByTag(buttonTag(row, column)))) {
                labelButton(button, stageAt(m_iIndex, row, column));
            }
        }
    }
    m_stageLayer->setPositionY(state.containerY);
    m_fScrollY = state.scrollY;
}

ScrollState StageSelectLayer::scrollState() const { return {m_stageLayer->getPositionY(), m_fScrollY, m_iIndex}; }

ScrollStep StageSelectLayer::scroll(float step) {
    // scrollBy works on this copy and may already have shifted its window. m_iIndex still holds
    // the old one, so renewStageSprite applies the shift just once.
    ScrollState state = scrollState();
    const ScrollStep result = scrollBy(state, step);
    if (result.shift != 0) {
        // The rules moved the window; relabel for it from the old one.
        renewStageSprite(result.shift);
    } else {
        m_stageLayer->setPositionY(state.containerY);
        m_fScrollY = state.scrollY;
    }
    return result;
}

void StageSelectLayer::setTouchObjectOpacity(engine::Sprite* sprite, float opacity) {
    if (sprite == nullptr) return;
    // The value is clamped before the cast, since a number outside 0 to 255 would wrap in eight
    // bits.
    const auto value = static_cast<std::uint8_t>(std::clamp(static_cast<int>(opacity), 0, 255));
    for (engine::Node* child : sprite->getChildren()) {
        child->setOpacity(value);
        // The digits of the stage number are grandchildren of the button, under its number node,
        // so two levels are needed.
        for (engine::Node* grandchild : child->getChildren()) grandchild->setOpacity(value);
    }
    sprite->setOpacity(value);
}

void StageSelectLayer::onEnter() {
    Layer::onEnter();
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // The listener is made once and kept; entering again only registers it if it is not registered
    // already.
    if (!m_mouseListener) {
        auto* listener = engine::EventListenerMouse::create();
        listener->onMouseScroll = [this](float turn, engine::Vec2 at, engine::Event*) { onMouseScroll(turn, at); };
        m_mouseListener = listener;
    }
    if (!m_mouseListener->isRegistered()) {
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_mouseListener.get(), this);
    }
}

void StageSelectLayer::onExit() {
    // Nothing in this class clears the flag again, so a back key released once the layer has left
    // is ignored.
    m_bKeysOff = true;
    Layer::onExit();
}

// Returns true on every path, so the layer claims the touch even when it hits no button; a drag
// can thus start in a gap between them.
bool StageSelectLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (m_bLeaving) return true;
    const engine::Vec2 point = convertToNodeSpace(touch->getLocation());
    m_fTouchX = point.x;
    m_fLastY = point.y;
    // The back button and the tabs above the list belong to the menu.
    if (point.y > kListTop) return true;

    // Buttons are placed in the container's coordinates, which differ only in y: with the
    // container at -30, a touch at 200 is at 230 in the list.
    const engine::Vec2 local(point.x, point.y - m_stageLayer->getPositionY());
    m_iTouchTag = tagAt(point.x, local.y);
    auto* candidate =
        static_cast<engine::Sprite*>(m_iTouchTag >= 0 ? m_stageLayer->getChildByTag(m_iTouchTag) : nullptr);
    // The tag only names the cell under the finger. Its button may be hidden beyond the path, or
    // the point may lie outside its picture.
    if (candidate == nullptr || !candidate->isVisible() || !containsPoint(candidate, local)) return true;

    // With a button already held, a further touch takes over only if its button lies higher;
    // otherwise the first stays pressed.
    if (m_touchSprite == nullptr) {
        m_touchSprite = candidate;
        setTouchObjectOpacity(candidate, kPressedOpacity);
    } else if (m_touchSprite->getLocalZOrder() < candidate->getLocalZOrder()) {
        setTouchObjectOpacity(m_touchSprite, kReleasedOpacity);
        m_touchSprite = candidate;
        setTouchObjectOpacity(candidate, kPressedOpacity);
    }
    return true;
}

void StageSelectLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (m_bLeaving) return;
    const engine::Vec2 point = convertToNodeSpace(touch->getLocation());
    engine::Vec2 hit = point;
    if (point.y > kListTop) {
        m_fTouchX = point.x;
        m_fLastY = point.y;
    } else {
        const float d = point.y - m_fLastY;
        m_fSpeed = d;
        if (std::fabs(d) >= kIgnoredMoveStep) return;
        // This is worked out before m_fLastY is renewed below, which would leave no vertical
        // distance to compare. The horizontal part counts from the start of the touch, the
        // vertical part from the last accepted step.
        const bool outsideTolerance =
            std::fabs(point.x - m_fTouchX) > kTapTolerance || std::fabs(point.y - m_fLastY) > kTapTolerance;
        const ScrollStep step = scroll(d);
        // m_fLastY is kept here, so after pushing against the top end the finger has to come back
        // past its last accepted height before the list follows again.
        if (step.outcome == ScrollOutcome::TopGuard) return;
        m_fLastY = point.y;
        // A small wobble of the finger moves the list a little but still counts as a tap.
        if (step.outcome == ScrollOutcome::Moved && outsideTolerance) m_bScroll = true;
        // The container may just have moved, so the point is converted with its new position.
        hit = engine::Vec2(point.x, point.y - m_stageLayer->getPositionY());
    }
    if (m_touchSprite != nullptr) {
        setTouchObjectOpacity(m_touchSprite, containsPoint(m_touchSprite, hit) ? kPressedOpacity : kReleasedOpacity);
    }
}

void StageSelectLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (m_bLeaving) return;
    const engine::Vec2 point = convertToNodeSpace(touch->getLocation());
    const bool inList = point.y <= kListTop;
    const engine::Vec2 hit = inList ? engine::Vec2(point.x, point.y - m_stageLayer->getPositionY()) : point;
    if (m_touchSprite == nullptr) {
        m_bScroll = false;
        return;
    }
    engine::Sprite* pressed = m_touchSprite;
    // A stage starts only if the finger lifts inside the button it pressed and the list has not
    // scrolled. update sets m_bScroll during a glide as well, so a tap on a gliding list does not
    // start one. The decision comes before the flag is reset below.
    const bool start = inList && !m_bScroll && containsPoint(pressed, hit);
    setTouchObjectOpacity(pressed, kReleasedOpacity);
    m_bScroll = false;
    m_touchSprite = nullptr;
    if (start) startStage(pressed->getTag());
}

void StageSelectLayer::startStage(int tag) {
    // The tag stands for a place on screen; only together with the current window does it give a
    // stage. 0 means there is none.
    const int stage = stageOfTag(tag, m_iIndex);
    if (stage == 0) return;
    click();
    // The path position of the tag: odd rows run right to left.
    m_iTouchTag = kColumns * (tag / kColumns) + columnOfPath(tag / kColumns, tag % kColumns);
    // A stage whose level cannot be loaded shows the scene flow's refusal,
    // which keeps no row.
    const bool loaded = flow::startStage(m_iLevel, stage, flow::Switch::Fade);
    // Set whether or not the stage was loaded, so no second tap or key can choose another way out.
    m_bLeaving = true;
    m_bKeysOff = true;
    services().sound.Sound_StopBg();
    if (loaded) progress::rememberStageRow(services().store, m_iLevel, stage);
}

void StageSelectLayer::update(float) {
    if (m_bLeaving) return;
    screens::pollInvitation(this, services().bridge);
    // inertiaFrame lowers m_fSpeed itself, so each frame's call uses up part of the glide.
    const InertiaStep glide = inertiaFrame(m_fSpeed);
    if (!glide.gliding) {
        m_bScroll = false;
        return;
    }
    m_bScroll = true;
    scroll(glide.step);
}

void StageSelectLayer::onMouseScroll(float turn, engine::Vec2 location) {
    if (m_bLeaving) return;
    const engine::Vec2 point = convertToNodeSpace(location);
    if (point.y > kListTop) return;
    // Turning the wheel away from the user shows the stages above, as a drag
    // downward does; each notch is one drag step that then glides on.
    const float d = std::clamp(-turn * kWheelStep, -(kIgnoredMoveStep - 1.0f), kIgnoredMoveStep - 1.0f);
    // The speed is left for update, which lets the list glide on from this step.
    m_fSpeed = d;
    scroll(d);
}

void StageSelectLayer::menuCallback(engine::MenuItem* item) {
    if (item == nullptr || m_bLeaving) return;
    const int tag = item->getTag();
    if (tag == kBackTag) {
        click();
        backToMainMenu();
        return;
    }
    // Tag 102, for example, gives tab 1 and so row 200. Other tags fall outside the table and are
    // dropped.
    const int tab = tag - kFirstTabTag;
    if (tab < 0 || tab >= static_cast<int>(kTabRows.size())) return;
    const int target = kTabRows[static_cast<std::size_t>(tab)];
    // A slide still running from an earlier tab is stopped together with its closing call, so only
    // the newest one moves the container.
    m_stageLayer->stopAllActions();
    // Whatever the move, the container ends at rest at y = 0 with the
    // distance moved following it.
    auto rest = engine::CallFunc::create([this] {
        m_stageLayer->setPositionY(0.0f);
        m_fScrollY = 0.0f;
    });
    // The tab of the current window needs no relabelling; the list only slides back to its start.
    if (target == m_iIndex) {
        m_stageLayer->runAction(engine::Sequence::create(
            engine::MoveTo::create(kTabMoveSeconds, engine::Vec2(m_stageLayer->getPositionX(), 0.0f)), rest));
        return;
    }
    // A higher target slides the container up and a lower one down. The buttons are relabelled in
    // this same call, so the slide already shows the new rows before the closing call puts the
    // container back at 0.
    const float away = target > m_iIndex ? kTabMoveDistance : -kTabMoveDistance;
    m_stageLayer->runAction(engine::Sequence::create(
        engine::MoveTo::create(kTabMoveSeconds, engine::Vec2(m_stageLayer->getPositionX(), away)), rest));
    renewStageSprite(target - m_iIndex);
}

void StageSelectLayer::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    if (key != engine::KeyCode::BACK || m_bKeysOff) return;
    // The key is used up even when the checks below ignore it, so a press during a glide does not
    // reach listeners further on.
    if (event != nullptr) event->stopPropagation();
    if (m_bScroll || m_bLeaving) return;
    click();
    backToMainMenu();
}

void StageSelectLayer::click() const { screens::click(services().sound); }

// The flag is set first, because the other handlers use m_stageLayer without a null check and rely
// on m_bLeaving to return before that. The pressed button belongs to the list, so its pointer is
// dropped along with it.
void StageSelectLayer::backToMainMenu() {
    m_bLeaving = true;
    m_touchSprite = nullptr;
    // The list goes first, so nothing of it is drawn or touched on the way out.
    if (engine::Node* clip = m_stageLayer->getParent()) clip->removeFromParent();
    m_stageLayer = nullptr;
    services().sound.Sound_StopBg();
    screens::toMainMenu(0.0f);
}

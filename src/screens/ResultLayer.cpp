/*
 * Shows the end of a game and carries the player on to a retry, the next stage, a rematch or the
 * main menu. After creation one of the three clear methods draws the outcome, saves what it earned
 * and registers buttons, whose ids come back through callback_btn. They read m_place for the mode,
 * and clearNormal also for the stage, so it has to be set before them. A scheduled check watches
 * for the versus opponent leaving, and m_bLeaving makes buttons and back key ignore further input
 * once a scene change has begun.
 */
#include "screens/ResultLayer.h"
#include "data/ScreenState.h"
#include "data/PlayClock.h"

#include "shell/hSound.h"
#include "bridge/SudokuNetwork.h"
#include "data/HintEconomy.h"
#include "data/ProgressRules.h"
#include "data/StageClear.h"
#include "data/hDataManager.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Sprite.h"
#include "game/ClockFace.h"
#include "game/GameLevel.h"
#include "screens/MenuRules.h"
#include "screens/Overlay.h"
#include "screens/ScreenFlow.h"
#include "screens/ScreenParts.h"
#include "versus/MatchRules.h"

namespace {

constexpr float kFadeSeconds = 0.5f;
constexpr float kPulseSeconds = 0.25f;
constexpr float kPulseScale = 1.05f;
constexpr float kBestBlinkSeconds = 0.75f;
constexpr std::uint8_t kLockedRetryOpacity = 100;
constexpr float kRecordScale = 0.5f;
constexpr int kTimeGlyphs = 8;

const screens::DigitImages& starDigits() {
    static const screens::DigitImages images = screens::digitImages("result/star_num");
    return images;
}

const screens::DigitImages& timeDigits() {
    static const screens::DigitImages images = screens::digitImages("result/time_num");
    return images;
}

// Draws a time as eight glyphs hh:mm:ss from x, step apart, at the scale.
void drawTime(engine::Node* parent, int seconds, float x, float step, float y, float scale) {
    // The digit index advances only on the non-colon glyphs: glyphs 0-1, 3-4 and 6-7 take digits
    // 0-5, while 2 and 5 are colons. With x 128 and step 32 the last glyph stands at 128 + 7 * 32
    // = 352.
    int digits[6] = {};
    ResultLayer::createTime(digits, seconds);
    int next = 0;
    for (int i = 0; i < kTimeGlyphs; ++i) {
        const bool colon = i == 2 || i == 5;
        const std::string& image =
            colon ? std::string("result/time_colon.png") : timeDigits()[static_cast<std::size_t>(digits[next++])];
        engine::Sprite* glyph = screens::addSprite(parent, image, x + step * static_cast<float>(i), y, 1);
        glyph->setScale(scale);
    }
}

}  // namespace

// The scheduled lambda holds a bare pointer to this layer, so it must not outlive it.
ResultLayer::~ResultLayer() { unscheduleAllCallbacks(); }

bool ResultLayer::initWith(const shell::Services& services) {
    // The services go in before init(), which refuses to run without them.
    m_services.emplace(services);
    return init();
}

bool ResultLayer::init() {
    // Made only with its services (create(services)).
    if (!m_services || !CsLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_winSize = win;
    m_dimSprite = overlay::addDimSprite(this, win);
    // An interval of zero repeats the check for as long as the layer lives. It starts before any
    // clear method has run, so updateGame has to cope with a rematch button that doesn't exist
    // yet.
    schedule([this](float dt) { updateGame(dt); }, 0.0f, "updateGame");
    return true;
}

void ResultLayer::createTime(int digits[6], int seconds) {
    const game::ClockDigits shown = game::clockDigits(seconds);
    for (std::size_t i = 0; i < shown.size(); ++i) digits[i] = shown[i];
}

// Builds the star, the x and one or two digits around a container's origin and adds the container
// to this layer, so the caller only positions it and must not add it again. The digit count is
// handed back because the second digit, at 120 instead of 60, makes the line wider and the caller
// shifts it to suit.
engine::Node* ResultLayer::createStarLine(int stars, int& digitCount) {
    const result::StarLine line = result::starLine(stars);
    digitCount = line.count;
    engine::Node* container = engine::Node::create();
    screens::addSprite(container, "result/star.png", -90.0f, 10.0f, 0);
    screens::addSprite(container, "result/x.png", 0.0f, 0.0f, 0);
    screens::addSprite(container, starDigits()[static_cast<std::size_t>(line.digits[0])], 60.0f, 0.0f, 0);
    if (line.count == 2) {
        screens::addSprite(container, starDigits()[static_cast<std::size_t>(line.digits[1])], 120.0f, -1.0f, 0);
    }
    addChild(container);
    return container;
}

engine::Sprite* ResultLayer::addButton(const char* image, float x, float y, int id) {
    engine::Sprite* button = screens::addSprite(this, image, x, y, 0);
    addTouchObject(button, id);
    return button;
}

// Both callers run this last, after clearChallenge has saved its time, and pass the height that is
// free in their own layout. The store is asked even when no banner results.
void ResultLayer::showUnlockBanner(float y) {
    hDataManager* store = &services().store;
    switch (progress::announceUnlocks(*store, m_place.mode)) {
    case progress::UnlockBanner::Hard:
        screens::addSprite(this, "result/unlock_hard.png", m_winSize.width / 2.0f, y, 0);
        break;
    case progress::UnlockBanner::Master:
        screens::addSprite(this, "result/unlock_master.png", m_winSize.width / 2.0f, y, 0);
        break;
    case progress::UnlockBanner::None: break;
    }
}

void ResultLayer::clearNormal(int stars) {
    const float w = m_winSize.width;
    const float h = m_winSize.height;
    services().sound.Sound_Etc("sound/clear.ogg");
    screens::addSprite(this, "result/clear.png", w / 2.0f, 514.0f, 0);
    // A result of zero stars leaves the whole line out here, while clearChallenge draws it
    // whatever the count.
    if (stars != 0) {
        int digits = 0;
        engine::Node* line = createStarLine(stars, digits);
        if (digits == 1)
            line->setPosition(w / 2.0f + 30.0f, h / 2.0f - 20.0f);
        else
            line->setPosition(w / 2.0f - 5.0f, h / 2.0f - 10.0f);
    }
    engine::Sprite* menuButton = addButton("result/button_menu.png", 92.0f, 90.0f, BTN_MENU);
    engine::Sprite* retryButton = addButton("result/button_retry.png", w / 2.0f, 90.0f, BTN_RETRY);
    if (m_place.stage < kLastStage) {
        engine::Sprite* next = addButton("result/button_next.png", 391.0f, 90.0f, BTN_NEXT);
        // A quarter second up to 1.05 and a quarter second back, so the button pulses twice a
        // second.
        next->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(kPulseSeconds, kPulseScale), engine::ScaleTo::create(kPulseSeconds, 1.0f))));
    } else {
        // The last stage has no next one.
        menuButton->setPosition(w / 4.0f, 90.0f);
        retryButton->setPosition(3.0f * w / 4.0f, 90.0f);
    }
    showUnlockBanner(205.0f);
}

void ResultLayer::clearChallenge(int seconds, int stars) {
    const float w = m_winSize.width;
    const float h = m_winSize.height;
    hDataManager* store = &services().store;
    services().sound.Sound_Etc("sound/clear.ogg");
    screens::addSprite(this, "result/clear.png", w / 2.0f, 634.0f, 0);
    int digits = 0;
    engine::Node* line = createStarLine(stars, digits);
    if (digits == 2)
        line->setPosition(w / 2.0f - 5.0f, h / 2.0f + 100.0f);
    else
        line->setPosition(w / 2.0f, h / 2.0f + 70.0f);

    // The comparison has to come before timeComparisonSave below; afterwards this run's time could
    // already be among the records it is measured against.
    if (progress::isBestChallengeTime(store->Load_RankTime(), seconds)) {
        engine::Sprite* best = screens::addSprite(this, "result/best.png", 65.0f, 423.0f, 0);
        best->runAction(engine::RepeatForever::create(engine::Blink::create(kBestBlinkSeconds, 1)));
    }
    const float recordY[3] = {328.0f, 288.0f, 248.0f};
    const char* recordImage[3] = {"result/record1.png", "result/record2.png", "result/record3.png"};
    for (int i = 0; i < 3; ++i) screens::addSprite(this, recordImage[i], 161.0f, recordY[i], 0);

    store->timeComparisonSave(seconds);
    drawTime(this, seconds, 128.0f, 32.0f, 390.0f, 1.0f);
    // Loaded again after the save, so the rows show the list as it stands with this run taken into
    // account. Each record indexes recordY, so the list must hold no more than three.
    const auto records = store->Load_RankTime();
    for (std::size_t i = 0; i < records.size(); ++i)
        drawTime(this, records[i], 190.0f, 17.0f, recordY[i], kRecordScale);

    addButton("result/button_menu.png", w / 4.0f, 90.0f, BTN_MENU);
    addButton("result/button_retry.png", 3.0f * w / 4.0f, 90.0f, BTN_RETRY);
    showUnlockBanner(188.0f);
}

// Any outcome other than a win or a loss is treated as a draw and keeps the title set at the
// start. A win or a loss is written to the score on each call, and a win also adds a hint, so this
// must run once per match.
void ResultLayer::clearMulti(int outcome) {
    const float w = m_winSize.width;
    hDataManager* store = &services().store;
    hSound& sound = services().sound;
    const char* title = "result/draw.png";
    switch (outcome) {
    case versus::kLose:
        sound.Sound_Etc("sound/Multi_lose.ogg");
        title = "result/lose.png";
        store->Save_MultiScore(false);
        break;
    case versus::kWin: {
        sound.Sound_Etc("sound/Multi_win_gethint.ogg");
        title = "result/win.png";
        screens::addSprite(this, "result/text_reward.png", w / 2.0f, 396.0f, 1);
        engine::Sprite* item = screens::addSprite(this, "item/item01.png", w / 2.0f, 350.0f, 1);
        item->runAction(engine::RepeatForever::create(engine::Blink::create(1.0f, 1)));
        screens::addSprite(this, "item/item00.png", w / 2.0f, 277.0f, 1);
        screens::addSprite(this, "item/+1.png", 313.0f, 237.0f, 1);
        store->Save_MultiScore(true);
        store->SaveAddHintCount(1);
        break;
    }
    default:  // a draw counts for nobody
        sound.Sound_Etc("sound/Multi_draw.ogg");
        break;
    }
    screens::addSprite(this, title, w / 2.0f, 494.0f, 1);
    engine::Sprite* menu = addButton("result/button_menu.png", w / 4.0f, 90.0f, BTN_MENU);
    menu->setLocalZOrder(2);
    m_retrySprite = addButton("result/button_retry.png", 3.0f * w / 4.0f, 90.0f, BTN_REMATCH);
    m_retrySprite->setLocalZOrder(2);
    services().bridge.clearVersus();
    // Run at once, so that a rematch button whose opponent has already gone appears locked from
    // the start. It needs m_retrySprite, set just above.
    updateGame(0.0f);
}

// The lock goes one way: once the opponent is out of the room the button is dimmed and stays
// locked, and a later return doesn't lift it. The null check covers the time before clearMulti has
// made the button, and the mode check leaves single-player results alone.
void ResultLayer::updateGame(float) {
    const bool versus = m_place.mode == LEVEL_MULTI;
    if (versus && !services().bridge.m_bEnemyInRoom && m_retrySprite != nullptr) {
        m_retrySprite->setOpacity(kLockedRetryOpacity);
        m_bRetryLock = true;
    }
}

void ResultLayer::callback_btn(int id) {
    // Reset ahead of the leaving check, so that an ignored press is let go as well.
    m_pressedId = -1;
    // The layer can still be touched while the scene fades out; without this a second tap would
    // start another scene change and repeat the host messages.
    if (m_bLeaving) return;
    hDataManager* store = &services().store;
    switch (id) {
    case BTN_MENU:
        click();
        services().sound.Sound_StopBg();
        SudokuNetwork::JniMessage(hostmsg::kMsgAdPoint, hostmsg::kNoValue);
        store->SaveAdmobTime(0);
        // Leaving a versus result tells the host first and then clears the bridge's match state.
        // The back key keeps the same order.
        if (m_place.mode == LEVEL_MULTI) {
            SudokuNetwork::JniMessage(hostmsg::kMsgVersusLeave, 0);
            services().bridge.clearVersus();
        }
        setKeyboardEnabled(false);
        toMainMenu();
        break;
    case BTN_RETRY:
        click();
        // Unlike the way to the menu, which sends the ad message each time and sets the saved ad
        // time to zero, a replay sends it only when settleAdTime says so.
        if (hint::settleAdTime(*store)) SudokuNetwork::JniMessage(hostmsg::kMsgAdPoint, hostmsg::kNoValue);
        playStage(m_place.stage);
        break;
    case BTN_NEXT:
        click();
        if (hint::settleAdTime(*store)) SudokuNetwork::JniMessage(hostmsg::kMsgAdPoint, hostmsg::kNoValue);
        // Stage + 1 stays within range because clearNormal makes this button only below
        // kLastStage.
        playStage(m_place.stage + 1);
        break;
    case BTN_REMATCH:
        // The lock doubles as a guard against repeats: the first tap sends the request and sets
        // it, so further taps send nothing. The layer stays up and m_bLeaving stays false, so the
        // menu button still works meanwhile.
        if (!m_bRetryLock) {
            SudokuNetwork::JniMessage(hostmsg::kMsgVersusRetry, 0);
            m_bRetryLock = true;
        }
        break;
    default: break;
    }
}

void ResultLayer::playStage(int stage) {
    flow::startStage(m_place.mode, stage, flow::Switch::Fade);
    m_bLeaving = true;
    setKeyboardEnabled(false);
}

void ResultLayer::click() const { screens::click(services().sound); }

void ResultLayer::toMainMenu() {
    m_bLeaving = true;
    screens::toMainMenu(kFadeSeconds);
}

// The back key takes the menu button's way out, for single and versus results alike. It doesn't
// switch the keyboard off, so a repeated press is stopped by m_bLeaving, which toMainMenu sets.
void ResultLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::BACK || m_bLeaving) return;
    hDataManager* store = &services().store;
    // With a notice open the key press is left to it, and the result stays on screen.
    if (screenstate::noticeOpen) return;
    click();
    SudokuNetwork::JniMessage(hostmsg::kMsgAdPoint, hostmsg::kNoValue);
    store->SaveAdmobTime(0);
    services().clock.setRunning(true);
    if (m_place.mode == LEVEL_MULTI) {
        SudokuNetwork::JniMessage(hostmsg::kMsgVersusLeave, 0);
        services().bridge.clearVersus();
    }
    toMainMenu();
}

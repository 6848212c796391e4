/*
 * Builds a notice over the current screen and answers its buttons, the back key and, while a match
 * is awaited, the host's records. The caller creates the layer, sets its place, calls a builder
 * and then adds it to a parent. Most builders pass through build(), which reads a layout table and
 * registers the buttons by id; callback_btn() later acts on that id. A waiting notice is driven
 * from update(), which looks at the bridge's receive queue until a match starts, the wait is
 * cancelled or it times out. screenstate::noticeOpen is shared with the popup layer, which checks
 * it on the back key.
 */
#include "screens/NoticePopup.h"
#include "data/ScreenState.h"

#include <cstdio>
#include <string>

#include "shell/hSound.h"
#include "bridge/SudokuNetwork.h"
#include "data/HostMessage.h"
#include "data/hDataManager.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"
#include "game/GameLevel.h"
#include "screens/Overlay.h"
#include "screens/PopupRules.h"
#include "shell/SceneFlow.h"
#include "versus/MatchRules.h"
#include "versus/MatchStart.h"

namespace {
constexpr const char* kClick = "sound/button_common.ogg";
// A wait for an opponent ends after this long.
constexpr float kMatchWaitSeconds = 40.0f;
constexpr float kWheelTurnSeconds = 0.5f;
constexpr int kWheelDepth = 3;
}  // namespace

NoticePopup* NoticePopup::create(const shell::Services& services) {
    return engine::createAutoreleasedWith<NoticePopup>(&NoticePopup::initWith, services);
}

bool NoticePopup::initWith(const shell::Services& services) {
    m_services.emplace(services);
    return init();
}

// The flag is raised at construction, not on entering the scene, so a notice counts as open even
// before it has a parent. The destructor lowers it, which means that during a delayed close the
// other screens still see the notice as open.
NoticePopup::NoticePopup() { screenstate::noticeOpen = true; }

NoticePopup::~NoticePopup() {
    unscheduleUpdate();
    // init() registered this listener with a fixed priority, so it is taken out of the dispatcher
    // by hand before the layer is gone.
    overlay::stopListening(m_keyListener);
    screenstate::noticeOpen = false;
}

bool NoticePopup::init() {
    // Made only with its services (create(services)).
    if (!m_services || !CsLayer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    m_dimSprite = overlay::addDimSprite(this, m_winSize);
    m_contentNode = engine::Sprite::create();
    addChild(m_contentNode);
    scheduleUpdate();
    // The listener is kept in a member so that the destructor can hand the same one to
    // stopListening().
    m_keyListener = overlay::listenForKeys(this);
    return true;
}

void NoticePopup::onEnter() {
    CsLayer::onEnter();
    // The fixed-priority listener above answers the keys, once.
    setKeyboardEnabled(false);
}

void NoticePopup::click() const { services().sound.Sound_Etc(kClick); }

// Puts the window and buttons in the content node and the text on the layer itself. The content
// node sits at z-order 0 of the layer and the label at 3, so the text is drawn over the window
// whatever z-orders are used inside the content node.
void NoticePopup::build(notice::NoticeKind kind, const std::string& text) {
    const notice::NoticeLayout& layout = notice::noticeLayout(kind);
    // Kept for reportClose(), which decides from this type whether the host hears that the notice
    // was closed.
    m_iNoticeType = layout.noticeType;
    const float w = m_winSize.width;
    const float h = m_winSize.height;
    engine::NineSliceSprite* window = engine::NineSliceSprite::create("popup/window.png");
    window->setContentSize(engine::Size(layout.windowWidth, layout.windowHeight));
    window->setPosition(w / 2, h / 2 - notice::kWindowDrop);
    m_contentNode->addChild(window, 1);
    for (const notice::NoticeButton& button : layout.buttons) {
        engine::Sprite* sprite = engine::Sprite::create(button.image);
        // A centred button's x is an offset from the middle: on a 480 wide screen, an x of -80
        // lands at 160. Otherwise x is used as it is.
        sprite->setPosition(button.centred ? w / 2 + button.x : button.x, button.y);
        m_contentNode->addChild(sprite, 3);
        addTouchObject(sprite, button.id);
    }
    // The base size comes from the store and the layout adds its own correction to it.
    const float fontSize = static_cast<float>(services().store.m_iNoticeFontSize + layout.fontSizeExtra);
    engine::Label* label = engine::Label::createWithSystemFont(text, kFontName, fontSize, engine::Size::ZERO,
                                                               engine::TextHAlignment::CENTER);
    label->setTextColor(engine::Color4B(0, 0, 0, 255));
    label->setPosition(layout.textX, layout.textY);
    addChild(label, 3);
}

// The message may depend on the mode, so setPlace() has to come before the builder.
void NoticePopup::build(notice::NoticeKind kind) {
    const hDataManager* store = &services().store;
    build(kind, store->getNotice(notice::noticeMessage(kind, m_place.mode)));
}

void NoticePopup::writeReview() { build(notice::NoticeKind::WriteReview); }

void NoticePopup::loadFilePopup() {
    hDataManager* store = &services().store;
    // One stored number holds both level and stage; savedLevelOf() and savedStageOf() take it
    // apart. The text is put together from notice 5, those two numbers and notice 6.
    const std::int64_t saved = store->loadSaveStage();
    build(notice::NoticeKind::LoadFile, notice::resumeText(store->getNotice(5), hDataManager::savedLevelOf(saved),
                                                           hDataManager::savedStageOf(saved), store->getNotice(6)));
}

void NoticePopup::hardLockPopup() { build(notice::NoticeKind::HardLock); }
void NoticePopup::masterLockPopup() { build(notice::NoticeKind::MasterLock); }

void NoticePopup::closeMainPopup() {
    build(notice::NoticeKind::CloseMain);
    SudokuNetwork::JniMessage(hostmsg::kMsgExitConfirmShown, hostmsg::kNoValue);
}

void NoticePopup::menuIngamePopup() { build(notice::NoticeKind::MenuIngame); }
void NoticePopup::retryIngamePopup() { build(notice::NoticeKind::RetryIngame); }

// Lays out its own window instead of using build(), so m_iNoticeType keeps its initial -1.
void NoticePopup::rewardPopup(int amount) {
    const float w = m_winSize.width;
    const float h = m_winSize.height;
    engine::NineSliceSprite* window = engine::NineSliceSprite::create("popup/window.png");
    window->setContentSize(engine::Size(405, 400));
    window->setPosition(w / 2, h / 2 - 90);
    m_contentNode->addChild(window, 1);
    engine::Sprite* reward = engine::Sprite::create("popup/reward.png");
    reward->setPosition(w / 2, h / 2 + 50);
    m_contentNode->addChild(reward, 3);
    engine::Sprite* item = engine::Sprite::create("popup/reward_item.png");
    item->setPosition(w / 2, h / 2 - 60);
    m_contentNode->addChild(item, 3);
    // Sixteen characters hold any 32-bit int: the longest, -2147483648, takes 11 and the
    // terminator one more.
    char text[16];
    std::snprintf(text, sizeof text, "%d", amount);
    engine::Label* count = engine::Label::createWithSystemFont(text, "", 30);
    // Dark like the notices' texts: the window is light.
    count->setTextColor(engine::Color4B(0, 0, 0, 255));
    count->setPosition(w / 2, h / 2 - 160);
    m_contentNode->addChild(count, 3);
    engine::Sprite* ok = engine::Sprite::create("popup/ok.png");
    ok->setPosition(240, 170);
    m_contentNode->addChild(ok, 3);
    addTouchObject(ok, 6);
    // The hints are added while the notice is being built, not when OK is pressed. Closing it by
    // the button or the back key therefore makes no difference to the count, but calling this
    // builder twice would add the amount twice.
    services().store.SaveAddHintCount(amount);
}

void NoticePopup::reportClose() const {
    if (notice::reportsClose(m_iNoticeType)) SudokuNetwork::JniMessage(hostmsg::kMsgBackToScreen, hostmsg::kNoValue);
}

// Carries out the button whose id build() or rewardPopup() registered. Cases that remove the
// notice read what they need from it first, because removal can destroy the layer.
void NoticePopup::callback_btn(int id) {
    m_pressedId = -1;
    hDataManager* store = &services().store;
    switch (id) {
    case 0:
        click();
        SudokuNetwork::moreGames(hostmsg::kMsgReview, hostmsg::kNoValue);
        removeFromParent();
        break;
    case 1: {
        services().sound.Sound_StopBg();
        click();
        // The save is read again here instead of being remembered from loadFilePopup(), so the
        // stage opened is the one stored at the moment of the press.
        const std::int64_t saved = store->loadSaveStage();
        flow::startStage(hDataManager::savedLevelOf(saved), hDataManager::savedStageOf(saved));
        break;
    }
    case 2: {
        click();
        // Declining to resume drops the stored stage info before the stage select opens.
        store->stageInfoRemove();
        // Copied to a local because m_place must not be read after removeFromParent().
        const int mode = m_place.mode;
        removeFromParent();
        flow::showStageSelect(mode);
        break;
    }
    case 3:
        click();
        engine::Director::getInstance()->end();
        break;
    case 4:
        click();
        services().sound.Sound_StopBg();
        SudokuNetwork::JniMessage(hostmsg::kMsgAdPoint, hostmsg::kNoValue);
        store->SaveAdmobTime(0);
        // Leaving a versus match takes three more steps before the main menu: the bridge's versus
        // state is cleared, the host is told, and the score is saved with false.
        if (m_place.mode == LEVEL_MULTI) {
            services().bridge.clearVersus();
            SudokuNetwork::JniMessage(hostmsg::kMsgVersusLeave, 0);
            store->Save_MultiScore(false);
        }
        flow::goTo(flow::Screen::MainMenu, flow::Switch::Fade);
        break;
    case 5:
        click();
        store->stageInfoRemove();
        // The notice stays on screen during the fade, so its back key is switched off; otherwise a
        // press could still close it and report to the host.
        m_bKeysOff = true;
        flow::startStage(m_place.mode, m_place.stage, flow::Switch::Fade);
        break;
    case 6:
        click();
        reportClose();
        removeFromParent();
        break;
    case 103:
        click();
        flow::openMoreGames();
        break;
    case 131:
        click();
        removeFromParent();
        break;
    default: break;
    }
}

void NoticePopup::onKeyReleased(engine::KeyCode key, engine::Event* /*event*/) {
    if (m_bKeysOff || (key != engine::KeyCode::BACK && key != engine::KeyCode::ESCAPE)) return;
    // Not consumed: the screen below sees the same key and the notice state still set.
    click();
    reportClose();
    // The notice lives on for the delay, so noticeOpen is still true when lower listeners get this
    // key.
    overlay::removeLater(this, popup::kBackKeyCloseDelay);
}

void NoticePopup::MultiPopup() {
    // Switches on the waiting part of update(); the pictures below are decoration, and the wait
    // works even if one of them fails to load.
    m_bMatchWait = true;
    const engine::Vec2 centre(m_winSize.width / 2.0f, m_winSize.height / 2.0f);
    if (engine::Sprite* wheel = engine::Sprite::create("popup/loading00.png")) {
        wheel->setPosition(centre);
        addChild(wheel, kWheelDepth);
        // One full turn takes half a second, repeated until the notice goes.
        wheel->runAction(engine::RepeatForever::create(engine::RotateBy::create(kWheelTurnSeconds, 360.0f)));
    }
    if (engine::Sprite* cover = engine::Sprite::create("popup/loading01.png")) {
        cover->setPosition(centre);
        // Shares the wheel's z-order but is added after it, so it is drawn on top and stays still
        // while the wheel turns.
        addChild(cover, kWheelDepth);
    }
}

// Runs each frame but does nothing unless a match is awaited. The time-out is checked before the
// queue, so a record that arrives in the frame where the wait passes 40 seconds is no longer
// looked at.
void NoticePopup::update(float dt) {
    if (!m_bMatchWait) return;
    SudokuNetwork* bridge = &services().bridge;
    m_fMatchWaitTime += dt;
    if (m_fMatchWaitTime > kMatchWaitSeconds) {
        m_fMatchWaitTime = 0.0f;
        m_bMatchWait = false;
        // The host is told first, then the versus state is cleared. The return after removal
        // matters, since the layer may already be destroyed.
        SudokuNetwork::JniMessage(hostmsg::kMsgVersusWaitTimeout, 0);
        services().bridge.clearVersus();
        removeFromParent();
        return;
    }
    // Only the head is looked at, and it is not taken off here. A record of another type leaves
    // the notice waiting, with the time-out still counting.
    const MessageStack* head = bridge->m_arrReceive.front();
    if (head == nullptr) return;
    if (head->m_iType == versus::record::kMatchStart) {
        // False means the match cannot start yet; the wait goes on and the check is repeated next
        // frame.
        if (!versus::matchStartAtHeads(*bridge)) return;
        m_bMatchWait = false;
        // Ends the wait and the back key together, so neither a later frame nor a key press acts
        // on a match that has begun.
        m_bKeysOff = true;
        versus::startMatchScene(services(), versus::kStageUntilNamed);
    } else if (head->m_iType == versus::record::kEnemyLeft || head->m_iType == versus::record::kWaitCancelled) {
        m_bMatchWait = false;
        services().bridge.clearVersus();
        removeFromParent();
    }
}

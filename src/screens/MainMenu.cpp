/*
 * Builds the title screen and routes its button taps to popups, host messages or other screens.
 * init places the pictures and buttons, checks for the daily hint, starts the frame updates and
 * attaches the listener for the BACK key; each button sprite is registered with the id that
 * callback_btn acts on. The services must be stored before init runs. Once leave() has set
 * m_bLeaving, taps, the BACK key and invitation polling have no further effect, because the menu
 * can still be alive while the next screen comes in.
 */
#include "screens/MainMenu.h"
#include "data/ScreenState.h"

#include "shell/hSound.h"
#include "bridge/SudokuNetwork.h"
#include "data/HintEconomy.h"
#include "data/ProgressRules.h"
#include "data/hDataManager.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/GameLevel.h"
#include "screens/MenuRules.h"
#include "screens/Overlay.h"
#include "screens/ScreenFlow.h"
#include "shell/SceneFactory.h"
#include "screens/ScreenParts.h"
#include "shell/SceneFlow.h"

namespace {

constexpr const char* kTitleMusic = "sound/title.ogg";

struct MenuButton {
    int id;
    const char* image;
    float x;
    float y;
};

// The link at x = 315 is missing from this table because createMenuBtn chooses between two of them
// each time.
constexpr MenuButton kButtons[] = {
    {MainMenu::BTN_EASY, "title/menu_easy.png", 123.0f, 465.0f},
    {MainMenu::BTN_NORMAL, "title/menu_normal.png", 360.0f, 465.0f},
    {MainMenu::BTN_HARD, "title/menu_hard.png", 123.0f, 371.0f},
    {MainMenu::BTN_MASTER, "title/menu_master.png", 360.0f, 371.0f},
    {MainMenu::BTN_CHALLENGE, "title/menu_challenge.png", 123.0f, 275.0f},
    {MainMenu::BTN_VERSUS, "title/menu_multi.png", 360.0f, 275.0f},
    {MainMenu::BTN_ACHIEVEMENTS, "title/menu_achive.png", 123.0f, 176.0f},
    {MainMenu::BTN_LEADERBOARDS, "title/menu_leader.png", 360.0f, 176.0f},
    {MainMenu::BTN_EXIT, "title/back.png", 25.0f, 695.0f},
    {MainMenu::BTN_OPTION, "title/pause.png", 455.0f, 695.0f},
    {MainMenu::BTN_MORE, "etc/more_480x800.png", 55.0f, 30.0f},
    {MainMenu::BTN_SHARE, "title/bottom_share.png", 185.0f, 30.0f},
    {MainMenu::BTN_SLIDE, "title/bottom_control.png", 445.0f, 30.0f},
};

// A lock badge on a button, in the button's own space.
void addLock(engine::Sprite* button, const char* image) {
    // The badge sits a little right of and above the middle: on a 200 x 80 button it is at 110,
    // 47. Being a child, it moves with the button.
    const engine::Size size = button->getContentSize();
    screens::addSprite(button, image, size.width / 2.0f + 10.0f, size.height / 2.0f + 7.0f, 2);
}

}  // namespace

engine::Scene* MainMenu::scene(const shell::Services& services) { return shell::makeScene<MainMenu>(services); }

bool MainMenu::initWith(const shell::Services& services) {
    // Must come before init(), which fails when the services are not there.
    m_services.emplace(services);
    return init();
}

MainMenu::~MainMenu() {
    unscheduleUpdate();
    overlay::stopListening(m_keyListener);
    // The flag belongs to the shared sound object and outlives this menu; clearing it lets the
    // next menu start the title music again. The services are absent if initWith never ran.
    if (m_services) services().sound.m_bTitleBgm = false;
}

bool MainMenu::init() {
    // Made only with its services (create(services)).
    if (!m_services || !CsLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    screens::addBackground(this, "title/bg.png", 0);
    screens::addSprite(this, menu::titleImage(services().bridge.m_iLanguage), 240.0f, 615.0f, 1);
    screens::addSprite(this, "title/bar_bottom.png", win.width / 2.0f, 40.0f, 1);
    createMenuBtn();
    dailyHintCheck();
    scheduleUpdate();
    SudokuNetwork::JniMessage(hostmsg::kMsgMainMenuBuilt, hostmsg::kNoValue);

    m_keyListener = overlay::listenForKeys(this, overlay::kScreenKeyListenerPriority);
    return true;
}

void MainMenu::onEnter() {
    CsLayer::onEnter();
    // The fixed-priority listener answers the keys, once, after any popup over the menu.
    setKeyboardEnabled(false);
}

void MainMenu::createMenuBtn() {
    hDataManager* store = &services().store;
    const std::int32_t flags = store->Load_InitData();
    for (const MenuButton& button : kButtons) {
        engine::Sprite* sprite = screens::addSprite(this, button.image, button.x, button.y, kButtonDepth);
        addTouchObject(sprite, button.id);
        // The badges follow the saved unlock flags and are only a picture: the button is
        // registered either way, and callback_btn decides on entry by the star count.
        if (button.id == BTN_HARD && (flags & hDataManager::kInitUnlockHardBit) == 0)
            addLock(sprite, "title/lock_10.png");
        if (button.id == BTN_MASTER && (flags & hDataManager::kInitUnlockMasterBit) == 0) {
            addLock(sprite, "title/lock_30.png");
        }
    }
    // One of the two social links, taking turns from one main menu to the next.
    const menu::BottomLink link = menu::bottomLink(store->m_iMenuLink);
    // The next turn is stored at once, so a menu built later shows the other link even if this one
    // is never tapped.
    store->m_iMenuLink = link.next;
    engine::Sprite* social = link.video
                                 ? screens::addSprite(this, "etc/youtube_480x800.png", 315.0f, 30.0f, kButtonDepth)
                                 : screens::addSprite(this, "title/bottom_face.png", 315.0f, 30.0f, kButtonDepth);
    // The id has to match the picture chosen above, since the tap handler sees nothing but the id.
    addTouchObject(social, link.video ? BTN_VIDEO : BTN_SOCIAL);
}

void MainMenu::dailyHintCheck() {
    // Asked each time a menu is built; the popup opens only when a hint was granted now.
    if (hint::grantDailyHint(services().store)) {
        screens::openPopup(this, screens::Popup::DailyGift, kPopupDepth);
    }
}

void MainMenu::onExitTransitionDidStart() {
    SudokuNetwork::plusBtn_visible(false, false);
    CsLayer::onExitTransitionDidStart();
}

void MainMenu::update(float) {
    hSound* sound = &services().sound;
    // Sound_Bg is called on the first frame that finds the flag clear, and the flag then keeps
    // later frames from starting the music over.
    if (!sound->m_bTitleBgm) {
        sound->Sound_Bg(kTitleMusic);
        sound->m_bTitleBgm = true;
    }
    // An invitation is not taken up while the menu is already on its way to another screen.
    if (!m_bLeaving) screens::pollInvitation(this, services().bridge);
}

void MainMenu::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    if (key != engine::KeyCode::BACK) return;
    // Stopped before the checks below, so the key goes no further even when this menu ignores it.
    if (event != nullptr) event->stopPropagation();
    if (m_bLeaving) return;
    // The click sounds even when a popup is open and this method then does nothing more.
    click();
    // An open popup answers the key itself.
    if (screenstate::popupOpen || screenstate::noticeOpen) return;
    screens::openNotice(this, screens::Notice::ExitGame, kPopupDepth);
}

void MainMenu::callback_btn(int id) {
    // Reset before the leaving check, so that an ignored tap does not leave a button marked as
    // pressed.
    m_pressedId = -1;
    if (m_bLeaving) return;
    hDataManager* store = &services().store;
    switch (id) {
    case BTN_EASY:
    case BTN_NORMAL:
        // A saved game brings its question without the click.
        if (store->stageFileCheck()) {
            // The id travels with the notice so that the difficulty asked for is not lost. The
            // menu stays in place behind it, so neither the music nor m_bLeaving is touched.
            screens::openNotice(this, screens::Notice::Resume, kPopupDepth, id);
            return;
        }
        click();
        toStageSelect(id);
        break;
    case BTN_HARD:
    case BTN_MASTER: {
        click();
        // The star count is loaded on each tap, so stars earned since the menu was built count
        // even if the lock badge is still drawn.
        if (progress::canEnter(id, store->Load_InfoData().star)) {
            openDifficulty(id);
        } else {
            screens::openNotice(this, id == BTN_HARD ? screens::Notice::HardLock : screens::Notice::MasterLock,
                                kPopupDepth);
        }
        break;
    }
    case BTN_CHALLENGE:
        click();
        // Challenge picks its puzzle when it loads (the stage given is not
        // used); there is no saved game to ask about.
        flow::startStage(LEVEL_CHALLENGE, 1, flow::Switch::Fade);
        services().sound.Sound_StopBg();
        // The fade leaves this menu alive for a while; without this, a second tap could start
        // another screen change.
        leave();
        break;
    case BTN_EXIT:
        click();
        screens::openNotice(this, screens::Notice::ExitGame, kPopupDepth);
        break;
    case BTN_OPTION:
        click();
        screens::openPopup(this, screens::Popup::Option, kPopupDepth);
        SudokuNetwork::plusBtn_visible(false, false);
        break;
    case BTN_MORE:
        click();
        screens::openMoreGames();
        break;
    case BTN_SHARE:
        click();
        SudokuNetwork::JniMessage(hostmsg::kMsgShare, kRequestValue);
        break;
    case BTN_SOCIAL:
        click();
        SudokuNetwork::JniMessage(hostmsg::kMsgSocialPage, kRequestValue);
        break;
    case BTN_VIDEO:
        click();
        SudokuNetwork::JniMessage(hostmsg::kMsgVideoChannel, kRequestValue);
        break;
    case BTN_SLIDE:
        click();
        SudokuNetwork::JniMessage(hostmsg::kMsgControl, kRequestValue);
        screens::openPopup(this, screens::Popup::SlideMenu, kPopupDepth);
        SudokuNetwork::plusBtn_visible(false, false);
        break;
    case BTN_VERSUS:
        click();
        // Cleared before the request goes out, so that nothing the host reports in answer to it is
        // wiped.
        services().bridge.clearVersus();
        SudokuNetwork::JniMessage(hostmsg::kMsgVersus, kRequestValue);
        // The request is sent with or without a login, but the waiting notice appears only with
        // one.
        if (services().bridge.m_bLogin) {
            screens::openNotice(this, screens::Notice::VersusWaiting, kPopupDepth);
        }
        break;
    case BTN_ACHIEVEMENTS:
        click();
        SudokuNetwork::JniMessage(hostmsg::kMsgAchievements, kRequestValue);
        break;
    case BTN_LEADERBOARDS:
        click();
        SudokuNetwork::JniMessage(hostmsg::kMsgLeaderboards, kRequestValue);
        break;
    default: break;
    }
}

void MainMenu::openDifficulty(int level) {
    // The same question as for easy and normal, except that the click has already been played by
    // the caller.
    if (services().store.stageFileCheck()) {
        screens::openNotice(this, screens::Notice::Resume, kPopupDepth, level);
        return;
    }
    toStageSelect(level);
}

void MainMenu::toStageSelect(int level) {
    services().sound.Sound_StopBg();
    // Input is shut off before the switch is requested, so nothing can interfere between the two.
    leave();
    screens::toStageSelect(level);
}

void MainMenu::click() const { screens::click(services().sound); }

void MainMenu::leave() {
    // None of the methods here sets this back, so leaving is final for this menu object.
    m_bLeaving = true;
    setKeyboardEnabled(false);
}

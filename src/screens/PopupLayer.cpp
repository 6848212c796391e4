/*
 * Shows one of several popups over a screen: pause, options, slide menu, versus error or a hint
 * popup. After creation the caller picks a builder, which sets m_iPopupMode and adds pictures to
 * the content node, with touch ids where they are buttons. callback_btn() acts on those ids, while
 * the mode decides what the back key does and whether closing is reported to the host. update()
 * follows the sign-in state and shows rewards that come in. The open state in screenstate, set
 * together with the play clock, lasts from initWith() to the destructor.
 */
#include "screens/PopupLayer.h"
#include "data/ScreenState.h"
#include "data/PlayClock.h"

#include "shell/hSound.h"
#include "bridge/SudokuNetwork.h"
#include "consent/GdprManager.h"
#include "data/HintEconomy.h"
#include "data/hDataManager.h"
#include "engine/Action.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"
#include "screens/NoticePopup.h"
#include "screens/Overlay.h"
#include "screens/PopupRules.h"
#include "shell/SceneFlow.h"

namespace {
constexpr const char* kClick = "sound/button_common.ogg";
constexpr const char* kSoundOn = "popup/sound_on.png";
constexpr const char* kSoundOff = "popup/sound_off.png";
constexpr const char* kSignIn = "title/slide_signin.png";
constexpr const char* kSignOut = "title/slide_signout.png";
constexpr std::uint8_t kPauseDimOpacity = 240;
constexpr int kNoticeZ = 10;      // the versus waiting notice over the slide menu
constexpr int kConsentZ = 100;    // the consent popup over the option popup
constexpr int kPlainWaiting = 1;  // the waiting notice without pictures
}  // namespace

PopupLayer* PopupLayer::create(const shell::Services& services) {
    return engine::createAutoreleasedWith<PopupLayer>(&PopupLayer::initWith, services);
}

PopupLayer::~PopupLayer() {
    unscheduleUpdate();
    overlay::stopListening(m_keyListener);
    // The services are missing if initWith() never ran; then the popup was never marked open and
    // there is no clock to hand over.
    if (m_services) screenstate::setPopupOpen(false, services().clock);
}

bool PopupLayer::initWith(const shell::Services& services) {
    // Open from its making to its end, also when its pictures fail.
    m_services.emplace(services);
    // Marked open before init(), so the destructor's closing call has a matching opening one even
    // when init() returns false.
    screenstate::setPopupOpen(true, services.clock);
    return init();
}

bool PopupLayer::init() {
    // Made only with its services (create(services)).
    if (!m_services || !CsLayer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();

    m_dimSprite = overlay::addDimSprite(this, m_winSize);

    m_contentNode = engine::Sprite::create();
    addChild(m_contentNode);
    // Remembers the sign-in state at creation; update() compares against it to notice a change.
    m_bLoginShown = services().bridge.m_bLogin;
    scheduleUpdate();
    m_keyListener = overlay::listenForKeys(this);
    return true;
}

void PopupLayer::onEnter() {
    CsLayer::onEnter();
    // The fixed-priority listener above answers the keys, once.
    setKeyboardEnabled(false);
}

void PopupLayer::click() const { services().sound.Sound_Etc(kClick); }

// Adds a picture to the content node. An id of 0 or more also makes it a button that reports to
// callback_btn(), while a negative id leaves it as decoration. The tag is for pictures that must
// be found again later, such as the sound switch. The sprite is returned so that callers can scale
// it, animate it or add children.
engine::Sprite* PopupLayer::addContent(const char* image, engine::Vec2 position, int z, int id, int tag) {
    engine::Sprite* sprite = engine::Sprite::create(image);
    sprite->setPosition(position);
    m_contentNode->addChild(sprite, z, tag);
    if (id >= 0) addTouchObject(sprite, id);
    return sprite;
}

void PopupLayer::addWindow(engine::Size size, engine::Vec2 position, int z) {
    engine::NineSliceSprite* window = engine::NineSliceSprite::create("popup/window.png");
    window->setContentSize(size);
    window->setPosition(position);
    m_contentNode->addChild(window, z);
}

void PopupLayer::addSoundSwitch(engine::Vec2 position) {
    // Tagged so that toggleSound() can find this sprite and change its picture in place.
    addContent(services().store.m_bSound ? kSoundOn : kSoundOff, position, 4, 102, kSoundTag);
}

void PopupLayer::pausePopup() {
    const float w = m_winSize.width;
    const float h = m_winSize.height;
    // Darker than the usual 200, so less of the screen below can be seen during a pause.
    m_dimSprite->setOpacity(kPauseDimOpacity);
    m_iPopupMode = popup::kModePause;
    addWindow(engine::Size(391, 412), engine::Vec2(w / 2, h / 2 - 184), 1);
    addSoundSwitch(engine::Vec2(240, 353));
    addContent("popup/menu.png", engine::Vec2(240, 266), 4, 127);
    addContent("popup/retry.png", engine::Vec2(240, 173), 4, 128);
    addContent("popup/continue.png", engine::Vec2(240, 86), 4, 129);
    addContent("popup/close.png", engine::Vec2(438, 424), 4, 131);
}

void PopupLayer::optionPopup() {
    const float w = m_winSize.width;
    const float h = m_winSize.height;
    m_iPopupMode = popup::kModeOption;
    // On an 800 high screen the middle of the window is at 400 - 210 + 90 = 280.
    addWindow(engine::Size(389, 520), engine::Vec2(w / 2, h / 2 - 210 + 90), 0);
    // The consent button appears only when consent has been given; the other buttons keep their
    // places either way.
    if (GdprManager::getInstance()->m_bAgree) {
        addContent("res/gdpr/bt_option_gdpr.webp", engine::Vec2(w / 2, 460), 4, 142, kConsentTag);
    }
    addSoundSwitch(engine::Vec2(w / 2, 370));
    engine::Sprite* reward = addContent("popup/button_reward.png", engine::Vec2(w / 2, 280), 4, 141, kRewardButtonTag);
    engine::Label* uuid =
        engine::Label::createWithTTF(services().store.getUuid(), "fonts/arial.ttf", 13);
    // A child of the reward button, placed from that button's own corner and 20 right of its
    // middle.
    uuid->setPosition(reward->getContentSize().width / 2 + 20, 11);
    reward->addChild(uuid);
    addContent("popup/review.png", engine::Vec2(w / 2, 190), 4, 107);
    addContent("popup/facebook.png", engine::Vec2(w / 2, 100), 4, 105);
    addContent("popup/close.png", engine::Vec2(438, 542), 4, 131);
    engine::Label* version =
        engine::Label::createWithSystemFont(services().bridge.m_strVersionName, "Courier", 12);
    version->setTextColor(engine::Color4B(0, 0, 0, 255));
    version->setPosition(w / 2, 50);
    addChild(version);
}

// Slides a panel and its six entries in from the right edge. The entries are siblings of the
// panel, not children, so each one needs a move of its own; all share kSlideSeconds and the same
// end x, which keeps them together on the way.
void PopupLayer::gMenuPopup() {
    const float w = m_winSize.width;
    const float h = m_winSize.height;
    m_iPopupMode = popup::kModeSlideMenu;
    engine::Sprite* panel = engine::Sprite::create("title/slide.png");
    const engine::Size panelSize = panel->getContentSize();
    // The panel starts just outside the right edge and ends flush with it. On a 480 wide screen a
    // 200 wide panel moves from x 580 to 380.
    const float outX = w + panelSize.width / 2;
    const float inX = w - panelSize.width / 2;
    panel->setPosition(outX, h / 2 - 40);
    m_contentNode->addChild(panel, 2, kPanelTag);

    // The spacing of the rows: a 700 high panel gives (700 - 100) / 6 = 100, so the versus entry
    // stands at y 600 and the sign-in entry at 100.
    const float g = (panelSize.height - 100) / 6;
    const bool signedIn = services().bridge.m_bLogin;
    const struct {
        int id;
        const char* image;
        float rows;
        // The sign-in entry has a tag because its picture changes while the menu is open; the
        // entries with -1 are not looked up again.
        int tag;
    } entries[] = {
        {120, "title/slide_multi.png", 6, -1},       {121, "title/slide_achieve.png", 5, -1},
        {122, "title/slide_leader.png", 4, -1},      {123, "title/slide_friends.png", 3, -1},
        {124, "title/slide_invitations.png", 2, -1}, {125, signedIn ? kSignOut : kSignIn, 1, kSignInTag},
    };
    for (const auto& entry : entries) {
        const float y = entry.rows * g;
        engine::Sprite* sprite =
            addContent(entry.image, engine::Vec2(panel->getPositionX(), y), 4, entry.id, entry.tag);
        sprite->runAction(engine::MoveTo::create(kSlideSeconds, engine::Vec2(inX, y)));
    }
    panel->runAction(engine::MoveTo::create(kSlideSeconds, engine::Vec2(inX, h / 2 - 40)));
    // A tap anywhere but on an entry, the panel's own area included, closes the menu.
    addTouchObject(m_dimSprite, 109);
    engine::Sprite* control = engine::Sprite::create("title/bottom_control.png");
    control->setPosition(445, 30);
    addChild(control, 4);
}

// A notice without buttons that ends by itself: the error picture fades in for 0.7 s, fades out
// for 0.7 s, and then the whole popup is removed after 1.4 s.
void PopupLayer::MultiErrorPopup() {
    m_iPopupMode = popup::kModeVersusError;
    // Opening a popup has already passed through setPopupOpen(), so the clock is set running
    // explicitly here.
    services().clock.setRunning(true);  // the versus clock runs on under this notice
    m_dimSprite->setScaleY(18.2f);
    m_dimSprite->setPosition(m_winSize.width / 2, 91);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre(visible.width / 2, visible.height / 2 + 25);
    engine::Sprite* bar = engine::Sprite::create("error/bar.png");
    bar->setPosition(centre);
    addChild(bar, 12);
    engine::Sprite* error = engine::Sprite::create("error/error.png");
    error->setPosition(centre);
    addChild(error, 12);
    error->setOpacity(0);  // the fade in starts from nothing
    error->runAction(
        engine::Sequence::create(engine::FadeIn::create(0.7f), engine::FadeOut::create(0.7f),
                                 engine::CallFuncN::create([this](engine::Node* n) { removeErrorPopup(n); })));
}

// The reverse of gMenuPopup(): everything in the content node moves out to the right, and the
// popup is removed once the panel has arrived.
void PopupLayer::removeSlide() {
    const float w = m_winSize.width;
    const float h = m_winSize.height;
    engine::Node* panel = m_contentNode->getChildByTag(kPanelTag);
    const float outX = w + (panel ? panel->getContentSize().width / 2 : 0.0f);
    for (engine::Node* child : m_contentNode->getChildren()) {
        // The panel is left out of the loop because its move is followed by the removal, which
        // must be run once and not for each entry.
        if (child == panel) continue;
        child->runAction(engine::MoveTo::create(kSlideSeconds, engine::Vec2(outX, child->getPositionY())));
    }
    if (panel) {
        panel->runAction(
            engine::Sequence::create(engine::MoveTo::create(kSlideSeconds, engine::Vec2(outX, h / 2 - 40)),
                                     engine::CallFuncN::create([this](engine::Node* n) { removePopup(n); })));
    } else {
        // Without a panel no action would end in the removal, so it is done at once.
        removePopup(nullptr);
    }
}

void PopupLayer::removePopup(engine::Node* /*node*/) {
    // The clock is reached through this layer's services, so it is set running before the layer
    // removes itself.
    services().clock.setRunning(true);
    removeFromParent();
}

void PopupLayer::removeErrorPopup(engine::Node* /*node*/) { removeFromParent(); }

void PopupLayer::closeLater() { overlay::removeLater(this, popup::kBackKeyCloseDelay); }

void PopupLayer::setTouchObjectOpacity(engine::Sprite* sprite, float opacity) {
    // m_pressedId still holds the id under the finger here; callback_btn() resets it to -1.
    if (m_pressedId == 109) return;  // the dim area never brightens
    CsLayer::setTouchObjectOpacity(sprite, opacity);
}

// Flips the stored sound setting, the switch's picture and the music volume together. The music is
// muted by volume instead of being stopped, so it is heard again as soon as the sound is turned
// back on.
void PopupLayer::toggleSound() {
    hDataManager* store = &services().store;
    auto* sound = dynamic_cast<engine::Sprite*>(m_contentNode->getChildByTag(kSoundTag));
    const bool on = !store->m_bSound;
    if (sound) sound->setTexture(on ? kSoundOn : kSoundOff);
    // Saved before the click at the end, so that the click already follows the new setting.
    store->Save_Sound(on);
    engine::AudioEngine::getInstance().setMusicVolume(on ? 1.0f : 0.0f);
    click();  // heard only when sound is now on
}

// Acts on the button ids given out by the builders here and in the hint popups. Most cases leave
// the popup open; those that close it do so after the host messages are sent.
void PopupLayer::callback_btn(int id) {
    m_pressedId = -1;
    const SudokuNetwork* network = &services().bridge;
    switch (id) {
    case 102: toggleSound(); break;
    case 105:
        click();
        SudokuNetwork::JniMessage(hostmsg::kMsgSocialPage, hostmsg::kNoValue);
        break;
    case 107:
        click();
        SudokuNetwork::moreGames(hostmsg::kMsgReview, hostmsg::kNoValue);
        break;
    case 109:
        click();
        removeSlide();
        break;
    case 120:
        click();
        SudokuNetwork::JniMessage(hostmsg::kMsgVersus, hostmsg::kFromSlideMenu);
        // The waiting notice lies over the slide menu, and opens here whatever the sign-in state
        // is.
        flow::openPopup(flow::Popup::VersusWaiting, this, kNoticeZ, kPlainWaiting);
        break;
    case 121:
        click();
        SudokuNetwork::JniMessage(hostmsg::kMsgAchievements, hostmsg::kFromSlideMenu);
        break;
    case 122:
        click();
        SudokuNetwork::JniMessage(hostmsg::kMsgLeaderboards, hostmsg::kFromSlideMenu);
        break;
    case 123:
    case 124:
        click();
        SudokuNetwork::JniMessage(id == 123 ? hostmsg::kMsgFriends : hostmsg::kMsgInvitations, hostmsg::kFromSlideMenu);
        // Friends and invitations lead to a wait only for a signed-in player; otherwise the
        // request is sent and the menu simply stays.
        if (network->m_bLogin) flow::openPopup(flow::Popup::VersusWaiting, this, kNoticeZ, kPlainWaiting);
        break;
    case 125:
        click();
        // Only the request is sent. The entry's picture is changed by update() once m_bLogin has
        // really changed, so a refused or abandoned sign-in leaves it as it was.
        SudokuNetwork::JniMessage(network->m_bLogin ? hostmsg::kMsgSignOut : hostmsg::kMsgSignIn, hostmsg::kNoValue);
        break;
    case 127:
    case 128: {
        click();
        NoticePopup* notice = NoticePopup::create(services());
        // The place goes in before the builder, which may read the mode for its text; the notice's
        // buttons use it later to leave or restart the right stage.
        notice->setPlace(m_place);
        if (id == 127) {
            notice->menuIngamePopup();
        } else {
            notice->retryIngamePopup();
        }
        // A child of this popup, so it lies above the content and goes away with it.
        addChild(notice, 10);
        break;
    }
    case 129:
    case 131:
        click();
        // Of all the modes that use these two buttons, only the option popup tells the host that
        // the player is back.
        if (m_iPopupMode == popup::kModeOption) SudokuNetwork::JniMessage(hostmsg::kMsgBackToScreen, hostmsg::kNoValue);
        removeFromParent();
        break;
    case 132: {
        click();
        SudokuNetwork::JniMessage(hostmsg::kMsgSocialPage, hostmsg::kNoValue);
        // The popup goes first; the store it was given outlives it.
        hDataManager& store = services().store;
        removeFromParent();
        hint::acceptFreeOffer(store);
        break;
    }
    // The purchase is only asked for: the shop stays open and no hints are added at this point.
    case 139: SudokuNetwork::JniMessage(hostmsg::kMsgBuyHintPack5, 0); break;
    case 140: SudokuNetwork::JniMessage(hostmsg::kMsgBuyHintPack70, 0); break;
    case 141: SudokuNetwork::JniMessage(hostmsg::kMsgRewardIdentifier, services().store.getUuid()); break;
    case 142: flow::openPopup(flow::Popup::ConsentPopup, this, kConsentZ); break;
    default: break;
    }
}

// The popup mode picks the way to close. The slide menu slides out, while the others close after a
// short delay or ignore the key.
void PopupLayer::onKeyReleased(engine::KeyCode key, engine::Event* /*event*/) {
    if (key != engine::KeyCode::BACK && key != engine::KeyCode::ESCAPE) return;
    // Not consumed: the screen below sees the same key and this popup still open.
    click();
    switch (popup::backKeyAction(m_iPopupMode)) {
    case popup::BackKeyAction::CloseLater: closeLater(); break;
    case popup::BackKeyAction::CloseLaterUnlessNoticeOpen:
        // A notice over this popup hears the same key and closes itself; the check keeps one press
        // from closing both.
        if (!screenstate::noticeOpen) closeLater();
        break;
    case popup::BackKeyAction::CloseLaterAndReportClosed:
        SudokuNetwork::JniMessage(hostmsg::kMsgBackToScreen, hostmsg::kNoValue);
        closeLater();
        break;
    case popup::BackKeyAction::SlideOut: removeSlide(); break;
    case popup::BackKeyAction::Ignore: break;
    }
}

// Runs each frame for two things that can change while the popup is open: the sign-in state and a
// reward from the host.
void PopupLayer::update(float /*dt*/) {
    const SudokuNetwork* network = &services().bridge;
    if (m_iPopupMode == popup::kModeSlideMenu && m_bLoginShown != network->m_bLogin) {
        if (auto* entry = dynamic_cast<engine::Sprite*>(m_contentNode->getChildByTag(kSignInTag))) {
            entry->setTexture(network->m_bLogin ? kSignOut : kSignIn);
        }
        // Updated even when the entry was not found, so that one change is handled once.
        m_bLoginShown = network->m_bLogin;
    }
    // An empty result means there is nothing to show. Otherwise rewardPopup() adds the hints and
    // the notice opens over this popup, whatever its mode.
    if (const std::optional<int> reward = hint::takeReward(services().store)) {
        NoticePopup* notice = NoticePopup::create(services());
        notice->rewardPopup(*reward);
        addChild(notice, 10);
    }
}

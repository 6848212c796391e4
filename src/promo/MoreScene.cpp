/*
 * Builds the promotion screen from what the manager hands over, and turns taps into host messages
 * or a return to the main menu. initWith copies the icon records into m_arrIcon and the screen
 * picture paths into m_pictures, fits the background to the design area and passes the resulting
 * factor k to addGrid and addButtons. Each icon item carries a pointer to its record, which
 * menuItemsCallback reads back on a tap. The key listener is made in the constructor, attached in
 * onEnter and detached in onExit; the destructor drops the decoded pictures by the saved paths.
 */
#include "promo/MoreScene.h"

#include "bridge/SudokuNetwork.h"
#include "data/HostMessage.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/Image.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Transition.h"
#include "shell/SafeareaManager.h"
#include "shell/SceneFactory.h"
#include "shell/SceneFlow.h"
#include "shell/hSound.h"

namespace {

constexpr float kDesignWidth = 480.0f;
constexpr float kDesignHeight = 800.0f;
constexpr engine::Color3B kPressedTint{125, 147, 185};
constexpr std::uint8_t kInstalledOpacity = 75;
constexpr float kPulseScale = 1.03f;
constexpr float kPulseSeconds = 0.35f;
constexpr float kPulsePause = 0.01f;

// An item showing the picture, tinted while pressed, in a menu of its own at the origin.
engine::MenuItemSprite* pictureItem(const std::string& file, engine::MenuItem::Callback callback) {
    // Two sprites of the same file, so that the tint set on the pressed one does not colour the
    // normal one.
    engine::Sprite* normal = engine::Sprite::create(file);
    engine::Sprite* pressed = engine::Sprite::create(file);
    pressed->setColor(kPressedTint);
    return engine::MenuItemSprite::create(normal, pressed, std::move(callback));
}

void addInOwnMenu(engine::Node& parent, engine::MenuItem* item) {
    engine::Menu* menu = engine::Menu::create(item);
    menu->setPosition(0.0f, 0.0f);
    parent.addChild(menu);
}

}  // namespace

const MoreLayout& moreLayout(VELM_SCREEN screen) {
    // Both shapes give 12 cells, one for each icon. In the column layout neighbouring columns are
    // 0.328 * 480 = 157.44 units apart and rows 0.179 * 800 = 143.2.
    static constexpr MoreLayout kRow{0.03f, 0.25f, 0.027f, 0.159f, 0.285f, 2, 6};
    static constexpr MoreLayout kColumn{0.047f, 0.164f, 0.02f, 0.328f, 0.179f, 4, 3};
    return screen == SCREEN_ROW ? kRow : kColumn;
}

engine::Scene* MoreScene::scene(const shell::Services& services) { return shell::makeScene<MoreScene>(services); }

MoreScene::MoreScene() {
    auto* keys = engine::EventListenerKeyboard::create();
    // The lambdas hold a bare this, so the listener must not stay registered once the scene is
    // gone; onExit removes it.
    keys->onKeyPressed = [this](engine::KeyCode k, engine::Event* e) { keyPressed(k, e); };
    keys->onKeyReleased = [this](engine::KeyCode k, engine::Event* e) { keyReleased(k, e); };
    m_pKeyListener = keys;
}

MoreScene::~MoreScene() {
    // The catalogue's pictures are kept decoded only while the screen shows them.
    auto& textures = engine::TextureCache::getInstance();
    for (const IconInfo& icon : m_arrIcon) textures.removeImageForFile(icon.m_strImage);
    for (const std::string& path : m_pictures) textures.removeImageForFile(path);
}

bool MoreScene::initWith(const shell::Services& services) {
    if (!Layer::init()) return false;
    m_services.emplace(services);
    setName("MoreScene");
    MoreManager* manager = MoreManager::getInstance();
    const MoreLayout& layout = moreLayout(manager->m_eScreen);
    MoreEtcImgInfo etc;
    // Nothing is filled in while the manager is not ready, and the sprites below are made straight
    // from these paths, so the screen must be built only after that.
    manager->getIconlist(m_arrIcon, etc);
    m_pictures = {etc.m_strBg, etc.m_strGotIt, etc.m_strIconBack, etc.m_strMore, etc.m_strStart, etc.m_strX};

    engine::Sprite* background = engine::Sprite::create(etc.m_strBg);
    background->setPosition(kDesignWidth / 2.0f, kDesignHeight / 2.0f);
    const engine::Size bgSize = background->getContentSize();
    // Each axis gets its own factor so that the picture fills the design area exactly: a 960 x
    // 1000 background gives rx = 0.5 and ry = 0.8. A zero size falls back to 1 instead of dividing
    // by zero.
    const float rx = bgSize.width > 0.0f ? kDesignWidth / bgSize.width : 1.0f;
    const float ry = bgSize.height > 0.0f ? kDesignHeight / bgSize.height : 1.0f;
    const engine::Vec2 bgScale = SafeareaManager::getInstance()->getBgScale();
    background->setScale(rx * bgScale.x, ry * bgScale.y);
    addChild(background);
    // One factor for both axes keeps icons and buttons in proportion; with 0.5 and 0.8 it is 0.5.
    // The safe-area scale applies to the background only.
    const float k = std::min(rx, ry);

    addGrid(layout, etc, k);
    addButtons(layout, etc, k);
    return true;
}

void MoreScene::addGrid(const MoreLayout& layout, const MoreEtcImgInfo& etc, float k) {
    for (int r = 0; r < layout.rows; ++r) {
        for (int c = 0; c < layout.columns; ++c) {
            // Cells are filled row by row from the bottom up: with 6 columns, row 1, column 2 is
            // record 8.
            const auto index = static_cast<std::size_t>(r * layout.columns + c);
            if (index >= MoreManager::kIconCount) return;
            IconInfo& record = m_arrIcon[index];

            engine::Sprite* frame = engine::Sprite::create(etc.m_strIconBack);
            frame->setScale(k);
            const engine::Size f = frame->getContentSize();
            // The position is that of the frame's centre, so half its scaled size is added to the
            // cell's lower left corner.
            frame->setPosition(
                layout.left * kDesignWidth + c * layout.columnStep * kDesignWidth + k * f.width / 2.0f,
                layout.bottom * kDesignHeight + r * layout.rowStep * kDesignHeight + k * f.height / 2.0f);
            addChild(frame);

            engine::MenuItemSprite* item =
                pictureItem(record.m_strImage, [this](engine::MenuItem* tapped) { menuItemsCallback(tapped); });
            // The item is placed in the frame's own unscaled space, hanging from the middle of its
            // top edge. It gets k through the frame, so it must not be scaled again.
            item->setAnchorPoint({0.5f, 1.0f});
            item->setPosition(f.width / 2.0f, f.height);
            // The pointer leads into a member array, so it stays valid as long as the scene does.
            item->setUserData(&record);
            if (record.m_iState == 1) {
                // Only the normal picture is dimmed; the item still reacts to taps.
                item->getNormalImage()->setOpacity(kInstalledOpacity);
                engine::Sprite* badge = engine::Sprite::create(etc.m_strGotIt);
                badge->setAnchorPoint({0.5f, 0.0f});
                badge->setPosition(item->getContentSize().width / 2.0f, 0.0f);
                item->addChild(badge);
            }
            addInOwnMenu(*frame, item);
        }
    }
}

void MoreScene::addButtons(const MoreLayout& layout, const MoreEtcImgInfo& etc, float k) {
    engine::MenuItemSprite* close =
        pictureItem(etc.m_strX, [this](engine::MenuItem* tapped) { menuStartCallback(tapped); });
    close->setAnchorPoint({1.0f, 1.0f});
    close->setPosition(kDesignWidth, kDesignHeight);
    close->setScale(k);
    addInOwnMenu(*this, close);

    engine::MenuItemSprite* more =
        pictureItem(etc.m_strMore, [this](engine::MenuItem* tapped) { menuMoreCallback(tapped); });
    more->setAnchorPoint({0.0f, 0.0f});
    more->setPosition(layout.left * kDesignWidth, layout.baseline * kDesignHeight);
    more->setScale(k);
    addInOwnMenu(*this, more);

    engine::MenuItemSprite* start =
        pictureItem(etc.m_strStart, [this](engine::MenuItem* tapped) { menuStartCallback(tapped); });
    const engine::Size s = start->getContentSize();
    // Placed by its centre, unlike the other two buttons, so that the pulse grows evenly to all
    // sides.
    start->setPosition(kDesignWidth - layout.left * kDesignWidth - k * s.width / 2.0f,
                       layout.baseline * kDesignHeight + k * s.height / 2.0f);
    start->setScale(k);
    // ScaleTo takes absolute targets, so both carry k: with k = 0.5 the button swings between 0.5
    // and 0.515, and one round lasts 0.35 + 0.01 + 0.35 = 0.71 seconds.
    start->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(kPulseSeconds, kPulseScale * k),
                                 engine::DelayTime::create(kPulsePause), engine::ScaleTo::create(kPulseSeconds, k))));
    addInOwnMenu(*this, start);
}

void MoreScene::onEnter() {
    Layer::onEnter();
    // The scene keeps its listener after an exit and can attach it again; the check prevents a
    // second registration.
    if (!m_pKeyListener->isRegistered()) {
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pKeyListener.get(), this);
    }
    SudokuNetwork::JniMessage(hostmsg::kMsgBackToScreen, 0);
    SudokuNetwork::JniMessage(hostmsg::kMsgFullScreenEntered, 0);
}

void MoreScene::onExit() {
    if (m_pKeyListener->isRegistered()) getEventDispatcher()->removeEventListener(m_pKeyListener.get());
    Layer::onExit();
}

void MoreScene::menuItemsCallback(engine::MenuItem* item) {
    const auto* record = static_cast<const IconInfo*>(item->getUserData());
    if (record == nullptr) return;
    // The identifier goes to the host as a value of its own.
    SudokuNetwork::JniMessage(hostmsg::kMsgPromoAppTapped, record->m_strAppId);
}

void MoreScene::leaveToMenu() { flow::goTo(flow::Screen::MainMenu, flow::Switch::Fade); }

// Shared by the close and the start button.
void MoreScene::menuStartCallback(engine::MenuItem* /*item*/) {
    leaveToMenu();
    m_services->sound.Sound_Etc(kClickSound);
}

void MoreScene::menuMoreCallback(engine::MenuItem* /*item*/) {
    SudokuNetwork::JniMessage(hostmsg::kMsgMoreGames, 0);
    m_services->sound.Sound_Etc(kClickSound);
}

void MoreScene::keyPressed(engine::KeyCode /*key*/, engine::Event* /*event*/) {}

void MoreScene::keyReleased(engine::KeyCode key, engine::Event* event) {
    if (key != engine::KeyCode::BACK) return;
    // Stopped first, so that a listener further down does not answer the same key as well.
    if (event != nullptr) event->stopPropagation();
    leaveToMenu();
}

/*
 * Darkens the screen, slides both players' panels together and, on a one-second tick, waits for
 * the bridge to report a stage. The animation and the tick run independently: the slide ends in
 * createVs, while updateGame keeps the play clock stopped and finishes the intro in one of two
 * ways. A stage sets m_bMatchStart and removes the layer; sixteen ticks without one clear the
 * versus data and go to the main menu.
 */
#include "versus/MultiLayer.h"

#include <string>

#include "bridge/SudokuNetwork.h"
#include "data/HostMessage.h"
#include "data/PlayClock.h"
#include "data/hDataManager.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "shell/SafeareaManager.h"
#include "shell/SceneFlow.h"
#include "shell/hSound.h"
#include "versus/MatchRules.h"

namespace {

constexpr const char* kTickKey = "MultiLayer::updateGame";
constexpr std::uint8_t kShadeOpacity = 200;
const engine::Color3B kLabelColour{226, 226, 172};
constexpr float kLabelSize = 15.0f;

engine::Label* panelLabel(const std::string& text, float x, float y) {
    engine::Label* label = engine::Label::createWithSystemFont(text, "Courier", kLabelSize);
    label->setColor(kLabelColour);
    label->setPosition(x, y);
    return label;
}

}  // namespace

// The scheduled lambda holds a bare this, so the tick must not outlive the layer.
MultiLayer::~MultiLayer() { unschedule(kTickKey); }

bool MultiLayer::initWith(const shell::Services& services) {
    if (!Layer::init()) return false;
    // Services holds references and cannot be default-made, hence the optional; it is filled
    // before vsAnimation() and the tick, which both dereference it.
    m_services.emplace(services);
    m_winSize = engine::Director::getInstance()->getWinSize();
    const float w = m_winSize.width;
    const float h = m_winSize.height;

    engine::Sprite* shade = engine::Sprite::create();
    shade->setTextureRect(engine::Rect(0.0f, 0.0f, 480.0f, 800.0f));
    shade->setColor(engine::Color3B{0, 0, 0});
    shade->setOpacity(kShadeOpacity);
    shade->setPosition(w / 2.0f, h / 2.0f);
    const engine::Vec2 bgScale = SafeareaManager::getInstance()->getBgScale();
    shade->setScale(bgScale.x, bgScale.y);
    addChild(shade);

    if (engine::Sprite* start = engine::Sprite::create("start/start.png")) {
        start->setPosition(w / 2.0f, h / 2.0f + 100.0f);
        addChild(start);
    }
    vsAnimation();
    schedule([this](float dt) { updateGame(dt); }, kTickSeconds, kTickKey);
    return true;
}

// Returns null when the panel picture cannot be loaded; a missing flag picture only leaves the
// flag out. The panel is already a child of this layer on return, and the caller sets its
// position.
engine::Node* MultiLayer::buildPanel(const std::string& nation, const std::string& name, int wins, int losses) {
    engine::Sprite* panel = engine::Sprite::create("multi/info.png");
    if (panel == nullptr) return nullptr;
    const engine::Size size = panel->getContentSize();
    const float centreX = size.width / 2.0f;
    const float halfHeight = size.height / 2.0f;
    if (engine::Sprite* flag = engine::Sprite::create(versus::flagImage(nation))) {
        flag->setPosition(centreX, halfHeight + 30.0f);
        panel->addChild(flag);
    }
    panel->addChild(panelLabel(name, centreX, halfHeight - 15.0f));
    panel->addChild(
        panelLabel("W" + std::to_string(wins) + " L" + std::to_string(losses), centreX, halfHeight - 43.0f));
    addChild(panel);
    return panel;
}

void MultiLayer::vsAnimation() {
    const float w = m_winSize.width;
    const float y = m_winSize.height / 2.0f - 30.0f;
    const SudokuNetwork* bridge = &m_services->bridge;
    const hDataManager::MultiScore own = m_services->store.Load_MultiScore();

    engine::Node* mine = buildPanel(bridge->m_strNation, "ME", own.win, own.lose);
    engine::Node* theirs = buildPanel(bridge->m_strEnemyNation, versus::shownName(bridge->m_strEnemyName),
                                      bridge->m_iEnemyWin, bridge->m_iEnemyLose);
    // Without panels there is no slide and so no "vs" mark or sound, but initWith still schedules
    // the tick.
    if (mine == nullptr || theirs == nullptr) return;
    const float panelWidth = mine->getContentSize().width;

    mine->setPosition(0.0f, y);
    // Both first targets lie one panel width apart, so the panels meet in the middle, then each
    // backs off by 40. With a width of 480 and panels of 200, mine goes to 140 then 100, theirs to
    // 340 then 380.
    mine->runAction(
        engine::Sequence::create(engine::MoveTo::create(kSlideSeconds, engine::Vec2(w / 2.0f - panelWidth / 2.0f, y)),
                                 engine::MoveBy::create(kSlideSeconds, engine::Vec2(-kSlideOvershoot, 0.0f)),
                                 engine::CallFuncN::create([this](engine::Node* node) { createVs(node); })));
    theirs->setPosition(w, y);
    theirs->runAction(
        engine::Sequence::create(engine::MoveTo::create(kSlideSeconds, engine::Vec2(w / 2.0f + panelWidth / 2.0f, y)),
                                 engine::MoveBy::create(kSlideSeconds, engine::Vec2(kSlideOvershoot, 0.0f))));
}

void MultiLayer::createVs(engine::Ref* /*sender*/) {
    m_services->sound.Sound_Etc("sound/Multi_vs.ogg");
    if (engine::Sprite* vs = engine::Sprite::create("multi/vs.png")) {
        vs->setPosition(m_winSize.width / 2.0f, m_winSize.height / 2.0f - 50.0f);
        addChild(vs);
    }
}

void MultiLayer::updateGame(float /*dt*/) {
    SudokuNetwork* bridge = &m_services->bridge;
    m_services->clock.setRunning(false);
    // The old value counts the earlier ticks, so 3 is reached on the fourth tick, while m_iTick
    // below already includes this one.
    const int before = m_iTick++;
    if (before >= kReadyAfterTicks && !m_bReadySent) {
        SudokuNetwork::JniMessage(hostmsg::kMsgVersusIntroTick, 0);
        m_bReadySent = true;
    }
    // Checked ahead of the limit, so a stage that arrives by the sixteenth tick still starts the
    // match.
    if (bridge->m_bStageReceived) {
        bridge->m_bStageReceived = false;
        bridge->m_bMatchStart = true;
        removeFromParent();  // the last thing this tick does
        return;
    }
    if (m_iTick >= kGiveUpTicks) {
        bridge->m_bStageReceived = false;
        SudokuNetwork::JniMessage(hostmsg::kMsgVersusLeave, hostmsg::kFromVersusIntro);
        bridge->clearVersus();
        // Without this, a tick before the old scene is gone would give up a second time.
        unschedule(kTickKey);
        flow::goTo(flow::Screen::MainMenu, flow::Switch::Cut);
    }
}

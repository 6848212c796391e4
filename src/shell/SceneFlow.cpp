#include "shell/SceneFlow.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Transition.h"
#include "shell/StandIn.h"

namespace flow {
namespace {

// Count stands last in each enum, so its value is the number of real entries: Screen::Count is 5.
constexpr std::size_t kScreens = static_cast<std::size_t>(Screen::Count);
constexpr std::size_t kPopups = static_cast<std::size_t>(Popup::Count);
constexpr std::size_t kActions = static_cast<std::size_t>(Action::Count);

// The order must follow Screen, since names are found by position. An entry missing at the end
// would compile and yield an empty name.
constexpr std::array<std::string_view, kScreens> kScreenNames = {
    "InitScene", "MainMenu", "GDPRScene", "AgreeScene", "MoreScene",
};

// Same order as Popup: Popup::Reward has the value 7 and finds "RewardPopup" at index 7.
constexpr std::array<std::string_view, kPopups> kPopupNames = {
    "PausePopup",          "OptionPopup",      "SlideMenu",     "OutOfHintsFirstPopup", "OutOfHintsShopPopup",
    "DailyGiftPopup",      "VersusErrorPopup", "RewardPopup",   "ResumeNotice",         "HardLockNotice",
    "MasterLockNotice",    "LeaveNotice",      "RestartNotice", "ExitNotice",           "ReviewNotice",
    "VersusWaitingNotice", "InvitationNotice", "ResultLayer",   "VersusResult",         "GDPRPopup",
};

// What is wired to each seam; an empty entry builds the seam's stand-in.
struct Wiring {
    std::array<SceneBuilder, kScreens> scenes;
    StageSelectBuilder stageSelect;
    StageBuilder stage;
    std::array<PopupBuilder, kPopups> popups;
    std::array<ActionHandler, kActions> actions;
};

// Created on first call, so a setter that runs during static initialisation already finds a
// constructed table.
Wiring& wiring() {
    static Wiring instance;
    return instance;
}

std::size_t indexOf(Screen screen) { return static_cast<std::size_t>(screen); }
std::size_t indexOf(Popup popup) { return static_cast<std::size_t>(popup); }
std::size_t indexOf(Action action) { return static_cast<std::size_t>(action); }

// A negative value becomes a huge unsigned index, so one comparison rejects both ends, and Count
// itself.
bool valid(Screen screen) { return indexOf(screen) < kScreens; }
bool valid(Popup popup) { return indexOf(popup) < kPopups; }

}  // namespace

void setScene(Screen screen, SceneBuilder builder) {
    if (valid(screen)) wiring().scenes[indexOf(screen)] = std::move(builder);
}

void setStageSelect(StageSelectBuilder builder) { wiring().stageSelect = std::move(builder); }

void setStage(StageBuilder builder) { wiring().stage = std::move(builder); }

engine::Scene* buildScene(Screen screen) {
    if (!valid(screen)) return nullptr;
    const SceneBuilder& builder = wiring().scenes[indexOf(screen)];
    if (builder) {
        if (engine::Scene* scene = builder()) return scene;
    }
    return shell::standInScene(std::string(nameOf(screen)));
}

void show(engine::Scene* scene, Switch how) {
    // The running scene stays when there is nothing to show, as when goTo is given an invalid
    // screen.
    if (scene == nullptr) return;
    engine::Director* director = engine::Director::getInstance();
    if (how == Switch::Fade) {
        director->replaceScene(engine::TransitionFade::create(kFadeSeconds, scene));
    } else {
        director->replaceScene(scene);
    }
}

void goTo(Screen screen, Switch how) { show(buildScene(screen), how); }

void showStageSelect(int mode, Switch how) {
    engine::Scene* scene = wiring().stageSelect ? wiring().stageSelect(mode) : nullptr;
    show(scene != nullptr ? scene : shell::standInScene(std::string(kStageSelectName)), how);
}

bool startStage(int mode, int stage, Switch how) {
    const BuiltStage built = wiring().stage ? wiring().stage(mode, stage) : BuiltStage{};
    show(built.scene != nullptr ? built.scene : shell::standInScene(std::string(kPuzzleName)), how);
    return built.scene != nullptr && built.loaded;
}

void setPopup(Popup popup, PopupBuilder builder) {
    if (valid(popup)) wiring().popups[indexOf(popup)] = std::move(builder);
}

engine::Node* openPopup(Popup popup, engine::Node* parent, int zOrder, int value) {
    // The StagePlace argument selects the other overload, which does the work; here the place is
    // mode 0, stage 0.
    return openPopup(popup, parent, zOrder, StagePlace{}, value);
}

engine::Node* openPopup(Popup popup, engine::Node* parent, int zOrder, StagePlace place, int value) {
    if (parent == nullptr || !valid(popup)) return nullptr;
    const PopupBuilder& builder = wiring().popups[indexOf(popup)];
    engine::Node* layer =
        builder ? builder(PopupArgs{value, place}) : shell::standInLayer(std::string(nameOf(popup)));
    if (layer == nullptr) return nullptr;
    // The tag is what findPopup searches for: Popup::Reward gets 9000 + 7 = 9007. An already open
    // popup is not looked for here.
    parent->addChild(layer, zOrder, popupTag(popup));
    return layer;
}

engine::Node* findPopup(Popup popup, const engine::Node* parent) {
    if (parent == nullptr || !valid(popup)) return nullptr;
    return parent->getChildByTag(popupTag(popup));
}

// An out-of-range action is ignored, and an empty handler unwires the slot.
void setAction(Action action, ActionHandler handler) {
    if (indexOf(action) < kActions) wiring().actions[indexOf(action)] = std::move(handler);
}

void run(Action action) {
    // An action nothing wired does nothing.
    if (indexOf(action) >= kActions) return;
    if (const ActionHandler& handler = wiring().actions[indexOf(action)]; handler) handler();
}

// A value outside the enum gives an empty name instead of reading past the table.
std::string_view nameOf(Screen screen) { return valid(screen) ? kScreenNames[indexOf(screen)] : ""; }

std::string_view nameOf(Popup popup) { return valid(popup) ? kPopupNames[indexOf(popup)] : ""; }

// Assigning a fresh Wiring empties every slot at once, those for stages and actions included.
void ResetForTests() { wiring() = Wiring{}; }

}  // namespace flow

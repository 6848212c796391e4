#pragma once
// The scene flow: every switch of the running scene and every opening of a
// popup or overlay goes through here, so that a screen never names another
// screen's class. A screen asks for a seam ("the main menu", "the pause
// popup"); the flow builds it with the builder wired to that seam and shows
// it.
//
// Wiring. The screens live in libraries above this one, so their builders are
// handed in at start-up: app/ScreenWiring.cpp wires every seam, one line each,
// either to the real builder or to a stand-in (shell/StandIn.h). A seam that
// nothing wired (in a test that wires nothing) builds a stand-in named after
// the seam, so it is always harmless and visible.
//
//   Scenes (replace the running scene):
//     goTo(Screen::MainMenu, Switch::Fade);          // the main menu after a 0.5 s fade
//     showStageSelect(LEVEL_HARD);                   // the stage select of Hard
//     startStage(LEVEL_EASY, 12, Switch::Fade);      // the puzzle scene of Easy stage 12
//   Popups and overlays (added to a node of the running screen):
//     flow::openPopup(Popup::Pause, this, DEPTH_TOP);
//     flow::openPopup(Popup::Reward, this, 10, amount);
//     flow::openPopup(Popup::Result, this, DEPTH_TOP, {mode, stage}, stars);  // over a stage in play
//     if (flow::findPopup(Popup::Pause, this) == nullptr) ...   // is it open?
//   Actions that choose between a scene and a host request:
//     openMoreGames();   // the cross-promotion screen, or the host's more-games page
//
// A popup is added with its seam's tag (popupTag), so the opener finds it
// again by tag and never keeps a raw pointer to a layer that closes itself.
//
// Main thread only, like the rest of the scene graph.
#include <functional>
#include <string_view>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace flow {

// --- Scenes ---------------------------------------------------------------

enum class Screen {
    Splash,       // InitScene: the logo, then the cross-promotion screen or the main menu
    MainMenu,     // MainMenu
    Consent,      // GDPRScene
    Agreement,    // AgreeScene: the terms agreement
    MoreGames,    // MoreScene: the cross-promotion screen
    Count
};

// How the running scene gives way to the next one.
enum class Switch {
    Cut,   // at once
    Fade,  // a fade through black of kFadeSeconds
};
inline constexpr float kFadeSeconds = 0.5f;

// Builds a new scene (made by shell::makeScene); may hold no layer when the
// layer's initialisation failed, but is never null.
using SceneBuilder = std::function<engine::Scene*()>;
// The stage select (StageSelectLayer) of a mode.
using StageSelectBuilder = std::function<engine::Scene*(int mode)>;
// The puzzle scene (SudokuGame) of a mode's stage, and whether it holds the
// stage's board (false: the stage could not be loaded and the scene shows only
// a way back). The puzzle scene is reached only through startStage, also for
// a restart of the same stage.
struct BuiltStage {
    engine::Scene* scene = nullptr;
    bool loaded = false;
};
using StageBuilder = std::function<BuiltStage(int mode, int stage)>;

void setScene(Screen screen, SceneBuilder builder);
void setStageSelect(StageSelectBuilder builder);
void setStage(StageBuilder builder);

// A new scene of that screen, not yet shown (the first scene is run, not replaced).
engine::Scene* buildScene(Screen screen);
// Builds the screen and replaces the running scene with it (at the engine's
// next scene-switch step).
void goTo(Screen screen, Switch how = Switch::Cut);
// Shows the stage select of the mode.
void showStageSelect(int mode, Switch how = Switch::Cut);
// Shows the puzzle scene of the mode's stage; every start of a stage comes
// here (menus, result, notices, versus, a desktop host). A stage that cannot
// be loaded is refused one way: the scene shown holds no board, its back key
// leads to the main menu, and nothing is sent or stored; false then.
bool startStage(int mode, int stage, Switch how = Switch::Cut);
// Replaces the running scene with one already built (by buildScene), as goTo does.
void show(engine::Scene* scene, Switch how = Switch::Cut);

// --- Popups and overlays ----------------------------------------------------

enum class Popup {
    Pause,             // PopupLayer::pausePopup, over the puzzle scene
    Option,            // PopupLayer::optionPopup, over the main menu
    SlideMenu,         // PopupLayer::gMenuPopup
    OutOfHintsFirst,   // PopupLayer::getItemFirstZero: the first out-of-hints offer
    OutOfHintsShop,    // PopupLayer::getItemZero: the hint shop
    DailyGift,         // PopupLayer::getItemDay
    VersusError,       // PopupLayer::MultiErrorPopup
    Reward,            // NoticePopup::rewardPopup(value = amount)
    NoticeResume,      // NoticePopup::loadFilePopup
    NoticeHardLock,    // NoticePopup::hardLockPopup
    NoticeMasterLock,  // NoticePopup::masterLockPopup
    NoticeLeave,       // NoticePopup::menuIngamePopup
    NoticeRestart,     // NoticePopup::retryIngamePopup
    NoticeExit,        // NoticePopup::closeMainPopup
    NoticeReview,      // NoticePopup::writeReview
    VersusWaiting,     // NoticePopup::MultiPopup (value 1: the slide menu's plain waiting popup)
    Invitation,        // NoticePopup::MultiPopup opened by an accepted invitation
    Result,            // ResultLayer over the puzzle scene (value: the stars earned; in Challenge the clear time)
    VersusResult,      // the versus result over the puzzle scene
    ConsentPopup,      // GDPRPopup: the option popup's consent button
    Count
};

// The stage a popup over a puzzle scene belongs to (the result, the pause
// popup and its notices); zero elsewhere, where the mode is the one asked about
// (a resume notice's).
struct StagePlace {
    int mode = 0;
    int stage = 0;
};

// What a popup is built with: the seam's argument (0 when it has none) and
// the stage it belongs to.
struct PopupArgs {
    int value = 0;
    StagePlace place;
};

// Builds a popup layer, not yet added. May return null, and then nothing opens.
using PopupBuilder = std::function<engine::Node*(const PopupArgs& args)>;

void setPopup(Popup popup, PopupBuilder builder);

// The tag a popup carries in its parent; no other child of a screen uses
// tags in this range.
inline constexpr int kPopupTagBase = 9000;
constexpr int popupTag(Popup popup) { return kPopupTagBase + static_cast<int>(popup); }

// Builds the popup and adds it to `parent` at `zOrder` with its tag. Returns
// the popup (owned by the scene graph) or null when nothing was built.
engine::Node* openPopup(Popup popup, engine::Node* parent, int zOrder, int value = 0);
engine::Node* openPopup(Popup popup, engine::Node* parent, int zOrder, StagePlace place, int value = 0);
// The open popup of that seam among the children of `parent`, or null.
engine::Node* findPopup(Popup popup, const engine::Node* parent);

// --- Actions ----------------------------------------------------------------

enum class Action {
    MoreGames,  // the cross-promotion screen when it can be shown, else the host's more-games page
    Count
};
using ActionHandler = std::function<void()>;
void setAction(Action action, ActionHandler handler);
void run(Action action);
inline void openMoreGames() { run(Action::MoreGames); }

// --- Names and tests --------------------------------------------------------

// The class name a seam stands for ("MainMenu", "PausePopup", ...): the name
// of its stand-in.
std::string_view nameOf(Screen screen);
inline constexpr std::string_view kStageSelectName = "StageSelectLayer";
inline constexpr std::string_view kPuzzleName = "SudokuGame";
std::string_view nameOf(Popup popup);

// Forgets every wiring: each seam builds its stand-in again. Tests only.
void ResetForTests();

}  // namespace flow

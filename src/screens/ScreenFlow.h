#pragma once
// Scene switches and popups the menu screens ask for.
namespace engine {
class Layer;
class Node;
class Scene;
}  // namespace engine

namespace screens {

// A new scene holding the layer (when there is one), scaled by the screen scale.
engine::Scene* sceneWith(engine::Layer* layer);
// The puzzle scene for a mode and stage, through a fade of that many seconds
// (0: at once). A stage that cannot be loaded is not entered: false, and the
// running screen, the mode and the stage stay as they were.
bool startStage(int gameLevel, int stage, float fadeSeconds);
void toMainMenu(float fadeSeconds);
void toStageSelect(int gameLevel);
enum class Notice { Resume, HardLock, MasterLock, ExitGame, VersusWaiting };
enum class Popup { Option, SlideMenu, DailyGift };
// Opens the notice or popup on the parent at the depth.
void openNotice(engine::Node* parent, Notice notice, int depth);
void openPopup(engine::Node* parent, Popup popup, int depth);
// The cross-promotion screen when its catalogue can be shown, else the host's
// more-games page.
void openMoreGames();

// An invitation accepted while signed in opens the versus waiting notice on the layer, once.
void pollInvitation(engine::Node* layer);

}  // namespace screens

#pragma once
// The menu screens' words for the scene flow (shell/SceneFlow.h): every
// switch and popup below goes through it.
namespace engine {
class Node;
}  // namespace engine

class SudokuNetwork;

namespace screens {

// A stage is started through flow::startStage (shell/SceneFlow.h).
void toMainMenu(float fadeSeconds);
void toStageSelect(int gameLevel);
enum class Notice { Resume, HardLock, MasterLock, ExitGame, VersusWaiting };
enum class Popup { Option, SlideMenu, DailyGift };
// Opens the notice or popup on the parent at the depth; a resume notice is
// given the mode it asks about.
void openNotice(engine::Node* parent, Notice notice, int depth, int mode = 0);
void openPopup(engine::Node* parent, Popup popup, int depth);
// The cross-promotion screen when its catalogue can be shown, else the host's
// more-games page.
void openMoreGames();

// An invitation the bridge reports accepted while signed in opens the versus
// waiting notice on the layer, once.
void pollInvitation(engine::Node* layer, SudokuNetwork& bridge);

}  // namespace screens

#pragma once
// Where the popups lead: the scene switches and the popups of other screens
// that a popup or notice button opens.
namespace engine {
class Node;
}

namespace popupflow {

// The puzzle scene of the mode and stage, at once or through a 0.5 s fade.
void startStage(int mode, int stage, bool fade);
// The main menu through a 0.5 s fade.
void mainMenu();
// The stage select of the mode, at once.
void stageSelect(int mode);
// The cross-promotion screen through a 0.5 s fade.
void moreScene();
// The versus waiting notice, added to `parent` at z-order 10.
void versusWaiting(engine::Node* parent);
// The consent popup, added to `parent` at z-order 100.
void consentPopup(engine::Node* parent);

}  // namespace popupflow

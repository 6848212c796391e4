/*
 * Opens the screens behind popup buttons by building a scene and replacing the running one, with
 * an optional fade. The stage select is handed on to the screen flow, and the consent popup is
 * added to a parent instead of replacing the scene.
 */
#include "screens/PopupFlow.h"

#include "app/PendingScreens.h"
#include "consent/GDPRPopup.h"
#include "data/hDataManager.h"
#include "engine/Director.h"
#include "engine/Transition.h"
#include "game/SudokuGame.h"
#include "promo/MoreScene.h"
#include "screens/ScreenFlow.h"

namespace popupflow {

namespace {
constexpr float kFadeSeconds = 0.5f;

void show(engine::Scene* scene, bool fade) {
    // A scene that could not be made leaves the current screen running.
    if (scene == nullptr) return;
    engine::Director* director = engine::Director::getInstance();
    director->replaceScene(fade ? engine::TransitionFade::create(kFadeSeconds, scene) : scene);
}
}  // namespace

void startStage(int mode, int stage, bool fade) {
    // Mode and stage are set before SudokuGame::scene(), which takes no arguments and so cannot be
    // given them directly.
    hDataManager::SharedInstance()->m_iGameLevel = mode;
    SudokuGame::m_iStage = stage;
    show(SudokuGame::scene(), fade);
}

void mainMenu() { show(pending::mainMenuScene(), true); }
void stageSelect(int mode) { screens::toStageSelect(mode); }
void moreScene() { show(MoreScene::scene(), true); }
void versusWaiting(engine::Node* /*parent*/) {}
void consentPopup(engine::Node* parent) {
    if (parent == nullptr) return;
    if (GDPRPopup* popup = GDPRPopup::create()) parent->addChild(popup, GDPRPopup::kPopupZ);
}

}  // namespace popupflow

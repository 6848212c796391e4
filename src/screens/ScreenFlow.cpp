#include "screens/ScreenFlow.h"

#include "app/SafeareaManager.h"
#include "bridge/SudokuNetwork.h"
#include "data/hDataManager.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Transition.h"
#include "game/SudokuGame.h"
#include "promo/MoreManager.h"
#include "promo/MoreScene.h"
#include "screens/MainMenu.h"
#include "screens/NoticePopup.h"
#include "screens/PopupFlow.h"
#include "screens/PopupLayer.h"
#include "screens/StageSelectLayer.h"

namespace screens {
namespace {
void replaceWith(engine::Scene* scene, float fadeSeconds)
{
    engine::Director* director = engine::Director::getInstance();
    if (fadeSeconds > 0.0f)
        director->replaceScene(engine::TransitionFade::create(fadeSeconds, scene));
    else
        director->replaceScene(scene);
}
}  // namespace

engine::Scene* sceneWith(engine::Layer* layer)
{
    engine::Scene* scene = engine::Scene::create();
    if (layer != nullptr) {
        const engine::Vec2 scale = SafeareaManager::getInstance()->getScreenScale();
        layer->setScale(scale.x, scale.y);
        scene->addChild(layer);
    }
    return scene;
}

bool startStage(int gameLevel, int stage, float fadeSeconds)
{
    hDataManager* store = hDataManager::SharedInstance();
    const int previousLevel = store->m_iGameLevel;
    const int previousStage = SudokuGame::m_iStage;
    store->m_iGameLevel = gameLevel;
    SudokuGame::m_iStage = stage;
    engine::Scene* scene = SudokuGame::scene();
    if (scene->getChildren().empty()) {
        store->m_iGameLevel = previousLevel;
        SudokuGame::m_iStage = previousStage;
        return false;
    }
    replaceWith(scene, fadeSeconds);
    return true;
}

void toMainMenu(float fadeSeconds) { replaceWith(MainMenu::scene(), fadeSeconds); }

void toStageSelect(int gameLevel)
{
    hDataManager::SharedInstance()->m_iGameLevel = gameLevel;
    replaceWith(StageSelectLayer::scene(), 0.0f);
}

void openNotice(engine::Node* parent, Notice notice, int depth)
{
    if (parent == nullptr) return;
    if (notice == Notice::VersusWaiting) {
        popupflow::versusWaiting(parent);
        return;
    }
    NoticePopup* popup = NoticePopup::create();
    if (popup == nullptr) return;
    switch (notice) {
    case Notice::Resume: popup->loadFilePopup(); break;
    case Notice::HardLock: popup->hardLockPopup(); break;
    case Notice::MasterLock: popup->masterLockPopup(); break;
    case Notice::ExitGame: popup->closeMainPopup(); break;
    case Notice::VersusWaiting: break;
    }
    parent->addChild(popup, depth);
}

void openPopup(engine::Node* parent, Popup kind, int depth)
{
    if (parent == nullptr) return;
    PopupLayer* popup = PopupLayer::create();
    if (popup == nullptr) return;
    switch (kind) {
    case Popup::Option: popup->optionPopup(); break;
    case Popup::SlideMenu: popup->gMenuPopup(); break;
    case Popup::DailyGift: popup->getItemDay(); break;
    }
    parent->addChild(popup, depth);
}

void openMoreGames()
{
    constexpr float kMoreFadeSeconds = 0.5f;
    if (MoreManager::getInstance()->isMoreViewOk()) {
        replaceWith(MoreScene::scene(), kMoreFadeSeconds);
        return;
    }
    SudokuNetwork::moreGames(104, 30);
}

void pollInvitation(engine::Node* layer)
{
    SudokuNetwork* network = SudokuNetwork::ShardeInstance();
    if (!network->m_bInviteAccepted || !network->m_bLogin) return;
    openNotice(layer, Notice::VersusWaiting, 10);
    network->m_bInviteAccepted = false;
    SudokuNetwork::JniMessage(111, 0);
}

}  // namespace screens

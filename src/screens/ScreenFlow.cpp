#include "screens/ScreenFlow.h"

#include "bridge/SudokuNetwork.h"
#include "data/HostMessage.h"
#include "data/hDataManager.h"
#include "engine/Scene.h"
#include "game/SudokuGame.h"
#include "shell/SceneFlow.h"

namespace screens {
namespace {

flow::Switch switchFor(float fadeSeconds) { return fadeSeconds > 0.0f ? flow::Switch::Fade : flow::Switch::Cut; }

flow::Popup seamOf(Notice notice) {
    switch (notice) {
    case Notice::Resume: return flow::Popup::NoticeResume;
    case Notice::HardLock: return flow::Popup::NoticeHardLock;
    case Notice::MasterLock: return flow::Popup::NoticeMasterLock;
    case Notice::ExitGame: return flow::Popup::NoticeExit;
    case Notice::VersusWaiting: break;
    }
    return flow::Popup::VersusWaiting;
}

flow::Popup seamOf(Popup popup) {
    switch (popup) {
    case Popup::Option: return flow::Popup::Option;
    case Popup::SlideMenu: return flow::Popup::SlideMenu;
    case Popup::DailyGift: break;
    }
    return flow::Popup::DailyGift;
}

}  // namespace

bool startStage(int gameLevel, int stage, float fadeSeconds) {
    hDataManager* store = hDataManager::SharedInstance();
    const int previousLevel = store->m_iGameLevel;
    const int previousStage = SudokuGame::m_iStage;
    store->m_iGameLevel = gameLevel;
    SudokuGame::m_iStage = stage;
    engine::Scene* scene = SudokuGame::scene();
    if (!SudokuGame::holdsPuzzle(scene)) {
        store->m_iGameLevel = previousLevel;
        SudokuGame::m_iStage = previousStage;
        return false;
    }
    flow::show(scene, switchFor(fadeSeconds));
    return true;
}

void toMainMenu(float fadeSeconds) { flow::goTo(flow::Screen::MainMenu, switchFor(fadeSeconds)); }

void toStageSelect(int gameLevel) { flow::showStageSelect(gameLevel); }

void openNotice(engine::Node* parent, Notice notice, int depth) { flow::openPopup(seamOf(notice), parent, depth); }

void openPopup(engine::Node* parent, Popup popup, int depth) { flow::openPopup(seamOf(popup), parent, depth); }

void openMoreGames() { flow::openMoreGames(); }

void pollInvitation(engine::Node* layer) {
    SudokuNetwork* network = SudokuNetwork::ShardeInstance();
    if (!network->m_bInviteAccepted || !network->m_bLogin) return;
    flow::openPopup(flow::Popup::Invitation, layer, 10);
    network->m_bInviteAccepted = false;
    SudokuNetwork::JniMessage(hostmsg::kMsgInvitationNoticed, 0);
}

}  // namespace screens

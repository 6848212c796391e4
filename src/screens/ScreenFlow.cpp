/*
 * Turns the menu screens' requests into scene-flow calls. The seamOf overloads map the screens'
 * notices and popups to the flow's own kinds, and a fade time is reduced to a kind of switch. No
 * state is kept here; pollInvitation works on the flags of the bridge it is given.
 */
#include "screens/ScreenFlow.h"

#include "bridge/SudokuNetwork.h"
#include "data/HostMessage.h"
#include "shell/SceneFlow.h"

namespace screens {
namespace {

// Only the sign counts: 0.5 gives Fade and 0 gives Cut, and the length itself goes no further.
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

void toMainMenu(float fadeSeconds) { flow::goTo(flow::Screen::MainMenu, switchFor(fadeSeconds)); }

void toStageSelect(int gameLevel) { flow::showStageSelect(gameLevel); }

void openNotice(engine::Node* parent, Notice notice, int depth, int mode) {
    flow::openPopup(seamOf(notice), parent, depth, flow::StagePlace{mode, 0});
}

void openPopup(engine::Node* parent, Popup popup, int depth) { flow::openPopup(seamOf(popup), parent, depth); }

void openMoreGames() { flow::openMoreGames(); }

void pollInvitation(engine::Node* layer, SudokuNetwork& bridge) {
    if (!bridge.m_bInviteAccepted || !bridge.m_bLogin) return;
    flow::openPopup(flow::Popup::Invitation, layer, 10);
    // The flag is cleared once the notice is open, so the next poll does not open a second one.
    bridge.m_bInviteAccepted = false;
    SudokuNetwork::JniMessage(hostmsg::kMsgInvitationNoticed, 0);
}

}  // namespace screens

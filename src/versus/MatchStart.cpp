/*
 * Spots the moment when both queues have a start record at their heads and turns it into a scene
 * change. startMatchScene pops both heads without looking at them, so matchStartAtHeads has to be
 * true first.
 */
#include "versus/MatchStart.h"

#include "bridge/SudokuNetwork.h"
#include "data/GameMode.h"
#include "data/HostMessage.h"
#include "data/PlayClock.h"
#include "shell/SceneFlow.h"
#include "shell/hSound.h"
#include "versus/MatchRules.h"

namespace versus {

bool matchStartAtHeads(const SudokuNetwork& bridge) {
    const MessageStack* received = bridge.m_arrReceive.front();
    const MessageStack* sent = bridge.m_arrSent.front();
    return received != nullptr && sent != nullptr && received->m_iType == record::kMatchStart &&
           sent->m_iType == record::kMatchStart;
}

void startMatchScene(const shell::Services& services, int stage) {
    services.clock.setRunning(true);
    services.sound.Sound_StopBg();
    // Removed so this pair cannot start another match.
    services.bridge.m_arrReceive.popFront();
    services.bridge.m_arrSent.popFront();
    SudokuNetwork::JniMessage(hostmsg::kMsgVersusMatchStart, 0);
    flow::startStage(LEVEL_MULTI, stage, flow::Switch::Fade);
}

}  // namespace versus

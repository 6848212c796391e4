/*
 * Passes each host report to the one shared bridge, either by setting a field directly or by
 * calling the bridge method that does further work. Names and country codes that arrive as bytes
 * are turned into bounded text on the way.
 */
#include "bridge/NativeHandlers.h"

#include "bridge/HostText.h"
#include "bridge/MessageStack.h"
#include "bridge/SudokuNetwork.h"

namespace bridge {
namespace {

// The bridge is created on first use, so a report may arrive before any screen has asked for it.
SudokuNetwork& network() { return *SudokuNetwork::ShardeInstance(); }

}  // namespace

void doneCountryCode(const std::string& code) { network().loadNation(code); }

void doneLanguageCode(int index) { network().m_iLanguage = index; }

void doneLoginCode(bool signedIn) { network().m_bLogin = signedIn; }

void doneAppVersion(const std::string& code, const std::string& name) {
    network().loadVersionCode(code);
    network().loadVersionName(name);
}

void doneGooPlayMessage(std::span<const std::uint8_t> bytes) { network().ReceiveGooglePlayMsg(bytes); }

void doneGooPlayOtherName(std::span<const std::uint8_t> bytes) {
    // An overlong name is already replaced here; the bridge stores whatever text it is given.
    network().ReceiveEnemyName(enemyNameFromBytes(bytes));
}

void doneGooPlayEnemyNation(std::span<const std::uint8_t> bytes) {
    // An empty result is still passed on, and loadEnemyNation turns it into "none".
    network().loadEnemyNation(textFromBytes(bytes, kEnemyNationBytes));
}

void doneGooPlayEnemyWinLose(int win, int lose) { network().ReceiveEnemyScore(win, lose); }

// The record carries only the code, with both values 0, and is dropped if the queue is full.
void doneGooPlaySendMsg(int code) { network().m_arrSent.pushBack(MessageStack::createWithStack(code)); }

void doneGooPlayAcceptInvite() { network().m_bInviteAccepted = true; }

void doneInappPurchase(int index) { network().receiveInappPurchase(index); }

void doneInappPrice(const std::string& text) { network().receiveInappPrice(text); }

void doneInappReward(const std::string& text) { network().receiveReward(text); }

}  // namespace bridge

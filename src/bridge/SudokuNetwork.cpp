/*
 * Carries traffic between the game and the host app in both directions. The static senders pack
 * their arguments into a single host call, while the receiving methods store reports in the fields
 * and queues of one shared instance. Versus bytes are first decoded into an update and then
 * applied here; bought hints and rewards go on to the save store.
 */
#include "bridge/SudokuNetwork.h"
#include "data/ScreenState.h"

#include <iterator>
#include <utility>
#include <vector>

#include "bridge/HostText.h"
#include "bridge/VersusMessage.h"
#include "data/HintEconomy.h"
#include "data/hDataManager.h"
#include "engine/HostCalls.h"
#include "engine/Singleton.h"

namespace {

// The arguments must match method.signature in number, order and type, because a Java method is
// found by its signature.
void callHost(const hostmsg::HostMethod& method, std::vector<engine::HostArg> args) {
    engine::hostCalls().callStaticVoid(
        engine::HostCall{method.classPath, method.name, method.signature, std::move(args)});
}

// Building a std::string from a null pointer is undefined, so null is turned into an empty text
// first.
std::string textOrEmpty(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

}  // namespace

SudokuNetwork* SudokuNetwork::ShardeInstance() {
    // The lambda runs only when there is no instance yet, and init finishes before the caller gets
    // the pointer.
    return engine::Singleton<SudokuNetwork>::get([] {
        auto* network = new SudokuNetwork();
        network->init();
        return network;
    });
}

void SudokuNetwork::ResetForTests() { engine::Singleton<SudokuNetwork>::reset(); }

bool SudokuNetwork::init() {
    m_arrReceive.clear();
    m_arrSent.clear();
    // The lambda looks the bridge up on each call instead of capturing this. It therefore reads
    // the language as last reported, and after a test reset it reads the new bridge rather than
    // the deleted one.
    hDataManager::setLanguageSource([] { return ShardeInstance()->m_iLanguage; });
    return true;
}

void SudokuNetwork::JniMessage(hostmsg::Code code, int value) { JniMessage(code, value, 0); }

void SudokuNetwork::JniMessage(hostmsg::Code code, int value, int extra) { hostmsg::send(code, value, extra); }

// textOrEmpty yields a std::string, which selects the overload below; passing the raw pointer on
// would call this same function again.
void SudokuNetwork::JniMessage(hostmsg::Code code, const char* text) { JniMessage(code, textOrEmpty(text)); }

void SudokuNetwork::JniMessage(hostmsg::Code code, const std::string& text) {
    callHost(hostmsg::kJniTextMessage, {static_cast<int>(code), text});
}

void SudokuNetwork::moreGames(hostmsg::Code code, int value) {
    callHost(hostmsg::kMoreGamesUrl, {static_cast<int>(code), value, std::string()});
}

void SudokuNetwork::analyticFile(const char* text) { callHost(hostmsg::kAnalyticFile, {textOrEmpty(text)}); }

void SudokuNetwork::toastNotice(int kind, const char* text) {
    callHost(hostmsg::kToastNotice, {kind, textOrEmpty(text)});
}

void SudokuNetwork::plusBtn_visible(bool first, bool second) { callHost(hostmsg::kPlusButtons, {first, second}); }

void SudokuNetwork::checkGoogleLogin(bool, bool) {}

// The queues are emptied along with the flags, or the next match would read records left over from
// the last one.
void SudokuNetwork::clearVersus() {
    m_bStageReceived = false;
    m_bMatchStart = false;
    m_bMatchRunning = false;
    m_bInviteAccepted = false;
    m_iMultiResult = 0;
    m_arrReceive.clear();
    m_arrSent.clear();
}

void SudokuNetwork::MultiDataInit() { ShardeInstance()->clearVersus(); }

std::string SudokuNetwork::getInappPrice(int index) { return ShardeInstance()->inappPrice(index); }

std::string SudokuNetwork::inappPrice(int index) const {
    // Negative values must be caught before the cast to an unsigned index. With two prices stored,
    // both -1 and 2 return "BUY".
    if (index < 0 || index >= static_cast<int>(std::size(m_strInappPrice))) return kDefaultPrice;
    return m_strInappPrice[static_cast<std::size_t>(index)];
}

void SudokuNetwork::receiveInappPurchase(int index) {
    // An unknown pack adds nothing and leaves the store untouched.
    const int hints = hint::purchasedHints(index);
    if (hints > 0) hDataManager::SharedInstance()->SaveAddHintCount(hints);
}

void SudokuNetwork::receiveInappPrice(const std::string& text) {
    const auto prices = bridge::splitInappPrice(text);
    for (std::size_t i = 0; i < prices.size(); ++i) {
        // A piece that was not sent keeps the old price: "A" alone replaces price 0 and leaves
        // price 1 as it was.
        if (prices[i]) m_strInappPrice[i] = *prices[i];
    }
}

void SudokuNetwork::receiveReward(const std::string& text) { hDataManager::SharedInstance()->setReward(text); }

void SudokuNetwork::loadNation(const std::string& code) { m_strNation = bridge::ownNationFromCode(code); }

void SudokuNetwork::loadEnemyNation(const std::string& code) { m_strEnemyNation = bridge::enemyNationFromCode(code); }

void SudokuNetwork::loadVersionCode(const std::string& code) { m_strVersionCode = code; }

void SudokuNetwork::loadVersionName(const std::string& name) { m_strVersionName = name; }

void SudokuNetwork::ReceiveGooglePlayMsg(std::span<const std::uint8_t> bytes) {
    using Kind = bridge::VersusUpdate::Kind;
    const bridge::VersusUpdate update = bridge::decodeVersusMessage(bytes);
    switch (update.kind) {
    case Kind::Ignored: return;
    case Kind::SetLogin: m_bLogin = update.login; return;
    case Kind::PauseRequest:
        // A pause request that comes while a popup is open is dropped, not kept for later.
        if (!screenstate::popupOpen) m_bPauseRequest = true;
        return;
    // Clearing before the append leaves the new record as the only one, so a screen does not work
    // through older moves first.
    case Kind::ClearAndAppend: m_arrReceive.clear(); [[fallthrough]];
    case Kind::Append:
        m_arrReceive.pushBack(MessageStack::createWithStack(update.type, update.value1, update.value2));
        break;
    }
    // Only updates that say something about the opponent's presence carry a value here; for the
    // others the flag keeps its state.
    if (update.enemyInRoom) m_bEnemyInRoom = *update.enemyInRoom;
}

void SudokuNetwork::ReceiveEnemyName(const std::string& name) { m_strEnemyName = name; }

void SudokuNetwork::ReceiveEnemyScore(int win, int lose) {
    m_iEnemyWin = win;
    m_iEnemyLose = lose;
}

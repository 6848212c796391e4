#pragma once
// The host bridge: sends numbered messages to the host app's bridge class and
// keeps what the host reports back (plain fields and two queues of versus
// records). Screens poll the fields and queues from their per-frame updates.
//
// Everything runs on the engine's main thread; nothing here is locked.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "bridge/MessageQueue.h"
#include "bridge/MessageStack.h"
#include "data/HostMessage.h"
#include "engine/Ref.h"

class SudokuNetwork : public engine::Ref {
public:
    // The host class every outgoing message goes to.
    static constexpr const char* kHostClass = hostmsg::kHostClass;
    // What a hint-pack button shows until the host reports a price.
    static constexpr const char* kDefaultPrice = "BUY";
    // Stored for a country code that is empty or not reported yet.
    static constexpr const char* kNoNation = "none";

    // The process-wide bridge, created on first use and never destroyed.
    static SudokuNetwork* ShardeInstance();
    // Tests only: the next ShardeInstance() is a new bridge with every field
    // at its initial value.
    static void ResetForTests();

    SudokuNetwork() = default;
    ~SudokuNetwork() override = default;
    // Called once right after construction: starts with both queues empty, and
    // from now on a new save store takes its notice language from m_iLanguage.
    bool init();

    // --- Outgoing messages (static methods of kHostClass) ---
    // doJniMessage (III)V with code, value, 0.
    static void JniMessage(hostmsg::Code code, int value);
    // doJniMessage (III)V with code, value, extra.
    static void JniMessage(hostmsg::Code code, int value, int extra);
    // doJniMessage (ILjava/lang/String;)V with code, text (nullptr sends "").
    static void JniMessage(hostmsg::Code code, const char* text);
    static void JniMessage(hostmsg::Code code, const std::string& text);
    // doMoreGamesUrl (IILjava/lang/String;)V with code, value, "".
    static void moreGames(hostmsg::Code code, int value);
    // doAnalyticFile (Ljava/lang/String;)V with text.
    static void analyticFile(const char* text);
    // doToastNotice (ILjava/lang/String;)V with kind, text.
    static void toastNotice(int kind, const char* text);
    // plusBtn_visible (ZZ)V: the main menu hides the host's plus buttons.
    static void plusBtn_visible(bool first, bool second);
    // Kept for the screens that call it at popup transitions; it has no effect.
    static void checkGoogleLogin(bool first, bool second);

    // --- Versus state ---
    // Clears the versus flags and result and empties both queues; leaves the
    // sign-in, pause-request and opponent-in-room flags as they are. The
    // static one clears the process-wide bridge.
    void clearVersus();
    static void MultiDataInit();

    // --- Hint packs ---
    // This bridge's display price of pack 0 (5 hints) or 1 (70 hints); any
    // other index yields the default "BUY".
    std::string inappPrice(int index) const;
    // inappPrice() on the game's bridge.
    static std::string getInappPrice(int index);

    // --- Handlers behind the host's native entry points ---
    // 0 credits 5 hints, 1 credits 70, anything else nothing.
    void receiveInappPurchase(int index);
    // "P0|P1": first piece replaces price 0, the second price 1; more pieces
    // are ignored.
    void receiveInappPrice(const std::string& text);
    // Hands the reward text to the save store (record 17).
    void receiveReward(const std::string& text);
    // Own country: two letters at most, lower-cased; empty becomes "none".
    void loadNation(const std::string& code);
    // Opponent's country as received (three bytes at most); empty becomes "none".
    void loadEnemyNation(const std::string& code);
    void loadVersionCode(const std::string& code);
    void loadVersionName(const std::string& name);
    // Decodes one versus byte message and applies it.
    void ReceiveGooglePlayMsg(std::span<const std::uint8_t> bytes);
    void ReceiveEnemyName(const std::string& name);
    void ReceiveEnemyScore(int win, int lose);

    // --- Fields ---
    bool m_bLogin = false;
    bool m_bStageReceived = false;
    bool m_bMatchStart = false;
    bool m_bPauseRequest = false;
    bool m_bEnemyInRoom = false;
    bool m_bMatchRunning = false;
    bool m_bInviteAccepted = false;
    int m_iMultiResult = 0;  // 0 undecided, 1 win, 2 draw, 3 lose
    int m_iLanguage = 0;     // device language index (0 or unlisted: English)
    // Country codes read "none" until the host reports one, so the flag
    // image "nationflag/none.png" stands in for an unknown country.
    std::string m_strNation = kNoNation;
    std::string m_strEnemyNation = kNoNation;
    std::string m_strEnemyName;
    std::string m_strVersionCode;
    std::string m_strVersionName;
    int m_iEnemyWin = 0;
    int m_iEnemyLose = 0;
    MessageQueue m_arrReceive;  // decoded versus byte messages, oldest first
    MessageQueue m_arrSent;     // host's sent-message reports, oldest first
    std::array<std::string, 2> m_strInappPrice{kDefaultPrice, kDefaultPrice};
};

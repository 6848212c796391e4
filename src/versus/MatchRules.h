#pragma once
// The rules of a versus match, apart from any screen: what each record from
// the other player means, when the match is decided and how, and how counts
// are shown. The puzzle scene holds a MultiState and wires these to its nodes.
// Everything from the other device is outside input and is checked here.
#include <optional>
#include <string>

namespace versus {

// Outcomes as the bridge keeps them (`m_iMultiResult`).
enum MultiResult : int { kUndecided = 0, kWin = 1, kDraw = 2, kLose = 3 };

// Record codes of the receive queue that the puzzle scene consumes.
namespace record {
inline constexpr int kMatchStart = 200;
inline constexpr int kAcknowledge = 201;
inline constexpr int kStage = 204;
inline constexpr int kEnemyCount = 205;
inline constexpr int kMarkShow = 206;
inline constexpr int kMarkRemove = 207;
inline constexpr int kEnemyDropped = 208;
inline constexpr int kEnemyLeft = 209;
inline constexpr int kEnemyFinished = 210;
inline constexpr int kWaitCancelled = 211;  // the host's word that a wait ended without a match
}  // namespace record

// Pending opponent-marker commands.
inline constexpr int kNoMarkCommand = -1;
inline constexpr int kMarkCommandShow = 4;
inline constexpr int kMarkCommandRemove = 5;

// A match lasts this long; the timer sound plays in its last seconds.
inline constexpr int kMatchSeconds = 180;
inline constexpr int kLastSecondsWarned = 9;
// The other player has this long after dropping before the player loses.
inline constexpr float kDropGraceSeconds = 1.0f;
// Multi stages travel as one signed byte.
inline constexpr int kMaxMultiStage = 127;

// The versus fields of the puzzle scene, all reset when the scene is built.
struct MultiState {
    int m_iMultiRight = 0;       // own cells in the versus-correct state
    int m_iMultiRightShown = 0;  // own count last shown and sent
    int m_iEnemyRight = 0;       // the other player's count (kept within 0..kMaxCount)
    int m_iEnemyRightShown = 0;  // the other player's count last shown
    int m_iMultiTotal = 0;       // blank cells when the match began
    int m_iEnemyCmd = kNoMarkCommand;
    int m_iEnemyCol = -1;
    int m_iEnemyRow = -1;
    bool m_bEnemyFinish = false;
    bool m_bEnemyLost = false;
    bool m_bEnemyLeave = false;
    float m_fEnemyLostTime = 0.0f;
};

// The largest count a board can have: every cell.
inline constexpr int kMaxCount = 81;

struct Record {
    int type = 0;
    int value1 = 0;
    int value2 = 0;
};

// What consuming the receive queue's head did.
struct RecordEffect {
    bool consumed = false;     // the head is to be removed
    std::optional<int> stage;  // a stage arrived (record 204): the next Multi stage
};

// Applies the head record of the receive queue to the state. Records 204-210
// are consumed (also when their values are out of range: a marker off the
// board or a stage that cannot exist changes nothing but does not block the
// queue); any other record stays at the head.
RecordEffect consumeRecord(const Record& head, MultiState& state);

// The stage a record 204 may name (the Multi level files are 1 to 127).
bool isMultiStage(int stage);
bool isBoardCell(int column, int row);

// A count as shown against the match's total: within 0..total.
int shownCount(int count, int total);
// The gauge's horizontal fill, 0 to 1; empty while the total is 0.
float gaugeFill(int count, int total);
// A shown count's two digits (tens, ones), each 0-9.
struct CountDigits {
    int tens = 0;
    int ones = 0;
};
CountDigits countDigits(int count);

// Time is up: the larger count wins.
MultiResult decideByCounts(int own, int enemy);

// The per-frame outcomes of what the other player did; each returns the result
// to show (kUndecided for none) and clears the flag it used as the match does.
// The other player left: a running, undecided match is won.
MultiResult resolveLeave(MultiState& state, int currentResult, bool matchRunning);
// The other player dropped (for the grace time) or completed the board: a
// running, undecided match is lost; a completion also fills their gauge.
MultiResult resolveDropOrFinish(MultiState& state, float frameSeconds, int currentResult, bool matchRunning);

// One tick of the match clock (`remaining` seconds left, the clock running and
// no result shown yet): the outcome at 0, whether the timer sound plays, and
// the clock counted down (never below 0).
struct ClockTick {
    MultiResult result = kUndecided;
    bool warn = false;
};
ClockTick tickMatchClock(int& remaining, int currentResult, int own, int enemy);

// The other player's name as the screens show it: any bytes from the other
// device become valid UTF-8 without control characters, at most kShownNameLength
// characters (longer ones end in an ellipsis); nothing shown becomes "player2".
inline constexpr std::size_t kShownNameLength = 16;
std::string shownName(const std::string& received);
// A country's flag picture: "nationflag/%s.png" for a code of letters and
// digits, the "none" flag for anything else.
std::string flagImage(const std::string& nation);

}  // namespace versus

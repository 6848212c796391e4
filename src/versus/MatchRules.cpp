/*
 * Turns records from the other player and the passing of time into match outcomes. consumeRecord
 * writes counts, markers and flags into MultiState; the resolve functions later read those flags,
 * give a result and clear them, while tickMatchClock compares the counts when time runs out. The
 * rest brings counts, names and flag codes into a form that can be shown.
 */
#include "versus/MatchRules.h"

#include <algorithm>

#include "engine/Utf8.h"

namespace versus {

bool isMultiStage(int stage) { return stage >= 1 && stage <= kMaxMultiStage; }

bool isBoardCell(int column, int row) { return column >= 0 && column <= 8 && row >= 0 && row <= 8; }

RecordEffect consumeRecord(const Record& head, MultiState& state) {
    RecordEffect effect;
    switch (head.type) {
    case record::kStage:
        if (isMultiStage(head.value1)) effect.stage = head.value1;
        break;
    case record::kEnemyCount: state.m_iEnemyRight = std::clamp(head.value1, 0, kMaxCount); break;
    case record::kMarkShow:
    case record::kMarkRemove:
        if (isBoardCell(head.value1, head.value2)) {
            // There is one pending marker slot, so a second marker record overwrites the first if
            // that has not been handled yet.
            state.m_iEnemyCmd = head.type == record::kMarkShow ? kMarkCommandShow : kMarkCommandRemove;
            state.m_iEnemyCol = head.value1;
            state.m_iEnemyRow = head.value2;
        }
        break;
    case record::kEnemyDropped: state.m_bEnemyLost = true; break;
    case record::kEnemyLeft: state.m_bEnemyLeave = true; break;
    case record::kEnemyFinished: state.m_bEnemyFinish = true; break;
    default: return effect;  // not the puzzle scene's: it waits at the head
    }
    effect.consumed = true;
    return effect;
}

// The inner max keeps the bounds in order, which std::clamp requires: count 5 with total -1 gives
// 0.
int shownCount(int count, int total) { return std::clamp(count, 0, std::max(total, 0)); }

float gaugeFill(int count, int total) {
    if (total <= 0) return 0.0f;
    return static_cast<float>(shownCount(count, total)) / static_cast<float>(total);
}

CountDigits countDigits(int count) {
    const int shown = std::clamp(count, 0, 99);
    return {shown / 10, shown % 10};
}

MultiResult decideByCounts(int own, int enemy) {
    if (own > enemy) return kWin;
    if (own == enemy) return kDraw;
    return kLose;
}

MultiResult resolveLeave(MultiState& state, int currentResult, bool matchRunning) {
    if (!state.m_bEnemyLeave) return kUndecided;
    // Cleared even when no win follows, so a leave seen outside a running match cannot win a later
    // one.
    state.m_bEnemyLeave = false;
    return currentResult == kUndecided && matchRunning ? kWin : kUndecided;
}

MultiResult resolveDropOrFinish(MultiState& state, float frameSeconds, int currentResult, bool matchRunning) {
    if (state.m_bEnemyLost) state.m_fEnemyLostTime += frameSeconds;
    // A completed board skips the grace time. A drop has to add up first: at 0.25 seconds a frame,
    // the fourth frame reaches 1.0 and goes on.
    if (state.m_fEnemyLostTime < kDropGraceSeconds && !state.m_bEnemyFinish) return kUndecided;
    MultiResult result = kUndecided;
    if (currentResult == kUndecided && matchRunning) {
        if (state.m_bEnemyFinish) state.m_iEnemyRight = state.m_iMultiTotal;
        result = kLose;
    }
    state.m_bEnemyFinish = false;
    state.m_bEnemyLost = false;
    state.m_fEnemyLostTime = 0.0f;
    return result;
}

ClockTick tickMatchClock(int& remaining, int currentResult, int own, int enemy) {
    ClockTick tick;
    // Result and warning use the time before the countdown below. From 180, calls warn at 9 down
    // to 1, the 180th call leaves 0 and the 181st decides.
    if (currentResult == kUndecided && remaining <= 0) tick.result = decideByCounts(own, enemy);
    tick.warn = remaining >= 1 && remaining <= kLastSecondsWarned;
    remaining = std::max(remaining - 1, 0);
    return tick;
}

std::string shownName(const std::string& received) {
    std::u32string shown;
    for (const char32_t c : engine::decodeUtf8(received)) {
        const bool control = c < 0x20 || (c >= 0x7f && c < 0xa0) || (c >= 0x200b && c <= 0x200f) ||
                             (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0xfeff;
        if (!control) shown.push_back(c);
    }
    // Trim spaces so a name of blanks counts as none.
    while (!shown.empty() && shown.back() == U' ') shown.pop_back();
    std::size_t first = 0;
    while (first < shown.size() && shown[first] == U' ') ++first;
    shown.erase(0, first);
    if (shown.empty()) return "player2";
    // Lengths count code points, not bytes: 16 stay whole, 17 become the first 15 and the
    // ellipsis.
    if (shown.size() > kShownNameLength) {
        shown.resize(kShownNameLength - 1);
        shown.push_back(U'\u2026');
    }
    return engine::encodeUtf8(shown);
}

std::string flagImage(const std::string& nation) {
    // Only ASCII letters and digits reach the path, so a slash or dot cannot change the folder:
    // "../x" gives the "none" flag.
    const bool plain = !nation.empty() && nation.size() <= 3 && std::all_of(nation.begin(), nation.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
    return "nationflag/" + (plain ? nation : std::string("none")) + ".png";
}

}  // namespace versus

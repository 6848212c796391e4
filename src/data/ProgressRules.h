#pragma once
// How progress changes: stars for a clear, the unlock thresholds, the
// announcement of unlocks, the review request, the remembered stage-select row
// and the three best Challenge times. Plain values in, plain values out.
#include <array>
#include <cstdint>

#include "data/GameMode.h"

namespace progress {

// Game modes (gameLevel), as the game numbers them.
inline constexpr int kEasy = LEVEL_EASY;
inline constexpr int kNormal = LEVEL_NORMAL;
inline constexpr int kHard = LEVEL_HARD;
inline constexpr int kMaster = LEVEL_MASTER;
inline constexpr int kChallenge = LEVEL_CHALLENGE;
inline constexpr int kVersus = LEVEL_MULTI;

inline constexpr int kHardUnlockStars = 10;
inline constexpr int kMasterUnlockStars = 30;
inline constexpr int kChallengeClearStars = 30;
inline constexpr int kReviewStars = 10;

bool isDifficulty(int gameLevel);  // Easy to Master

// Stars for the first clear of a stage: 1, 5, 10, 20 for Easy to Master;
// 30 for every Challenge clear; 0 otherwise.
int firstClearStars(int gameLevel);

// Entering a difficulty depends on the star total alone.
bool canEnter(int gameLevel, int stars);

// Remembered stage-select row for a stage: an even row 0-494.
int stageSelectRow(int stage);
// A stored stage-select row made safe: an even row in 0-494, whatever a
// damaged record holds.
int clampStageRow(int row);
// Element of the stage-select positions for a difficulty, -1 for other modes.
int stageIndexSlot(int gameLevel);

// Inserts a Challenge time into the three best times (ascending, 0 = empty).
// A time equal to a record goes after it; a slower time than all three is dropped.
std::array<std::int32_t, 3> insertChallengeTime(const std::array<std::int32_t, 3>& records, int seconds);
// Whether a time would become the new best (decided before inserting).
bool isBestChallengeTime(const std::array<std::int32_t, 3>& records, int seconds);

enum class UnlockBanner { None, Hard, Master };

struct UnlockDecision {
    UnlockBanner banner = UnlockBanner::None;
    bool setHard = false;    // m_bUnlockHard becomes true
    bool setMaster = false;  // m_bUnlockMaster becomes true
};

// After a difficulty clear (its stars already added): at most one banner, Hard first.
UnlockDecision unlockAfterDifficultyClear(bool hardAnnounced, bool masterAnnounced, int stars);
// After a Challenge clear: Hard is set silently, Master is announced.
UnlockDecision unlockAfterChallengeClear(bool hardAnnounced, bool masterAnnounced);

// The one-time review request after a completed board.
bool reviewRequestDue(int stars, int gameLevel, bool reviewShown);

}  // namespace progress

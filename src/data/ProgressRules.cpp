/*
 * Computes star rewards, unlock banners, stage-select rows and best times from the arguments
 * alone. Nothing is stored here: callers keep the returned records and flags and pass them in
 * again next time.
 */
#include "data/ProgressRules.h"

#include <algorithm>

namespace progress {
namespace {

// Stage-select rows run 0-495; four stages per row, two rows per step.
constexpr int kFirstScrollingStage = 8;
constexpr int kLastScrollingStage = 1991;
constexpr int kLastRow = 495;
constexpr int kLastStoredRow = 494;

}  // namespace

bool isDifficulty(int gameLevel) { return gameLevel >= kEasy && gameLevel <= kMaster; }

int firstClearStars(int gameLevel) {
    switch (gameLevel) {
    case kEasy: return 1;
    case kNormal: return 5;
    case kHard: return 10;
    case kMaster: return 20;
    case kChallenge: return kChallengeClearStars;
    default: return 0;
    }
}

bool canEnter(int gameLevel, int stars) {
    if (gameLevel == kHard) return stars >= kHardUnlockStars;
    if (gameLevel == kMaster) return stars >= kMasterUnlockStars;
    return true;
}

// Within the scrolling range the row sits two above the stage's own, then drops to an even number:
// stage 21 gives 21 / 4 - 2 = 3, so 2. Stage 1992 gives 495, so 494.
int stageSelectRow(int stage) {
    int row = 0;
    if (stage < kFirstScrollingStage)
        row = 0;
    else if (stage > kLastScrollingStage)
        row = kLastRow;
    else
        row = stage / 4 - 2;
    return row - row % 2;
}

// Clamping comes first so that the remainder is never negative: -3 becomes 0, 7 becomes 6, 700
// becomes 494.
int clampStageRow(int row) {
    const int clamped = std::clamp(row, 0, kLastStoredRow);
    return clamped - clamped % 2;
}

int stageIndexSlot(int gameLevel) { return isDifficulty(gameLevel) ? gameLevel - kEasy : -1; }

std::array<std::int32_t, 3> insertChallengeTime(const std::array<std::int32_t, 3>& records, int seconds) {
    const auto [r0, r1, r2] = records;
    // The first empty or slower slot takes the time and the rest move down: 60 into {50, 70, 0}
    // gives {50, 60, 70}.
    if (r0 == 0 || r0 > seconds) return {seconds, r0, r1};
    if (r1 == 0 || r1 > seconds) return {r0, seconds, r1};
    if (r2 == 0 || r2 > seconds) return {r0, r1, seconds};
    return records;
}

bool isBestChallengeTime(const std::array<std::int32_t, 3>& records, int seconds) {
    return records[0] == 0 || seconds < records[0];
}

UnlockDecision unlockAfterDifficultyClear(bool hardAnnounced, bool masterAnnounced, int stars) {
    // With 30 stars and neither flag set, Hard wins; Master follows on a later call, once the
    // caller has kept setHard.
    if (!hardAnnounced && stars >= kHardUnlockStars) return {UnlockBanner::Hard, true, false};
    if (!masterAnnounced && stars >= kMasterUnlockStars) return {UnlockBanner::Master, false, true};
    return {};
}

UnlockDecision unlockAfterChallengeClear(bool hardAnnounced, bool masterAnnounced) {
    UnlockDecision decision;
    decision.setHard = !hardAnnounced;
    if (!masterAnnounced) {
        decision.banner = UnlockBanner::Master;
        decision.setMaster = true;
    }
    return decision;
}

bool reviewRequestDue(int stars, int gameLevel, bool reviewShown) {
    return stars >= kReviewStars && gameLevel != kVersus && !reviewShown;
}

}  // namespace progress

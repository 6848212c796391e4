#pragma once
// Applies the progress rules to the save store when a board is completed and
// when a stage is started.
#include "data/ProgressRules.h"

class hDataManager;

namespace progress {

struct ClearAward {
    int stars = 0;       // stars earned by this clear
    int clearCount = 0;  // reported with the clear: cleared stages of the mode or Challenge clears, 0 otherwise
};

// A difficulty clear: a first clear marks the stage and earns its stars, an
// already cleared stage earns none; the stars are added in both cases.
ClearAward awardDifficultyClear(hDataManager& store, int gameLevel, int stage);
// A Challenge clear: 30 stars and one more Challenge clear.
ClearAward awardChallengeClear(hDataManager& store);

// Sets the announcement flags for the clear just made and returns the banner
// to show.
UnlockBanner announceUnlocks(hDataManager& store, int gameLevel);

// Stores the stage-select row of a stage for its difficulty; other modes store nothing.
void rememberStageRow(hDataManager& store, int gameLevel, int stage);

}  // namespace progress

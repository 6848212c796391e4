#include "levelgen/Levels.h"

namespace levelgen {

namespace {

// Easy keeps many givens; Multi is the generous end of Easy, to be finished inside a
// three-minute race; Normal and Challenge are singles with fewer givens; Hard and
// Master take what the digging leaves.
constexpr std::array<LevelRules, kLevelCount> kSpecs = {{
    {Level::Easy, "Easy", 2000, 36, 45, 0},
    {Level::Normal, "Normal", 2000, 28, 34, 0},
    {Level::Hard, "Hard", 2000, 20, 34, 1},
    {Level::Master, "Master", 2000, 17, 34, 2},
    {Level::Challenge, "Challenge", 200, 28, 34, 0},
    {Level::Multi, "Multi", 127, 42, 45, 0},
}};

constexpr std::array<int, kTechniqueCount> kWeights = {1, 2, 8, 10, 12, 15, 20, 25, 40, 45, 55, 60, 70};

}  // namespace

const LevelRules& levelRules(Level level) { return kSpecs[static_cast<int>(level)]; }

Technique hardestAllowed(const LevelRules& rules) {
    switch (rules.tier) {
    case 0: return kHardestSingle;
    case 1: return kHardestSubset;
    default: return kHardestTechnique;
    }
}

bool fitsLevel(const LevelRules& rules, const Rating& rating, int givens) {
    return rating.solved && rating.hardestTier == rules.tier && givens >= rules.minGivens && givens <= rules.maxGivens;
}

int difficultyScore(const Rating& rating) {
    int score = 0;
    int hardest = -1;
    for (int t = 0; t < kTechniqueCount; ++t) {
        score += kWeights[t] * rating.uses[t];
        if (rating.uses[t]) hardest = t;
    }
    // The hardest step counts extra: one hard step outweighs many easy ones.
    if (hardest >= 0) score += 2 * kWeights[hardest];
    return score;
}

}  // namespace levelgen

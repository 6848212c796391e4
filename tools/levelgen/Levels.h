#pragma once
// The level folders of the pack and what a puzzle must be to belong in each.
#include <array>
#include <string_view>

#include "levelgen/LogicSolver.h"

namespace levelgen {

enum class Level { Easy, Normal, Hard, Master, Challenge, Multi };
constexpr int kLevelCount = 6;
constexpr std::array<Level, kLevelCount> kAllLevels = {Level::Easy,   Level::Normal,    Level::Hard,
                                                       Level::Master, Level::Challenge, Level::Multi};

struct LevelRules {
    Level level;
    std::string_view name;  // folder and file prefix
    int count;              // stages 1..count
    int minGivens;
    int maxGivens;
    int tier;  // the technique tier the hardest step must have
};

const LevelRules& levelRules(Level level);

// The hardest technique the level's puzzles may need.
Technique hardestAllowed(const LevelRules& rules);

// Solved by the logical solver with exactly the level's tier as its hardest, and
// a given count inside the level's range.
bool fitsLevel(const LevelRules& rules, const Rating& rating, int givens);

// Orders the stages of a level: more and harder steps score higher.
int difficultyScore(const Rating& rating);

}  // namespace levelgen

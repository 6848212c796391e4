#pragma once
// Makes one puzzle of a level: a random complete grid, then cells cleared in a
// random order as long as the logical solver can still solve it with the level's
// techniques; kept when its rating fits the level and the exact solver agrees.
#include <cstdint>
#include <optional>

#include "levelgen/Grid.h"
#include "levelgen/Levels.h"
#include "levelgen/LogicSolver.h"
#include "levelgen/Rng.h"

namespace levelgen {

struct Puzzle {
    Grid givens{};
    Grid solution{};
    Rating rating;
    int givenCount = 0;
    int score = 0;
};

// One attempt; empty when the candidate does not fit the level.
std::optional<Puzzle> tryCandidate(const LevelRules& rules, Rng& rng);

// Attempts until one fits.
Puzzle generatePuzzle(const LevelRules& rules, Rng& rng);

// The puzzle of one slot of the pack: its own random stream from the seed, the
// level, the stage index and the attempt (raised when a slot must be redone).
std::uint64_t slotSeed(std::uint64_t seed, Level level, int index, int attempt);
Puzzle generateSlot(std::uint64_t seed, Level level, int index, int attempt);

}  // namespace levelgen

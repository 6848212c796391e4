#pragma once
// Known puzzles shared by the tests.
#include "levelgen/Grid.h"

namespace levelgen::testing {

// A classic singles puzzle and its solution.
constexpr const char* kClassic = "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
constexpr const char* kClassicSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

// A very hard puzzle: unique, but beyond the logical solver's techniques.
constexpr const char* kVeryHard = "8..........36......7..9.2...5...7.......457.....1...3...1....68..85...1..9....4..";
constexpr const char* kVeryHardSolution =
    "812753649943682175675491283154237896369845721287169534521974368438526917796318452";

inline Grid grid(const char* text) { return *parseGrid(text); }

}  // namespace levelgen::testing

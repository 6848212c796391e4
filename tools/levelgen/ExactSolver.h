#pragma once
// Exact solver: depth-first search over digit bitmasks with naked and hidden
// single propagation and fewest-candidates branching. Decides uniqueness and
// makes random complete grids.
#include "levelgen/Grid.h"
#include "levelgen/Rng.h"

namespace levelgen {

// Counts the solutions of `puzzle`, stopping once `limit` are found. The first
// solution found goes to `firstSolution` when given. An inconsistent puzzle has 0.
int countSolutions(const Grid& puzzle, int limit, Grid* firstSolution = nullptr);

inline bool hasUniqueSolution(const Grid& puzzle, Grid* solution = nullptr) {
    return countSolutions(puzzle, 2, solution) == 1;
}

// True when the puzzle has a solution with something other than `digit` in `cell`.
// With a puzzle that was unique before `cell` (holding `digit`) was cleared, this
// tells whether clearing it lost uniqueness, and it is cheaper than counting.
bool hasSolutionAvoiding(const Grid& puzzle, int cell, int digit);

// True when naked and hidden singles alone fill the board: the logical solver's
// verdict when limited to singles, reached faster.
bool solvedBySingles(const Grid& puzzle);

// A uniformly shuffled search over the empty board: a random complete grid.
Grid randomSolvedGrid(Rng& rng);

}  // namespace levelgen

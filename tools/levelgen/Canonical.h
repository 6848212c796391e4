#pragma once
// Canonical form of a puzzle under the whole Sudoku symmetry group: digit
// relabelling, band, stack, row-in-band and column-in-stack permutations, and
// transposition. Two puzzles are copies of each other exactly when their
// canonical forms are equal.
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "levelgen/Grid.h"

namespace levelgen {

// The lexicographically smallest image of the puzzle over all 2 x 6^8 cell
// permutations, with digits renamed 1, 2, 3, ... in order of first appearance
// (blanks stay 0). Found by branch and bound, one row at a time.
using CanonicalForm = std::array<std::uint8_t, kCells>;
CanonicalForm canonicalForm(const Grid& puzzle);

// A 64-bit hash that is the same for all copies of a puzzle (colour refinement over
// rows, columns, boxes, bands, stacks and digit classes); cheap, so the canonical form
// is only needed when two puzzles share it.
std::uint64_t symmetryInvariant(const Grid& puzzle);

// Remembers puzzles and tells whether a new one is a copy of one it has seen.
class CopyFinder {
public:
    // Empty (and the puzzle remembered under `id`) when it is no copy of an earlier
    // one; otherwise the id of the earlier one.
    std::optional<int> add(const Grid& puzzle, int id);

private:
    struct Seen {
        Grid puzzle{};
        int id = 0;
        std::optional<CanonicalForm> form;  // computed on the first shared hash
    };
    std::unordered_map<std::uint64_t, std::vector<Seen>> byInvariant_;
};

// The cell permutation and relabelling that make up one group element; used to
// build transformed copies.
struct Symmetry {
    bool transpose = false;
    std::array<int, 3> bandOrder{0, 1, 2};
    std::array<std::array<int, 3>, 3> rowsInBand{{{0, 1, 2}, {0, 1, 2}, {0, 1, 2}}};
    std::array<int, 3> stackOrder{0, 1, 2};
    std::array<std::array<int, 3>, 3> colsInStack{{{0, 1, 2}, {0, 1, 2}, {0, 1, 2}}};
    std::array<std::uint8_t, 10> relabel{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};  // relabel[0] stays 0
};
// Output cell (r, c) takes the (relabelled) input cell (bandOrder[r/3]*3 + rowsInBand[r/3][r%3],
// stackOrder[c/3]*3 + colsInStack[c/3][c%3]) of the puzzle, transposed first when asked.
Grid applySymmetry(const Grid& puzzle, const Symmetry& symmetry);

}  // namespace levelgen

/*
 * Checks that sudoku puzzles differing only by a symmetry (transposing, reordering bands, stacks,
 * rows or columns, renaming digits) get the same canonical form and the same invariant, and that
 * the chosen different puzzles get different ones. Small functions build Symmetry values, which a
 * parameterized suite applies to two known puzzles; a seeded generator then does the same with
 * random symmetries on generated puzzles. The last tests look at the form itself and at the finder
 * that reports which earlier puzzle a new one copies.
 */
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <ostream>
#include <string>

#include "levelgen/Canonical.h"
#include "levelgen/Generator.h"
#include "levelgen/Rng.h"
#include "TestPuzzles.h"

namespace levelgen {
namespace {

using testing::grid;

Symmetry rotateQuarter() {
    // Transpose, then reverse the columns.
    Symmetry s;
    // Reversing all nine columns takes both settings below: the stacks change ends and so do the
    // columns inside each stack, which sends column 0 to 8 and column 4 to itself.
    s.transpose = true;
    s.stackOrder = {2, 1, 0};
    s.colsInStack = {{{2, 1, 0}, {2, 1, 0}, {2, 1, 0}}};
    return s;
}

Symmetry relabel() {
    Symmetry s;
    // Slot 0 must stay 0, because 0 marks an empty cell; the other nine entries are a permutation
    // of 1 to 9.
    s.relabel = {0, 4, 9, 1, 7, 3, 8, 2, 6, 5};
    return s;
}

Symmetry bandSwap() {
    Symmetry s;
    // A cycle of all three bands, not an exchange of two, so applying it twice does not restore
    // the grid.
    s.bandOrder = {2, 0, 1};
    return s;
}

Symmetry transposeOnly() {
    Symmetry s;
    s.transpose = true;
    return s;
}

Symmetry everything() {
    // Only the transpose survives from the rotation, as the stack and column orders are
    // overwritten below.
    Symmetry s = rotateQuarter();
    s.relabel = relabel().relabel;
    s.bandOrder = {1, 2, 0};
    s.rowsInBand = {{{1, 0, 2}, {2, 1, 0}, {0, 2, 1}}};
    s.stackOrder = {0, 2, 1};
    s.colsInStack = {{{0, 2, 1}, {1, 2, 0}, {2, 0, 1}}};
    return s;
}

struct CopyCase {
    const char* name;
    Symmetry (*symmetry)();
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of CopyCase. Failure
// messages then show the case name instead of raw bytes.
void PrintTo(const CopyCase& c, std::ostream* out) { *out << c.name; }

class TransformedCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(TransformedCopy, HasTheSameFormAndInvariant) {
    for (const char* text : {testing::kClassic, testing::kVeryHard}) {
        const Grid puzzle = grid(text);
        const Grid copy = applySymmetry(puzzle, GetParam().symmetry());
        // A symmetry that left the puzzle unchanged would make both comparisons below pass without
        // testing anything.
        ASSERT_NE(copy, puzzle);
        EXPECT_EQ(canonicalForm(copy), canonicalForm(puzzle));
        EXPECT_EQ(symmetryInvariant(copy), symmetryInvariant(puzzle));
    }
}

INSTANTIATE_TEST_SUITE_P(Canonical, TransformedCopy,
                         ::testing::Values(CopyCase{"Rotate", rotateQuarter}, CopyCase{"Relabel", relabel},
                                           CopyCase{"BandSwap", bandSwap}, CopyCase{"Transpose", transposeOnly},
                                           CopyCase{"AllAtOnce", everything}),
                         [](const auto& info) { return std::string(info.param.name); });

Symmetry randomSymmetry(Rng& rng) {
    auto shuffled3 = [&rng] {
        std::array<int, 3> a{0, 1, 2};
        rng.shuffle(std::span<int>(a));
        return a;
    };
    Symmetry s;
    s.transpose = rng.below(2) == 1;
    s.bandOrder = shuffled3();
    s.stackOrder = shuffled3();
    for (auto& rows : s.rowsInBand) rows = shuffled3();
    for (auto& cols : s.colsInStack) cols = shuffled3();
    // Starts at slot 1 and covers nine entries, so the empty marker in slot 0 is never moved.
    rng.shuffle(std::span<std::uint8_t>(s.relabel.data() + 1, 9));
    return s;
}

TEST(Canonical, RandomGroupElementsKeepTheFormOfGeneratedPuzzles) {
    // The fixed seed makes a failure repeatable. Adding or reordering draws in randomSymmetry()
    // changes the symmetries that follow. In all, 3 levels * 4 puzzles * 3 copies give 36
    // comparisons.
    Rng rng(2024);
    for (Level level : {Level::Easy, Level::Hard, Level::Master}) {
        for (int i = 0; i < 4; ++i) {
            const Grid puzzle = generateSlot(77, level, i, 0).givens;
            const CanonicalForm form = canonicalForm(puzzle);
            for (int k = 0; k < 3; ++k) {
                const Grid copy = applySymmetry(puzzle, randomSymmetry(rng));
                EXPECT_EQ(canonicalForm(copy), form) << formatGrid(puzzle);
                EXPECT_EQ(symmetryInvariant(copy), symmetryInvariant(puzzle));
            }
        }
    }
}

TEST(Canonical, DifferentPuzzlesDiffer) {
    const Grid a = grid(testing::kClassic);
    Grid oneLess = a;
    oneLess[0] = 0;
    Grid oneChanged = a;
    // Changes two cells only. A renaming of digits would have to exchange 7 and 9 throughout the
    // grid, so this is no relabelled copy.
    std::swap(oneChanged[79], oneChanged[80]);  // the 7 and 9 of the last row change places
    for (const Grid& b : {grid(testing::kVeryHard), oneLess, oneChanged}) {
        EXPECT_NE(canonicalForm(a), canonicalForm(b));
        EXPECT_NE(symmetryInvariant(a), symmetryInvariant(b));
    }
}

TEST(Canonical, TheFormIsItsOwnForm) {
    const CanonicalForm form = canonicalForm(grid(testing::kVeryHard));
    EXPECT_EQ(canonicalForm(form), form);
    // Digits are renamed in order of first appearance.
    int highest = 0;
    for (auto v : form) {
        if (v == 0) continue;
        // With highest at 0 the first digit must be 1. After that 1, 2, 1, 3 passes, while 1, 3
        // fails because 3 is above 1 + 1.
        EXPECT_LE(v, highest + 1);
        highest = std::max<int>(highest, v);
    }
}

TEST(Canonical, CopyFinderNamesTheEarlierPuzzle) {
    CopyFinder finder;
    const Grid a = grid(testing::kClassic);
    const Grid b = grid(testing::kVeryHard);
    EXPECT_FALSE(finder.add(a, 1).has_value());
    EXPECT_FALSE(finder.add(b, 2).has_value());
    // The answer is the number given with the original, 2, not the number of the copy being added,
    // so the order of the add() calls matters.
    EXPECT_EQ(finder.add(applySymmetry(b, everything()), 3), 2);
    EXPECT_EQ(finder.add(a, 4), 1);
}

}  // namespace
}  // namespace levelgen

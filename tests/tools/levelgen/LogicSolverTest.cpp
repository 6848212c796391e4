/*
 * Drives the logical solver one step at a time over hand-made candidate boards, then rates whole
 * puzzles. Each technique case starts from a board where every cell allows every digit, takes out
 * just enough candidates for one pattern, and checks which technique the solver reports and what
 * it removed. Because the solver may use techniques up to the hardest one, a case also proves that
 * no easier technique fires on its pattern. The remaining tests cover the technique limit, a
 * solved, a stuck and a contradictory puzzle.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "levelgen/LogicSolver.h"
#include "TestPuzzles.h"

namespace levelgen {
namespace {

using Marks = std::array<std::uint16_t, kCells>;

// Rows and columns count from 0, so r4c4 is 4 * 9 + 4 = 40, the middle of the board.
constexpr int cell(int row, int col) { return row * 9 + col; }

std::uint16_t digits(std::initializer_list<int> ds) {
    std::uint16_t m = 0;
    for (int d : ds) m |= digitBit(d);
    return m;
}

// Every cell with every digit: no technique finds anything here.
Marks openBoard() {
    Marks m;
    m.fill(kAllDigits);
    return m;
}

// Digit d stays only in the given columns of a row.
void keepInRow(Marks& m, int digit, int row, std::initializer_list<int> cols) {
    for (int c = 0; c < 9; ++c) {
        // Cells in the listed columns keep whatever they had, so calls for different digits on the
        // same row add up, as the hidden pair and triple need.
        if (std::find(cols.begin(), cols.end(), c) == cols.end()) m[cell(row, c)] &= ~digitBit(digit);
    }
}

struct Removal {
    int cell;
    int digit;
};

// One row of the technique table. The builder edits an open board in place; the two candidate
// lists are then checked after a single solver step.
struct TechniqueCase {
    const char* name;
    std::function<void(Marks&)> build;
    Technique expected;
    std::vector<Removal> removed;  // candidates the step must take out
    std::vector<Removal> kept;     // candidates it must leave alone
    // -1 means the technique places nothing, and the placement check is skipped.
    int placedCell = -1;           // for singles: the cell that gets its digit
    int placedDigit = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const TechniqueCase& c, std::ostream* out) { *out << c.name; }

class EachTechnique : public ::testing::TestWithParam<TechniqueCase> {};

TEST_P(EachTechnique, IsTheFirstToMakeProgressAndRemovesTheRightCandidates) {
    const TechniqueCase& c = GetParam();
    Marks marks = openBoard();
    c.build(marks);
    LogicSolver solver = LogicSolver::fromCandidates(marks);
    // Only one step is taken, so the removals checked below belong to the reported technique and
    // not to a later one.
    const auto used = solver.step(kHardestTechnique);
    ASSERT_TRUE(used.has_value());
    EXPECT_EQ(*used, c.expected) << "used " << techniqueName(*used);
    for (const Removal& r : c.removed) {
        EXPECT_FALSE(solver.candidates(r.cell) & digitBit(r.digit)) << "cell " << r.cell << " digit " << r.digit;
    }
    // The kept candidates lie in the pattern itself or just outside its reach, which catches a
    // technique that removes too much.
    for (const Removal& r : c.kept) {
        EXPECT_TRUE(solver.candidates(r.cell) & digitBit(r.digit)) << "cell " << r.cell << " digit " << r.digit;
    }
    if (c.placedCell >= 0) {
        EXPECT_EQ(solver.values()[c.placedCell], c.placedDigit);
    }
    EXPECT_FALSE(solver.broken());
}

// Each pattern is kept clear of simpler ones, since the solver would report those instead.
// Candidates are written as a cell and a digit.
const TechniqueCase kTechniqueCases[] = {
    {"NakedSingle", [](Marks& m) { m[cell(4, 4)] = digits({5}); }, Technique::NakedSingle, {}, {}, cell(4, 4), 5},
    {"HiddenSingle",
     [](Marks& m) {
         // 7 leaves eight cells of box 0. r1c1 still has all nine candidates, so it is no naked
         // single; it gets 7 as the last place for it in the box.
         for (int r = 0; r < 3; ++r)
             for (int c = 0; c < 3; ++c)
                 if (cell(r, c) != cell(1, 1)) m[cell(r, c)] &= ~digitBit(7);
     },
     Technique::HiddenSingle,
     {},
     {},
     cell(1, 1),
     7},
    // Box 0 has its 3s only in row 0: no other cell of row 0 can be 3.
    {"Pointing",
     [](Marks& m) {
         for (int r = 1; r < 3; ++r)
             for (int c = 0; c < 3; ++c) m[cell(r, c)] &= ~digitBit(3);
         // r0c0 and r0c1 are left for the 3. With two places there is no hidden single, and both
         // lie in row 0, which is what the technique needs.
         m[cell(0, 2)] &= ~digitBit(3);
     },
     Technique::Pointing,
     {{cell(0, 3), 3}, {cell(0, 8), 3}},
     {{cell(0, 0), 3}, {cell(0, 1), 3}, {cell(1, 5), 3}}},
    // Row 4 has its 6s only in box 4: the rest of box 4 cannot be 6.
    {"Claiming",
     [](Marks& m) {
         // Three places remain, so no single applies. r3c3 and r5c5 share box 4 and lose their 6,
         // while r3c0 is in another box and keeps it.
         keepInRow(m, 6, 4, {3, 4, 5});
     },
     Technique::Claiming,
     {{cell(3, 3), 6}, {cell(5, 5), 6}},
     {{cell(4, 4), 6}, {cell(3, 0), 6}}},
    {"NakedPair",
     [](Marks& m) {
         // The two cells sit in different boxes and share only row 0, so the row loses 1 and 2.
         // r1c0 sees just the first of them and keeps its 1.
         m[cell(0, 0)] = digits({1, 2});
         m[cell(0, 4)] = digits({1, 2});
     },
     Technique::NakedPair,
     {{cell(0, 8), 1}, {cell(0, 8), 2}, {cell(0, 1), 1}},
     {{cell(1, 0), 1}, {cell(0, 4), 2}}},
    // 4 and 5 of row 0 fit only in columns 2 and 6: those cells hold nothing else.
    {"HiddenPair",
     [](Marks& m) {
         // Both digits need the same two cells, so the other seven digits leave r0c2 and r0c6.
         // r0c3 loses 4 and 5 here but keeps its 1.
         keepInRow(m, 4, 0, {2, 6});
         keepInRow(m, 5, 0, {2, 6});
     },
     Technique::HiddenPair,
     {{cell(0, 2), 1}, {cell(0, 6), 9}},
     {{cell(0, 2), 4}, {cell(0, 6), 5}, {cell(0, 3), 1}}},
    {"NakedTriple",
     [](Marks& m) {
         // No two cells hold the same pair, so there is no naked pair. Together they use up 1, 2
         // and 3, which the rest of row 0 must give up.
         m[cell(0, 0)] = digits({1, 2});
         m[cell(0, 4)] = digits({2, 3});
         m[cell(0, 8)] = digits({1, 3});
     },
     Technique::NakedTriple,
     {{cell(0, 1), 1}, {cell(0, 5), 2}, {cell(0, 7), 3}},
     {{cell(1, 0), 3}}},
    {"HiddenTriple",
     [](Marks& m) {
         // Each digit has three places, so no two of them form a hidden pair. The three cells keep
         // 4, 5 and 6 and lose the rest.
         for (int d : {4, 5, 6}) keepInRow(m, d, 0, {1, 4, 7});
     },
     Technique::HiddenTriple,
     {{cell(0, 1), 1}, {cell(0, 4), 9}, {cell(0, 7), 3}},
     {{cell(0, 4), 4}, {cell(0, 4), 5}, {cell(0, 4), 6}}},
    // 1 in rows 1 and 5 only in columns 2 and 7.
    {"XWing",
     [](Marks& m) {
         // Columns 2 and 7 lie in different boxes, so claiming finds nothing in either row. Rows 1
         // and 5 use up the 1s of both columns, and the other rows lose theirs there.
         keepInRow(m, 1, 1, {2, 7});
         keepInRow(m, 1, 5, {2, 7});
     },
     Technique::XWing,
     {{cell(0, 2), 1}, {cell(8, 7), 1}, {cell(3, 2), 1}},
     {{cell(1, 2), 1}, {cell(5, 7), 1}, {cell(0, 3), 1}}},
    // Pivot r0c0 {1,2}, pincers r0c5 {1,3} and r5c0 {2,3}: r5c5 cannot be 3.
    {"XYWing",
     [](Marks& m) {
         // If the pivot is 1, r0c5 is 3; if it is 2, r5c0 is 3. r5c5 sees both pincers, while r5c4
         // and r4c5 see one each and keep their 3.
         m[cell(0, 0)] = digits({1, 2});
         m[cell(0, 5)] = digits({1, 3});
         m[cell(5, 0)] = digits({2, 3});
     },
     Technique::XYWing,
     {{cell(5, 5), 3}},
     {{cell(5, 4), 3}, {cell(4, 5), 3}, {cell(0, 5), 3}}},
    // 1 in rows 0, 4, 8 only in columns 1, 4, 7, two per row.
    {"Swordfish",
     [](Marks& m) {
         // Any two of these rows span three columns, so no X-Wing exists; only the three together
         // close on columns 1, 4 and 7.
         keepInRow(m, 1, 0, {1, 4});
         keepInRow(m, 1, 4, {4, 7});
         keepInRow(m, 1, 8, {1, 7});
     },
     Technique::Swordfish,
     {{cell(1, 1), 1}, {cell(5, 4), 1}, {cell(7, 7), 1}},
     {{cell(0, 1), 1}, {cell(4, 7), 1}, {cell(1, 2), 1}}},
    // Pivot r0c0 {1,2,3}, pincers r0c4 {1,3} and r1c1 {2,3}: r0c1 and r0c2 cannot be 3.
    {"XYZWing",
     [](Marks& m) {
         // The pivot may be 3 itself, so a cell loses its 3 only if it sees the pivot and both
         // pincers. r0c3 does not see r1c1, and r1c0 does not see r0c4, so both keep it.
         m[cell(0, 0)] = digits({1, 2, 3});
         m[cell(0, 4)] = digits({1, 3});
         m[cell(1, 1)] = digits({2, 3});
     },
     Technique::XYZWing,
     {{cell(0, 1), 3}, {cell(0, 2), 3}},
     {{cell(0, 3), 3}, {cell(1, 0), 3}, {cell(0, 1), 1}}},
    // 1 in rows 0, 1, 3, 6 only in columns 0, 1, 4, 7, two per row, no smaller fish.
    {"Jellyfish",
     [](Marks& m) {
         // Any three of these rows already span four columns, which rules out a Swordfish, and no
         // two rows share the same pair of columns.
         keepInRow(m, 1, 0, {0, 4});
         keepInRow(m, 1, 1, {1, 7});
         keepInRow(m, 1, 3, {0, 7});
         keepInRow(m, 1, 6, {1, 4});
     },
     Technique::Jellyfish,
     {{cell(2, 0), 1}, {cell(4, 1), 1}, {cell(8, 4), 1}, {cell(5, 7), 1}},
     {{cell(0, 0), 1}, {cell(6, 4), 1}, {cell(2, 2), 1}}},
};

INSTANTIATE_TEST_SUITE_P(LogicSolver, EachTechnique, ::testing::ValuesIn(kTechniqueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The baseline for the technique cases: with nothing taken out the solver finds no step, so
// progress there comes from the pattern that was built.
TEST(LogicSolver, AnOpenBoardOffersNothing) {
    LogicSolver solver = LogicSolver::fromCandidates(openBoard());
    EXPECT_FALSE(solver.step(kHardestTechnique).has_value());
}

TEST(LogicSolver, TechniquesAboveTheLimitAreNotTried) {
    Marks marks = openBoard();
    keepInRow(marks, 1, 1, {2, 7});
    keepInRow(marks, 1, 5, {2, 7});
    LogicSolver solver = LogicSolver::fromCandidates(marks);
    // The X-Wing on the board lies above this limit. The refused step must also leave the board
    // alone, as the same solver finds the pattern on the next line.
    EXPECT_FALSE(solver.step(kHardestSubset).has_value());
    EXPECT_EQ(solver.step(Technique::XWing), Technique::XWing);
}

TEST(LogicSolver, RatesASinglesPuzzle) {
    const Rating rating = rate(testing::grid(testing::kClassic));
    ASSERT_TRUE(rating.solved);
    EXPECT_EQ(rating.hardestTier, 0);
    EXPECT_EQ(formatGrid(rating.solution), testing::kClassicSolution);
    // A single fills one cell, so the uses add up to the blanks: this puzzle has 30 givens, which
    // makes 81 - 30 = 51.
    EXPECT_EQ(rating.usesOf(Technique::NakedSingle) + rating.usesOf(Technique::HiddenSingle),
              kCells - countGivens(testing::grid(testing::kClassic)));
}

TEST(LogicSolver, GetsStuckWhereItsTechniquesEnd) {
    const Rating rating = rate(testing::grid(testing::kVeryHard));
    // The puzzle has a solution, but the solver reports failure when its techniques run out.
    EXPECT_FALSE(rating.solved);
}

TEST(LogicSolver, ClashingGivensAreBroken) {
    Grid clash = testing::grid(testing::kClassic);
    // Cell 2 is blank in the puzzle, and r0c0 already holds a 5, so the new 5 clashes in both the
    // row and the box.
    clash[2] = 5;
    EXPECT_TRUE(LogicSolver(clash).broken());
    EXPECT_FALSE(rate(clash).solved);
}

}  // namespace
}  // namespace levelgen

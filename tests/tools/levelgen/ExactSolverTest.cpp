#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "levelgen/ExactSolver.h"
#include "levelgen/Generator.h"
#include "levelgen/LogicSolver.h"
#include "TestPuzzles.h"

namespace levelgen {
namespace {

using testing::grid;

TEST(ExactSolver, FindsTheOneSolutionOfKnownPuzzles) {
    const struct {
        const char* puzzle;
        const char* solution;
    } cases[] = {
        {testing::kClassic, testing::kClassicSolution},
        {testing::kVeryHard, testing::kVeryHardSolution},
        {testing::kClassicSolution, testing::kClassicSolution},
    };
    for (const auto& c : cases) {
        Grid solution{};
        EXPECT_EQ(countSolutions(grid(c.puzzle), 10, &solution), 1) << c.puzzle;
        EXPECT_EQ(formatGrid(solution), c.solution);
    }
}

TEST(ExactSolver, StopsCountingAtTheLimit) {
    const Grid empty{};
    EXPECT_EQ(countSolutions(empty, 2), 2);
    EXPECT_EQ(countSolutions(empty, 7), 7);
    EXPECT_FALSE(hasUniqueSolution(empty));
}

TEST(ExactSolver, SeesTwoSolutionsWhenARectangleOfTwoDigitsIsOpen) {
    // Clearing a rectangle "a b / b a" whose rows share a band and whose columns lie in
    // two stacks lets the two digits swap: exactly two solutions.
    Grid g = grid(testing::kClassicSolution);
    int found = 0;
    for (int r1 = 0; r1 < 9 && !found; ++r1)
        for (int r2 = r1 + 1; r2 < 9 && r2 / 3 == r1 / 3 && !found; ++r2)
            for (int c1 = 0; c1 < 9 && !found; ++c1)
                for (int c2 = c1 + 1; c2 < 9 && !found; ++c2) {
                    if (c1 / 3 == c2 / 3) continue;
                    if (g[r1 * 9 + c1] == g[r2 * 9 + c2] && g[r1 * 9 + c2] == g[r2 * 9 + c1]) {
                        for (int cell : {r1 * 9 + c1, r1 * 9 + c2, r2 * 9 + c1, r2 * 9 + c2}) g[cell] = 0;
                        found = 1;
                    }
                }
    ASSERT_TRUE(found);
    EXPECT_EQ(countSolutions(g, 5), 2);
}

TEST(ExactSolver, TellsWhetherAClearedCellCouldHoldAnotherDigit) {
    const Grid solution = grid(testing::kClassicSolution);
    const Grid puzzle = grid(testing::kClassic);
    Grid cleared = puzzle;
    cleared[0] = 0;  // the classic stays unique without its first 5
    ASSERT_TRUE(hasUniqueSolution(cleared));
    EXPECT_FALSE(hasSolutionAvoiding(cleared, 0, 5));
    EXPECT_TRUE(hasSolutionAvoiding(cleared, 0, 4));  // the solution itself avoids 4 there

    Grid open{};
    open[0] = 0;
    EXPECT_TRUE(hasSolutionAvoiding(open, 0, 1));
    // A given cell: only a different digit than the given one is avoided.
    EXPECT_FALSE(hasSolutionAvoiding(solution, 0, 5));
    EXPECT_TRUE(hasSolutionAvoiding(solution, 0, 3));
}

TEST(ExactSolver, SinglesPropagationAgreesWithTheLogicalSolver) {
    std::vector<Grid> puzzles = {grid(testing::kClassic), grid(testing::kVeryHard), Grid{}};
    for (Level level : kAllLevels) {
        for (int i = 0; i < 3; ++i) puzzles.push_back(generateSlot(5, level, i, 0).givens);
    }
    int solvedCount = 0;
    for (const Grid& p : puzzles) {
        // Each puzzle as it is and with one given fewer (often no longer unique).
        Grid fewer = p;
        const auto firstGiven = std::find_if(fewer.begin(), fewer.end(), [](auto v) { return v != 0; });
        if (firstGiven != fewer.end()) *firstGiven = 0;
        for (const Grid& q : {p, fewer}) {
            const bool bySingles = solvedBySingles(q);
            EXPECT_EQ(bySingles, rate(q, kHardestSingle).solved) << formatGrid(q);
            solvedCount += bySingles;
        }
    }
    EXPECT_GT(solvedCount, 5);
    EXPECT_LT(solvedCount, static_cast<int>(2 * puzzles.size()));
}

TEST(ExactSolver, FindsNoSolution) {
    // Two 5s in the first row.
    Grid clash = grid(testing::kClassic);
    clash[2] = 5;
    EXPECT_EQ(countSolutions(clash, 2), 0);

    // Consistent givens, but r0c8 can only be 9 while column 8 already has one.
    Grid dead{};
    for (int c = 0; c < 8; ++c) dead[c] = static_cast<std::uint8_t>(c + 1);
    dead[9 * 4 + 8] = 9;
    ASSERT_TRUE(isConsistent(dead));
    EXPECT_EQ(countSolutions(dead, 2), 0);

    Grid outOfRange{};
    outOfRange[0] = 12;
    EXPECT_EQ(countSolutions(outOfRange, 2), 0);
}

TEST(ExactSolver, RandomGridsAreCompleteAndFollowTheSeed) {
    Rng a(7), b(7), c(8);
    const Grid first = randomSolvedGrid(a);
    EXPECT_TRUE(isCompleteSolution(first));
    EXPECT_EQ(first, randomSolvedGrid(b));
    EXPECT_NE(first, randomSolvedGrid(c));
    EXPECT_NE(first, randomSolvedGrid(a));
}

}  // namespace
}  // namespace levelgen

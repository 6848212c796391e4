/*
 * Generates single puzzles and whole packs and holds them to three promises: a puzzle fits its
 * level and has one solution, equal inputs give equal puzzles, and the stages of a level never
 * fall in score. The first runs once per level as a parameterised test. The others compare
 * complete results, with packs flattened to their encoded level strings so that one vector
 * comparison covers content and order together.
 */
#include <gtest/gtest.h>

#include <string>

#include "levelgen/ExactSolver.h"
#include "levelgen/Generator.h"
#include "levelgen/Pack.h"

namespace levelgen {
namespace {

class EachLevel : public ::testing::TestWithParam<Level> {};

TEST_P(EachLevel, SlotsFitTheLevelAndHaveOneSolution) {
    const LevelRules& rules = levelRules(GetParam());
    // Hard and Master need more than singles; every other level is solved by them alone.
    const bool singlesLevel = GetParam() != Level::Hard && GetParam() != Level::Master;
    for (int index = 0; index < 3; ++index) {
        const Puzzle p = generateSlot(kDefaultSeed, GetParam(), index, 0);
        // The stored count is trusted by the level check on the next line, so it is compared with
        // the grid first.
        EXPECT_EQ(p.givenCount, countGivens(p.givens));
        EXPECT_TRUE(fitsLevel(rules, rate(p.givens), p.givenCount)) << formatGrid(p.givens);
        EXPECT_EQ(solvedBySingles(p.givens), singlesLevel) << formatGrid(p.givens);
        Grid solution{};
        // Counting up to 2 is enough to tell a unique puzzle from an ambiguous one. The solution
        // found here is then compared with the one the generator stored.
        EXPECT_EQ(countSolutions(p.givens, 2, &solution), 1);
        EXPECT_EQ(solution, p.solution);
        for (int c = 0; c < kCells; ++c) {
            // A blank is 0 and is skipped; a given must hold the digit its solution has in that
            // cell.
            if (p.givens[c]) {
                EXPECT_EQ(p.givens[c], p.solution[c]);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Generator, EachLevel, ::testing::ValuesIn(kAllLevels),
                         [](const auto& info) { return std::string(levelRules(info.param).name); });

TEST(Generator, ASlotIsTheSameEveryTimeAndDiffersByAttempt) {
    const Puzzle a = generateSlot(99, Level::Master, 5, 0);
    const Puzzle b = generateSlot(99, Level::Master, 5, 0);
    EXPECT_EQ(a.givens, b.givens);
    EXPECT_EQ(a.solution, b.solution);
    // From here on one argument changes at a time (attempt, index, seed), so a generator that
    // ignored one of them would fail on its own line.
    EXPECT_NE(generateSlot(99, Level::Master, 5, 1).givens, a.givens);
    EXPECT_NE(generateSlot(99, Level::Master, 6, 0).givens, a.givens);
    EXPECT_NE(generateSlot(98, Level::Master, 5, 0).givens, a.givens);
}

std::vector<std::string> packBytes(std::uint64_t seed, int jobs) {
    PackOptions options;
    options.seed = seed;
    options.jobs = jobs;
    // One count per level, in level order: 6 + 6 + 4 + 4 + 3 + 3 gives the 26 strings the caller
    // expects.
    options.counts = {6, 6, 4, 4, 3, 3};
    const Pack pack = generatePack(options);
    std::vector<std::string> bytes;
    for (const auto& level : pack.levels)
        for (const Puzzle& p : level) bytes.push_back(encodeLevel(p.givens, p.solution));
    return bytes;
}

TEST(Generator, PacksDependOnTheSeedAloneNotOnTheThreadCount) {
    const auto single = packBytes(1234, 1);
    ASSERT_EQ(single.size(), 26u);
    EXPECT_EQ(packBytes(1234, 4), single);
    EXPECT_EQ(packBytes(1234, 1), single);
    // The thread count differs here too, but the lines above show that it changes nothing, so the
    // difference comes from the seed.
    EXPECT_NE(packBytes(1235, 2), single);
}

TEST(Generator, StagesRiseInScore) {
    PackOptions options;
    options.counts = {20, 0, 0, 8, 0, 0};
    const Pack pack = generatePack(options);
    for (const auto& level : pack.levels) {
        // Starting at 1 skips levels with no stages, and equal scores next to each other are
        // allowed.
        for (std::size_t k = 1; k < level.size(); ++k) EXPECT_LE(level[k - 1].score, level[k].score);
    }
    EXPECT_EQ(pack.levels[static_cast<int>(Level::Easy)].size(), 20u);
    EXPECT_TRUE(pack.levels[static_cast<int>(Level::Normal)].empty());
}

}  // namespace
}  // namespace levelgen

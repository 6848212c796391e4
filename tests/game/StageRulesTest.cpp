/*
 * Checks the plain arithmetic behind stage selection, the drawn stage number, the challenge stage
 * and the mode flags. The functions are called directly with values, without a scene or level
 * files, so the tests share no state and can run in any order. The challenge stage takes two steps
 * that are tested apart: a clock time becomes a 32-bit seed, and the seed picks a stage from 1 to
 * 200. A mode number resolves to three flags, of which exactly one is set in each listed case.
 */
#include <gtest/gtest.h>

#include "data/GameMode.h"
#include "data/ProgressRules.h"
#include "game/StageRules.h"

class StageSelectPositions : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(StageSelectPositions, RoundsDownToEven) {
    EXPECT_EQ(progress::stageSelectRow(GetParam().first), GetParam().second);
}

// Stage 20 still shares row 2 with stage 16, while 24 moves on to row 4. Stages 1991, 1992 and
// 2000 all stop at row 494.
INSTANTIATE_TEST_SUITE_P(Table, StageSelectPositions,
                         testing::Values(std::pair{1, 0}, std::pair{7, 0}, std::pair{8, 0}, std::pair{16, 2},
                                         std::pair{20, 2}, std::pair{24, 4}, std::pair{1991, 494}, std::pair{1992, 494},
                                         std::pair{2000, 494}));

TEST(StageNumberDigits, MostSignificantFirstWithoutLeadingZeros) {
    EXPECT_EQ(game::stageNumberDigits(5), (std::vector<int>{5}));
    EXPECT_EQ(game::stageNumberDigits(12), (std::vector<int>{1, 2}));
    EXPECT_EQ(game::stageNumberDigits(100), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(game::stageNumberDigits(1234), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(game::stageNumberDigits(2000), (std::vector<int>{2, 0, 0, 0}));
    // Zero has no leading digit to start from and gives an empty list, not a single 0.
    EXPECT_TRUE(game::stageNumberDigits(0).empty());
}

// Digits stand 13 apart from x = 110, counted from the most significant one.
TEST(StageNumberDigits, DigitPositions) {
    EXPECT_FLOAT_EQ(game::stageDigitX(0), 110.0f);
    EXPECT_FLOAT_EQ(game::stageDigitX(1), 123.0f);
    EXPECT_FLOAT_EQ(game::stageDigitX(2), 136.0f);
    EXPECT_FLOAT_EQ(game::stageDigitX(3), 149.0f);
    EXPECT_FLOAT_EQ(game::kStageDigitY, 688.0f);
}

TEST(ChallengeStage, SeedIsMillisecondsTruncatedTo32Bits) {
    // 999999 microseconds count as 999 whole milliseconds, so 1 s gives 1000 + 999 = 1999.
    EXPECT_EQ(game::challengeSeed(1, 999999), 1999u);
    EXPECT_EQ(game::challengeSeed(1'700'000'000, 250'000),
              static_cast<unsigned>((1'700'000'000LL * 1000 + 250) & 0xffffffffLL));
}

// The same seed must give the same stage: the scene tests work out the stage themselves to write
// its level file beforehand.
TEST(ChallengeStage, PicksOneToTwoHundredRepeatably) {
    for (unsigned seed = 0; seed < 2000; seed += 7) {
        const int stage = game::pickChallengeStage(seed);
        EXPECT_GE(stage, 1);
        EXPECT_LE(stage, 200);
        EXPECT_EQ(game::pickChallengeStage(seed), stage);
    }
}

TEST(SceneRules, VersusAndChallengeAreTheirOwnAndEveryOtherModePlaysSolo) {
    struct Case {
        int mode;
        bool versus;
        bool challenge;
        bool solo;
    };
    const Case cases[] = {
        {LEVEL_EASY, false, false, true},      {LEVEL_NORMAL, false, false, true}, {LEVEL_HARD, false, false, true},
        {LEVEL_MASTER, false, false, true},    {LEVEL_CHALLENGE, false, true, false},
        {LEVEL_MULTI, true, false, false},     {0, false, false, true},  // an unknown mode plays as Easy
        {99, false, false, true},
    };
    for (const Case& c : cases) {
        const game::SceneRules rules = game::sceneRulesFor(c.mode);
        EXPECT_EQ(rules.versus, c.versus) << c.mode;
        EXPECT_EQ(rules.challenge, c.challenge) << c.mode;
        EXPECT_EQ(rules.solo, c.solo) << c.mode;
    }
}

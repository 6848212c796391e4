/*
 * Pins the progress rules as plain functions: values go in, a value comes back, and no store or
 * file is involved. They cover the stars for a first clear, the stars needed to enter a mode, the
 * row where stage selection opens, the three best challenge times, and when an unlock or a review
 * request is shown. Modes are numbers: 10 to 13 are the difficulties from Easy to Master and 14 is
 * Challenge.
 */
#include <gtest/gtest.h>

#include "data/ProgressRules.h"

namespace {

using progress::UnlockBanner;
using Records = std::array<std::int32_t, 3>;

TEST(ProgressRules, FirstClearStarsByMode) {
    EXPECT_EQ(progress::firstClearStars(10), 1);
    EXPECT_EQ(progress::firstClearStars(11), 5);
    EXPECT_EQ(progress::firstClearStars(12), 10);
    EXPECT_EQ(progress::firstClearStars(13), 20);
    EXPECT_EQ(progress::firstClearStars(14), 30);
    EXPECT_EQ(progress::firstClearStars(120), 0);
}

// Both sides of each limit are tested: mode 12 opens at 10 stars and mode 13 at 30.
TEST(ProgressRules, EnteringHardAndMasterNeedsStars) {
    EXPECT_FALSE(progress::canEnter(12, 9));
    EXPECT_TRUE(progress::canEnter(12, 10));
    EXPECT_FALSE(progress::canEnter(13, 29));
    EXPECT_TRUE(progress::canEnter(13, 30));
    for (int always : {10, 11, 14, 120}) EXPECT_TRUE(progress::canEnter(always, 0));
}

struct RowCase {
    int stage;
    int row;
};

class StageSelectRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(StageSelectRow, IsEvenAndKeepsTheStageInView) {
    EXPECT_EQ(progress::stageSelectRow(GetParam().stage), GetParam().row) << "stage " << GetParam().stage;
}

// The expected rows fit four stages to a row, less two rows, rounded down to even and held within
// 0 to 494. Stage 20 is in row 4, counted from 0, which gives 2; stage 1991 is in row 497, which
// gives 495 and then 494.
INSTANTIATE_TEST_SUITE_P(Stages, StageSelectRow,
                         ::testing::Values(RowCase{1, 0}, RowCase{7, 0}, RowCase{8, 0}, RowCase{12, 0}, RowCase{20, 2},
                                           RowCase{801, 198}, RowCase{1991, 494}, RowCase{1992, 494},
                                           RowCase{2000, 494}));

// Modes without a slot give -1, so a caller must test the result before using it as an index.
TEST(ProgressRules, StageIndexSlots) {
    EXPECT_EQ(progress::stageIndexSlot(10), 0);
    EXPECT_EQ(progress::stageIndexSlot(13), 3);
    EXPECT_EQ(progress::stageIndexSlot(14), -1);
    EXPECT_EQ(progress::stageIndexSlot(120), -1);
}

TEST(ProgressRules, ChallengeTopThreeInsertion) {
    // A 0 marks a free place, not a time of zero, so the first time of 300 counts as best.
    Records records{0, 0, 0};
    EXPECT_TRUE(progress::isBestChallengeTime(records, 300));
    records = progress::insertChallengeTime(records, 300);
    EXPECT_EQ(records, (Records{300, 0, 0}));

    EXPECT_TRUE(progress::isBestChallengeTime(records, 250));
    records = progress::insertChallengeTime(records, 250);
    EXPECT_EQ(records, (Records{250, 300, 0}));

    // Not the best, because 250 leads, but still good enough for the free third place.
    EXPECT_FALSE(progress::isBestChallengeTime(records, 300));
    records = progress::insertChallengeTime(records, 300);  // equal time goes after
    EXPECT_EQ(records, (Records{250, 300, 300}));

    records = progress::insertChallengeTime(records, 400);
    EXPECT_EQ(records, (Records{250, 300, 300}));

    // The new best moves the others down one place and the last 300 drops out.
    records = progress::insertChallengeTime(records, 100);
    EXPECT_EQ(records, (Records{100, 250, 300}));
    // Equalling the best time does not beat it.
    EXPECT_FALSE(progress::isBestChallengeTime(records, 100));
}

// The arguments are the Hard flag, the Master flag and the star total. A total of 35 passes both
// limits, yet one clear reports one unlock and leaves the other for the next clear.
TEST(ProgressRules, DifficultyClearAnnouncesAtMostOneUnlock) {
    auto d = progress::unlockAfterDifficultyClear(false, false, 9);
    EXPECT_EQ(d.banner, UnlockBanner::None);

    d = progress::unlockAfterDifficultyClear(false, false, 35);  // both thresholds: Hard first
    EXPECT_EQ(d.banner, UnlockBanner::Hard);
    EXPECT_TRUE(d.setHard);
    EXPECT_FALSE(d.setMaster);

    d = progress::unlockAfterDifficultyClear(true, false, 35);  // next clear: Master
    EXPECT_EQ(d.banner, UnlockBanner::Master);
    EXPECT_TRUE(d.setMaster);

    d = progress::unlockAfterDifficultyClear(true, true, 100);
    EXPECT_EQ(d.banner, UnlockBanner::None);
}

// No star total is passed here: both missing flags are set at once, and the single banner goes to
// Master.
TEST(ProgressRules, ChallengeClearSetsHardSilentlyAndAnnouncesMaster) {
    auto d = progress::unlockAfterChallengeClear(false, false);
    EXPECT_TRUE(d.setHard);
    EXPECT_TRUE(d.setMaster);
    EXPECT_EQ(d.banner, UnlockBanner::Master);

    d = progress::unlockAfterChallengeClear(true, true);
    EXPECT_FALSE(d.setHard);
    EXPECT_FALSE(d.setMaster);
    EXPECT_EQ(d.banner, UnlockBanner::None);
}

// The last argument is the stored review flag; once it is set, even 50 stars ask for nothing.
TEST(ProgressRules, ReviewRequestOnceFromTenStarsOutsideVersus) {
    EXPECT_TRUE(progress::reviewRequestDue(10, 11, false));
    EXPECT_FALSE(progress::reviewRequestDue(9, 11, false));
    EXPECT_FALSE(progress::reviewRequestDue(50, 120, false));
    EXPECT_FALSE(progress::reviewRequestDue(50, 11, true));
}

}  // namespace

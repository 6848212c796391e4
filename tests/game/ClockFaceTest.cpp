// The play clock's digits and the slots of its face.
#include <gtest/gtest.h>

#include <climits>

#include "game/ClockFace.h"

namespace {

struct DigitsCase {
    int seconds;
    game::ClockDigits digits;  // hh mm ss
};

class ClockDigitsTable : public testing::TestWithParam<DigitsCase> {};

// Negative times show as zero. 3725 is 3600 + 2 * 60 + 5, so its digits are 01 02 05. The highest
// time with digits of its own is 99 * 3600 + 59 * 60 + 59 = 359999.
TEST_P(ClockDigitsTable, SplitsHoursMinutesAndSeconds) {
    EXPECT_EQ(game::clockDigits(GetParam().seconds), GetParam().digits) << GetParam().seconds;
}

INSTANTIATE_TEST_SUITE_P(Table, ClockDigitsTable,
                         testing::Values(DigitsCase{0, {0, 0, 0, 0, 0, 0}}, DigitsCase{-7, {0, 0, 0, 0, 0, 0}},
                                         DigitsCase{INT_MIN, {0, 0, 0, 0, 0, 0}}, DigitsCase{9, {0, 0, 0, 0, 0, 9}},
                                         DigitsCase{59, {0, 0, 0, 0, 5, 9}}, DigitsCase{60, {0, 0, 0, 1, 0, 0}},
                                         DigitsCase{180, {0, 0, 0, 3, 0, 0}}, DigitsCase{3599, {0, 0, 5, 9, 5, 9}},
                                         DigitsCase{3600, {0, 1, 0, 0, 0, 0}}, DigitsCase{3725, {0, 1, 0, 2, 0, 5}},
                                         DigitsCase{36000, {1, 0, 0, 0, 0, 0}}, DigitsCase{359999, {9, 9, 5, 9, 5, 9}},
                                         // Two hour digits: from 100 hours on the face stays full.
                                         DigitsCase{360000, {9, 9, 5, 9, 5, 9}},
                                         DigitsCase{INT_MAX, {9, 9, 5, 9, 5, 9}}));

TEST(ClockFace, SlotsRunRightToLeftWithTwoSeparators) {
    struct Slot {
        bool separator;
        int digit;
        int tag;
    };
    // Slot 0 is the rightmost and shows digit 5, the units of the seconds; slot 7 shows digit 0,
    // the tens of the hours. The separators take slots 2 and 5, so later slots are shifted against
    // the digits. A tag is its digit's index plus 4.
    const Slot expected[game::kClockSlotCount] = {{false, 5, 9}, {false, 4, 8}, {true, 0, 0},  {false, 3, 7},
                                                  {false, 2, 6}, {true, 0, 0},  {false, 1, 5}, {false, 0, 4}};
    for (int slot = 0; slot < game::kClockSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(game::isClockSeparator(slot), expected[slot].separator);
        // A separator has no digit or tag, and the zeros in its rows are only fillers.
        if (expected[slot].separator) continue;
        EXPECT_EQ(game::clockDigitOfSlot(slot), expected[slot].digit);
        EXPECT_EQ(game::clockTagOfSlot(slot), expected[slot].tag);
    }
    EXPECT_FLOAT_EQ(game::clockSlotX(game::kClockRightX, 0), 316.0f);
    // Seven slots to the left of slot 0, x is 84 lower.
    EXPECT_FLOAT_EQ(game::clockSlotX(game::kClockRightX, 7), 232.0f);
    EXPECT_FLOAT_EQ(game::clockSlotX(game::kVersusClockRightX, 4), 232.0f);
}

}  // namespace

/*
 * Fixes the text format of the saved records: lists of decimal numbers, each followed by a comma.
 * Reading is lenient, so missing or unreadable numbers become 0 and numbers that are too large
 * stop at the type's limit, while writing has one exact form. The default text of each save kind
 * and the name of its file are pinned as well. The functions work on values alone, so no file is
 * touched.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "data/RecordFormat.h"
#include "data/SaveKind.h"

namespace {

constexpr auto kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr auto kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr auto kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin64 = std::numeric_limits<std::int64_t>::min();

struct Int32Case {
    const char* text;
    std::int32_t expected;
};

class ToInt32 : public ::testing::TestWithParam<Int32Case> {};

TEST_P(ToInt32, ReadsTheDecimalPrefixAndSaturates) {
    // The quotes make an empty text or leading blanks visible in a failure message.
    EXPECT_EQ(record::toInt32(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// Leading blanks and one sign are accepted, then digits are read up to the first other character:
// "  \t-7x" gives -7 and " 12 3" gives 12. Without a digit the result is 0. 2147483648 is one past
// the limit and is held at 2147483647.
INSTANTIATE_TEST_SUITE_P(Texts, ToInt32,
                         ::testing::Values(Int32Case{"12", 12}, Int32Case{"  \t-7x", -7}, Int32Case{"+5", 5},
                                           Int32Case{"", 0}, Int32Case{"abc", 0}, Int32Case{"-", 0},
                                           Int32Case{" 12 3", 12}, Int32Case{"0007", 7},
                                           Int32Case{"2147483647", kMax32}, Int32Case{"2147483648", kMax32},
                                           Int32Case{"99999999999999999999999", kMax32},
                                           Int32Case{"-2147483648", kMin32}, Int32Case{"-2147483649", kMin32},
                                           Int32Case{"-99999999999999999999999", kMin32}));

TEST(ToInt64, ReadsBeyondThirtyTwoBitsAndSaturatesAtSixtyFour) {
    EXPECT_EQ(record::toInt64("20261223,"), 20261223);
    // This is 2 to the power of 33, so a reader that passed through 32 bits would fail here.
    EXPECT_EQ(record::toInt64("8589934592"), 8589934592LL);
    EXPECT_EQ(record::toInt64("9223372036854775807"), kMax64);
    EXPECT_EQ(record::toInt64("9223372036854775808"), kMax64);
    EXPECT_EQ(record::toInt64("-9223372036854775808"), kMin64);
    EXPECT_EQ(record::toInt64("-99999999999999999999999"), kMin64);
    EXPECT_EQ(record::toInt64("x1"), 0);
}

// The second argument fixes the length of the result, whatever the text holds. Empty pieces keep
// their place: ",,9," puts the 9 third instead of moving it to the front.
TEST(ReadInt32s, FillsMissingPiecesWithZeroAndIgnoresExtraOnes) {
    EXPECT_EQ(record::readInt32s("12,3,95,", 3), (std::vector<std::int32_t>{12, 3, 95}));
    EXPECT_EQ(record::readInt32s("7,", 3), (std::vector<std::int32_t>{7, 0, 0}));
    EXPECT_EQ(record::readInt32s("", 2), (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(record::readInt32s("1,2,3,4,5,", 2), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(record::readInt32s("garbage", 2), (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(record::readInt32s(",,9,", 3), (std::vector<std::int32_t>{0, 0, 9}));
}

TEST(ReadInt32s, TakesAFinalPieceWithoutComma) {
    EXPECT_EQ(record::readInt32s("4,5", 3), (std::vector<std::int32_t>{4, 5, 0}));
}

TEST(ReadInt64s, ReadsBothValues) {
    EXPECT_EQ(record::readInt64s("20261223,42,", 2), (std::vector<std::int64_t>{20261223, 42}));
}

// The closing comma follows the last value too, and a flag is simply a list of one number.
TEST(Format, EveryValueEndsWithAComma) {
    EXPECT_EQ(record::formatInts({12, 3, 95}), "12,3,95,");
    EXPECT_EQ(record::formatInts({-1}), "-1,");
    EXPECT_EQ(record::formatInt64s({20261223, 0}), "20261223,0,");
    EXPECT_EQ(record::formatFlag(true), "1,");
    EXPECT_EQ(record::formatFlag(false), "0,");
}

// Plain signed addition past the limit would be undefined behaviour, so the sum is held at the
// limit.
TEST(SaturatingAdd, StopsAtTheLimits) {
    EXPECT_EQ(record::saturatingAdd(4, -1), 3);
    EXPECT_EQ(record::saturatingAdd(kMax32, 1), kMax32);
    EXPECT_EQ(record::saturatingAdd(kMin32, -5), kMin32);
}

TEST(DefaultText, MatchesEachKind) {
    EXPECT_EQ(record::defaultText(SAVE_INIT), "0,0,0,0,");
    EXPECT_EQ(record::defaultText(SAVE_INFO), "0,4,0,");
    EXPECT_EQ(record::defaultText(SAVE_HINT_TIME), "0,0,");
    EXPECT_EQ(record::defaultText(SAVE_RANK_TIME), "0,0,0,");
    EXPECT_EQ(record::defaultText(SAVE_SOUND), "1,");
    EXPECT_EQ(record::defaultText(SAVE_HINT_ZERO), "0,");
    EXPECT_EQ(record::defaultText(SAVE_CHALLENGE_CLEAR), "0,");
    EXPECT_EQ(record::defaultText(SAVE_MULTI_SCORE), "0,0,");
    // One character per stage and no commas, all 2000 of them not cleared. The loop relies on the
    // four kinds having consecutive numbers.
    for (int kind = SAVE_SELECT_EASY; kind <= SAVE_SELECT_MASTER; ++kind)
        EXPECT_EQ(record::defaultText(kind), std::string(2000, '0'));
    EXPECT_EQ(record::defaultText(SAVE_STAGE_INDEX), "0,0,0,0,");
    // These two defaults are a bare 0 without the closing comma.
    EXPECT_EQ(record::defaultText(SAVE_UUID), "0");
    EXPECT_EQ(record::defaultText(SAVE_REWARD), "0");
    // Having no default is an empty optional, which differs from an empty text. The int
    // conversions give the braced list the single element type it needs.
    for (int kind : {int{SAVE_STAGE}, int{SAVE_STAGE_TIME}, int{SAVE_RESERVED}, -1, 18, 120})
        EXPECT_FALSE(record::defaultText(kind).has_value()) << kind;
}

// The kind's number is part of the file name, so renumbering a kind would make it read another
// kind's file.
TEST(FileName, IsSaveKindPlist) {
    EXPECT_EQ(record::fileName(1), "save_1.plist");
    EXPECT_EQ(record::fileName(17), "save_17.plist");
}

}  // namespace

/*
 * Checks the helpers that treat a clear record as text with one character per stage position, 0 to
 * 1999. Padding and marking return a new string, so the cases compare input and result directly.
 * Positions outside that range change nothing and read as not cleared, and text past the 2000th
 * character is kept but not counted.
 */
#include <gtest/gtest.h>

#include "data/ClearRecord.h"

namespace {

TEST(ClearRecord, PaddingFillsWithZerosUpTo2000AndKeepsLongerRecords) {
    const std::string shortRecord = "1" + std::string(1499, '0');
    const auto padded = clear::padded(shortRecord);
    EXPECT_EQ(padded.size(), 2000u);
    EXPECT_EQ(padded.substr(0, 1500), shortRecord);
    EXPECT_EQ(padded.substr(1500), std::string(500, '0'));

    const std::string longRecord(2100, '1');
    EXPECT_EQ(clear::padded(longRecord), longRecord);
    EXPECT_EQ(clear::padded(""), std::string(2000, '0'));
}

TEST(ClearRecord, MarkingSetsOnePositionAndPadsShortRecords) {
    auto record = clear::marked(std::string(2000, '0'), 0);
    EXPECT_EQ(record[0], '1');
    EXPECT_EQ(clear::clearedCount(record), 1);
    EXPECT_EQ(clear::marked(record, 0), record);  // already cleared: unchanged

    // The two given characters survive the padding, so the mark at index 1 stays beside the new
    // one at 1999, the last valid position.
    const auto fromShort = clear::marked("01", 1999);
    ASSERT_EQ(fromShort.size(), 2000u);
    EXPECT_EQ(fromShort[1], '1');
    EXPECT_EQ(fromShort[1999], '1');
}

TEST(ClearRecord, PositionsOutsideTheStagesLeaveTheRecordAlone) {
    const std::string record(2000, '0');
    EXPECT_EQ(clear::marked(record, -1), record);
    EXPECT_EQ(clear::marked(record, 2000), record);
}

TEST(ClearRecord, OnlyTheFirst2000CharactersCount) {
    const std::string record = std::string(2000, '0') + std::string(100, '1');
    EXPECT_EQ(clear::clearedCount(record), 0);
    // Only the three '1' characters are counted; 'x' and the newline add nothing, although
    // isCleared takes an 'x' as cleared.
    EXPECT_EQ(clear::clearedCount("1x1\n1"), 3);
}

TEST(ClearRecord, AnyCharacterButZeroCountsAsCleared) {
    EXPECT_TRUE(clear::isCleared("010", 1));
    EXPECT_FALSE(clear::isCleared("010", 0));
    EXPECT_TRUE(clear::isCleared("0x", 1));
    EXPECT_FALSE(clear::isCleared("01", 5));  // beyond a short record
    EXPECT_FALSE(clear::isCleared("01", -1));
}

TEST(ClearRecord, KindsTenToThirteenOnly) {
    EXPECT_FALSE(clear::isClearRecordKind(9));
    EXPECT_TRUE(clear::isClearRecordKind(10));
    EXPECT_TRUE(clear::isClearRecordKind(13));
    EXPECT_FALSE(clear::isClearRecordKind(14));
}

}  // namespace

/*
 * Tests the identifier that M_Create_UUID builds from the engine clock and how the store keeps it
 * in the SAVE_UUID record. Virtual time makes the result repeatable, so cases can compare exact
 * text. The storage cases go through getUuid, which returns the last 12 characters of the stored
 * text and first creates an identifier if the record is missing or shorter than that.
 */
#include <gtest/gtest.h>

#include <regex>

#include "TempStore.h"
#include "data/DeviceId.h"
#include "engine/Clock.h"

namespace {

// The third group starts with the version digit 1; the fourth starts with 8, 9, A or B, which
// means its top two bits are 10.
const std::regex kFullForm("[0-9A-F]{8}-[0-9A-F]{4}-1[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");

int hexValue(char c) { return std::stoi(std::string(1, c), nullptr, 16); }

class DeviceIdTest : public TempDirTest {
protected:
    // The clock is set through static functions, so virtual time left on would carry over into
    // later tests in the same process.
    void TearDown() override {
        engine::Clock::useRealTime();
        TempDirTest::TearDown();
    }
};

TEST_F(DeviceIdTest, FullFormHasTheGroupsVersionAndVariant) {
    for (std::int64_t second : {0LL, 1798027200LL, 4102444800LL}) {
        engine::Clock::useVirtualTime(second);
        for (int i = 0; i < 20; ++i) {
            char buffer[40] = {};
            EXPECT_EQ(M_Create_UUID(buffer), 1);
            const std::string id(buffer);
            ASSERT_EQ(id.size(), 36u);
            EXPECT_TRUE(std::regex_match(id, kFullForm)) << id;
            // The node follows 20 hex digits and 4 hyphens, hence offset 24.
            const std::string node = id.substr(24);
            EXPECT_EQ(hexValue(node[1]) % 2, 1) << "multicast bit of " << id;
            // These are the high digits of the node's second, fourth and sixth bytes; a value of
            // at most 7 means the top bit of each is clear.
            for (std::size_t digit : {2u, 6u, 10u}) EXPECT_LE(hexValue(node[digit]), 7) << id;
            // Twenty steps of 0.37 s pass several whole seconds, so the node is checked for more
            // than one seed.
            engine::Clock::advance(0.37);
        }
    }
}

TEST_F(DeviceIdTest, TimestampCountsHundredNanosecondsSince1582) {
    engine::Clock::useVirtualTime(1798027200);
    engine::Clock::advance(0.25);
    // Whole seconds become 100-ns ticks, the quarter second adds 250000 microseconds times 10, and
    // the constant moves the start of the count from 1970 to 1582.
    const std::uint64_t expected = 1798027200ULL * 10000000ULL + 250000ULL * 10ULL + 0x01b21dd213814000ULL;
    EXPECT_EQ(get_system_time(), expected);

    char buffer[40] = {};
    M_Create_UUID(buffer);
    char head[20];
    // The low 32 bits come first, then the next 16, then the top 16 with the version bit added: a
    // top part of 01F1 is printed as 11F1. The three groups and two hyphens make the 18 characters
    // compared below.
    std::snprintf(head, sizeof head, "%8.8X-%4.4X-%4.4X", static_cast<unsigned>(expected & 0xffffffff),
                  static_cast<unsigned>((expected >> 32) & 0xffff), static_cast<unsigned>((expected >> 48) | 0x1000));
    EXPECT_EQ(std::string(buffer).substr(0, 18), head);
}

TEST_F(DeviceIdTest, WholeIdentifierOfAFixedInstant) {
    // 1798027200.25 s: the time groups from the 100-ns count, the clock sequence
    // and the node from LCG steps of the whole second.
    engine::Clock::useVirtualTime(1798027200);
    engine::Clock::advance(0.25);
    char buffer[40] = {};
    ASSERT_EQ(M_Create_UUID(buffer), 1);
    EXPECT_STREQ(buffer, "612DC5A0-FEC8-11F1-82B2-B3025746EE56");
}

TEST_F(DeviceIdTest, NodeComesFromTheWholeSecond) {
    engine::Clock::useVirtualTime(1798027200);
    char first[40] = {};
    M_Create_UUID(first);
    engine::Clock::advance(0.5);
    char second[40] = {};
    M_Create_UUID(second);
    EXPECT_NE(std::string(first), std::string(second));
    // Half a second later the time groups differ, but the whole second that seeds the node is the
    // same.
    EXPECT_EQ(std::string(first).substr(24), std::string(second).substr(24));

    // One LCG step from the second gives the first node byte pair.
    const std::uint64_t x1 = (1798027200ULL * 214013ULL + 2531011ULL) & 0xffffffff;
    char pair[8];
    // The first byte is bits 16 to 23 of the step with the multicast bit forced on; the second is
    // bits 24 to 30, so it stays below 80 hex.
    std::snprintf(pair, sizeof pair, "%2.2X%2.2X", static_cast<unsigned>(((x1 >> 16) & 0xff) | 1),
                  static_cast<unsigned>((x1 >> 24) & 0x7f));
    EXPECT_EQ(std::string(first).substr(24, 4), pair);
}

TEST_F(DeviceIdTest, GetUuidCreatesOnceAndThenOnlyReads) {
    engine::Clock::useVirtualTime(1798027200);
    hDataManager store(dir_);
    // Constructing the store writes no identifier; the first getUuid call does.
    EXPECT_FALSE(readRecord(SAVE_UUID).has_value());
    const std::string shortForm = store.getUuid();
    const auto stored = readRecord(SAVE_UUID);
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(std::regex_match(*stored, kFullForm)) << *stored;
    EXPECT_EQ(shortForm, stored->substr(24));
    EXPECT_TRUE(std::regex_match(shortForm, std::regex("[0-9A-F]{12}")));

    // An identifier made at this later second would differ, so equal text shows that the stored
    // one was read.
    engine::Clock::advance(5);
    EXPECT_EQ(store.getUuid(), shortForm);
    EXPECT_EQ(readRecord(SAVE_UUID), stored);
}

struct StoredIdCase {
    const char* text;
    bool replaced;
};

class StoredIdentifier : public DeviceIdTest, public ::testing::WithParamInterface<StoredIdCase> {};

TEST_P(StoredIdentifier, TooShortToHoldANodeIsReplaced) {
    engine::Clock::useVirtualTime(1798027200);
    writeRecord(SAVE_UUID, GetParam().text);
    hDataManager store(dir_);
    const std::string shortForm = store.getUuid();
    ASSERT_EQ(shortForm.size(), 12u);
    const auto stored = readRecord(SAVE_UUID);
    if (GetParam().replaced) {
        EXPECT_TRUE(std::regex_match(*stored, kFullForm)) << *stored;
        EXPECT_EQ(shortForm, stored->substr(24));
    } else {
        EXPECT_EQ(*stored, GetParam().text);
        EXPECT_EQ(shortForm, stored->substr(stored->size() - 12));
    }
}

// The limit is 12 characters: 11 are replaced, while exactly 12 are kept as they are even though
// they lack the full form.
INSTANTIATE_TEST_SUITE_P(Records, StoredIdentifier,
                         ::testing::Values(StoredIdCase{"0", true}, StoredIdCase{"1234", true},
                                           StoredIdCase{"12345", true}, StoredIdCase{"12345678901", true},
                                           StoredIdCase{"ABCDEF012345", false},
                                           StoredIdCase{"01234567-89AB-1CDE-8F01-23456789ABCD", false}));

}  // namespace

/*
 * Tests how a player gains hints: the daily gift, purchased packs, the one-time free offer, host
 * rewards, and the ad timer beside them. HintRules cases call the pure rules with plain numbers,
 * while HintEconomyTest cases run them on a store in a temporary folder and check both its memory
 * and the record text. SAVE_INFO holds stars, hints and ad time, so a fresh store reads "0,4,0,".
 * Virtual time moves only when a case moves it, and a second loadStore plays the part of a
 * restart.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include <cstdlib>
#include <ctime>

#include "TempStore.h"
#include "data/HintEconomy.h"
#include "engine/Clock.h"

namespace {

// Noon UTC of 23 December 2026; the tests run with TZ=UTC so the local date is fixed.
constexpr std::int64_t kDec23Noon = 1798027200;
constexpr std::int64_t kDay = 24 * 3600;

class HintEconomyTest : public TempDirTest {
protected:
    // The time zone is set again for every test because one case switches it and TearDown leaves
    // it alone. The tzset call makes the changed variable take effect.
    void SetUp() override {
        TempDirTest::SetUp();
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        engine::Clock::useVirtualTime(kDec23Noon);
    }
    void TearDown() override {
        engine::Clock::useRealTime();
        TempDirTest::TearDown();
    }
};

TEST(HintRules, DateStampIsYearMonthDay) {
    std::tm date{};
    // std::tm counts years from 1900 and months from 0, so month 0 gives the 01 in 20260105.
    date.tm_year = 2026 - 1900;
    date.tm_mon = 0;
    date.tm_mday = 5;
    EXPECT_EQ(hint::dateStamp(date), 20260105);
}

TEST(HintRules, DateStampOfAYearTooFarAheadStaysAtTheLimit) {
    std::tm date{};
    date.tm_year = 300000 - 1900;  // what the clock's latest seconds come to
    date.tm_mon = 11;
    date.tm_mday = 31;
    // Year 300000 would give 3000001231, more than 32 bits can hold, so the stamp stops at
    // INT32_MAX. Year 214747 below still fits and is exact.
    EXPECT_EQ(hint::dateStamp(date), INT32_MAX);
    date.tm_year = 214747 - 1900;
    date.tm_mon = 0;
    date.tm_mday = 1;
    EXPECT_EQ(hint::dateStamp(date), 2147470101);
}

TEST(HintRules, GiftIsDueOnlyAfterTheStoredDay) {
    // A stored 0 stands for no gift so far; the comparison is strict, so an equal stamp means
    // today's gift is already taken.
    EXPECT_TRUE(hint::dailyGiftDue(0, 20261223));
    EXPECT_TRUE(hint::dailyGiftDue(20261222, 20261223));
    EXPECT_FALSE(hint::dailyGiftDue(20261223, 20261223));
    EXPECT_FALSE(hint::dailyGiftDue(20270101, 20261223));  // clock set back
    // Only the low 32 bits of the stamp take part.
    EXPECT_TRUE(hint::dailyGiftDue((std::int64_t{1} << 32) + 20261222, 20261223));
}

TEST(HintRules, PacksAndAdInterval) {
    EXPECT_EQ(hint::purchasedHints(0), 5);
    EXPECT_EQ(hint::purchasedHints(1), 70);
    // Only packs 0 and 1 exist; any other index tried here, negative included, gives no hints.
    EXPECT_EQ(hint::purchasedHints(2), 0);
    EXPECT_EQ(hint::purchasedHints(-1), 0);
    EXPECT_FALSE(hint::adDue(179));
    EXPECT_TRUE(hint::adDue(180));
}

TEST_F(HintEconomyTest, VirtualClockDatesTheLocalCalendar) {
    EXPECT_EQ(hint::dateStamp(engine::Clock::localDate()), 20261223);
}

TEST_F(HintEconomyTest, TheGiftFollowsTheLocalDateNotTheUtcOne) {
    // 20:00 UTC on 23 December is already 05:00 on 24 December nine hours east.
    ::setenv("TZ", "KST-9", 1);
    ::tzset();
    // Offsets in TZ count westward, so "KST-9" is nine hours ahead of UTC.
    engine::Clock::useVirtualTime(kDec23Noon + 8 * 3600);
    // The stored stamp equals the UTC date of this instant, so a rule using UTC would refuse the
    // gift.
    writeRecord(SAVE_HINT_TIME, "20261223,0,");
    auto store = loadStore();
    EXPECT_TRUE(hint::grantDailyHint(*store));
    EXPECT_EQ(readRecord(SAVE_HINT_TIME), "20261224,0,");
}

TEST_F(HintEconomyTest, DailyGiftOncePerCalendarDay) {
    auto store = loadStore();
    EXPECT_EQ(store->Load_InfoData().hint, 4);

    // One grant changes two records: it adds a hint to SAVE_INFO and puts today's stamp in
    // SAVE_HINT_TIME.
    EXPECT_TRUE(hint::grantDailyHint(*store));
    EXPECT_EQ(store->Load_InfoData().hint, 5);
    EXPECT_EQ(store->Load_HintTime().dayTime, 20261223);
    EXPECT_EQ(readRecord(SAVE_HINT_TIME), "20261223,0,");
    EXPECT_EQ(readRecord(SAVE_INFO), "0,5,0,");

    engine::Clock::advance(11 * 3600);  // 23:00 the same day
    EXPECT_FALSE(hint::grantDailyHint(*store));
    EXPECT_EQ(store->Load_InfoData().hint, 5);

    engine::Clock::advance(3600);  // midnight: the next day
    EXPECT_TRUE(hint::grantDailyHint(*store));
    EXPECT_EQ(store->Load_InfoData().hint, 6);

    // The stamp survives a restart.
    auto reloaded = loadStore();
    // The stamp has moved on to the 24th, the day of the second gift, so the reloaded store
    // refuses another.
    EXPECT_EQ(reloaded->Load_HintTime().dayTime, 20261224);
    EXPECT_FALSE(hint::grantDailyHint(*reloaded));
}

TEST_F(HintEconomyTest, AStampInTheFutureSuppressesTheGiftUntilItsDayHasPassed) {
    writeRecord(SAVE_HINT_TIME, "20261225,0,");
    auto store = loadStore();
    EXPECT_FALSE(hint::grantDailyHint(*store));
    engine::Clock::useVirtualTime(kDec23Noon + 2 * kDay);  // 25 December
    EXPECT_FALSE(hint::grantDailyHint(*store));
    engine::Clock::useVirtualTime(kDec23Noon + 3 * kDay);  // 26 December
    EXPECT_TRUE(hint::grantDailyHint(*store));
    // 4 + 1: the two refused calls added nothing.
    EXPECT_EQ(store->Load_InfoData().hint, 5);
}

TEST_F(HintEconomyTest, TheCarriedSecondValueIsWrittenBackUnchanged) {
    // The second value needs more than 32 bits, so narrowing it anywhere between reading and
    // writing would change the text.
    writeRecord(SAVE_HINT_TIME, "20261201,987654321012,");
    auto store = loadStore();
    ASSERT_TRUE(hint::grantDailyHint(*store));
    EXPECT_EQ(readRecord(SAVE_HINT_TIME), "20261223,987654321012,");
}

TEST_F(HintEconomyTest, FreeOfferIsShownOnceThenTheShop) {
    auto store = loadStore();
    // Asking which popup to show already uses up the offer, because the call itself writes the
    // mark; a second call gives the shop.
    EXPECT_EQ(hint::outOfHintsPopup(*store), hint::OutOfHintsPopup::FreeOffer);
    EXPECT_EQ(readRecord(SAVE_HINT_ZERO), "1,");  // marked before the player answers
    hint::acceptFreeOffer(*store);
    EXPECT_EQ(readRecord(SAVE_INFO), "0,9,0,");
    EXPECT_EQ(hint::outOfHintsPopup(*store), hint::OutOfHintsPopup::Shop);
}

TEST_F(HintEconomyTest, AClosedFreeOfferIsNotOfferedAgainAfterARestart) {
    // The temporary store is destroyed at the end of this statement, so the next one knows only
    // what the files hold.
    EXPECT_EQ(hint::outOfHintsPopup(*loadStore()), hint::OutOfHintsPopup::FreeOffer);
    auto restarted = loadStore();
    EXPECT_EQ(hint::outOfHintsPopup(*restarted), hint::OutOfHintsPopup::Shop);
    EXPECT_EQ(restarted->Load_InfoData().hint, 4);  // closing gave nothing
}

TEST_F(HintEconomyTest, RewardIsHandedOverOnceThroughRecord17) {
    auto store = loadStore();
    EXPECT_FALSE(hint::takeReward(*store).has_value());
    EXPECT_EQ(readRecord(SAVE_REWARD), "0");  // read creates the default

    store->setReward("3");
    EXPECT_EQ(readRecord(SAVE_REWARD), "3");
    EXPECT_EQ(store->getReward(), 3);
    // Taking the reward writes "-1", which the next call reads as no reward.
    EXPECT_EQ(hint::takeReward(*store), 3);
    EXPECT_EQ(readRecord(SAVE_REWARD), "-1");
    EXPECT_FALSE(hint::takeReward(*store).has_value());
}

TEST_F(HintEconomyTest, RewardTextUsesOnlyItsDecimalPrefix) {
    auto store = loadStore();
    // Zero, a negative number, text without leading digits and empty text all count as no reward.
    for (const char* ignored : {"0", "-1", "abc", ""}) {
        store->setReward(ignored);
        EXPECT_FALSE(hint::takeReward(*store).has_value()) << ignored;
    }
    // The loop ended on empty text, so "abc" is set again to show that ignoring a reward does not
    // overwrite it with "-1".
    store->setReward("abc");
    ASSERT_FALSE(hint::takeReward(*store).has_value());
    EXPECT_EQ(readRecord(SAVE_REWARD), "abc");  // an ignored reward stays in place

    store->setReward("12 hints");
    EXPECT_EQ(hint::takeReward(*store), 12);
}

TEST_F(HintEconomyTest, RewardWaitsAcrossARestart) {
    loadStore()->setReward("7");
    auto restarted = loadStore();
    EXPECT_EQ(hint::takeReward(*restarted), 7);
}

TEST_F(HintEconomyTest, AdTimeIsStoredUntilThreeMinutesThenReset) {
    auto store = loadStore();
    for (int i = 0; i < 179; ++i) store->SumAdmobTime();
    EXPECT_EQ(readRecord(SAVE_INFO), "0,4,0,");  // counting is in memory only
    // Below 180 the call returns false but still writes the count; at 180 it returns true and
    // writes 0.
    EXPECT_FALSE(hint::settleAdTime(*store));
    EXPECT_EQ(readRecord(SAVE_INFO), "0,4,179,");

    store->SumAdmobTime();
    EXPECT_TRUE(hint::settleAdTime(*store));
    EXPECT_EQ(store->Load_InfoData().admobTime, 0);
    EXPECT_EQ(readRecord(SAVE_INFO), "0,4,0,");
}

TEST_F(HintEconomyTest, HintCountChangesAreWrittenAndSaturate) {
    auto store = loadStore();
    store->SaveAddHintCount(-1);
    store->SaveAddHintCount(70);
    EXPECT_EQ(readRecord(SAVE_INFO), "0,73,0,");
    // The first store keeps its own values in memory; only the store loaded next sees this text.
    writeRecord(SAVE_INFO, "0,2147483647,0,");
    auto full = loadStore();
    full->SaveAddHintCount(5);
    // Adding 5 to the largest 32-bit value stays there instead of wrapping to a negative count.
    EXPECT_EQ(full->Load_InfoData().hint, 2147483647);
}

}  // namespace

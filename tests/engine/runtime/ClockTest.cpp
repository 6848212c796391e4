// The virtual clock at the edges of what it holds: it stops there instead of
// wrapping into the past.
#include "engine/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using engine::Clock;

// These tests set a virtual start, step it and read the time of day back; the clock is shared by
// the whole process, so TearDown returns it to real time for the tests that follow.
class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::useRealTime(); }
};

TEST_F(ClockTest, AStartBeyondTheRangeIsHeldAtItsEnds) {
    Clock::useVirtualTime(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Clock::timeOfDay().seconds, Clock::kMaxEpochSeconds);
    // One second too many, to check the limit itself and not just the largest integer.
    Clock::useVirtualTime(Clock::kMaxEpochSeconds + 1);
    EXPECT_EQ(Clock::timeOfDay().seconds, Clock::kMaxEpochSeconds);
    Clock::useVirtualTime(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Clock::timeOfDay().seconds, -Clock::kMaxEpochSeconds);
}

TEST_F(ClockTest, TimeStopsAtTheLastSecondItHolds) {
    Clock::useVirtualTime(Clock::kMaxEpochSeconds - 1);
    Clock::advance(0.5);
    EXPECT_EQ(Clock::timeOfDay().seconds, Clock::kMaxEpochSeconds - 1);
    EXPECT_EQ(Clock::timeOfDay().microseconds, 500000);
    // The steps grow from one frame to infinity. A wrapped counter would turn negative, so the
    // sign is checked after each step.
    for (const double step : {1.0 / 60.0, 10.0, 1e300, std::numeric_limits<double>::infinity()}) {
        Clock::advance(step);
        EXPECT_GT(Clock::timeOfDay().seconds, 0) << "after a step of " << step;
    }
    EXPECT_EQ(Clock::timeOfDay().seconds, Clock::kMaxEpochSeconds);
}

TEST_F(ClockTest, StepsThatAreNoTimeChangeNothing) {
    Clock::useVirtualTime(1700000000);
    // NaN compares false with everything, so a check for steps of zero or less does not catch it.
    for (const double step : {0.0, -1.0, std::nan(""), -std::numeric_limits<double>::infinity()}) Clock::advance(step);
    EXPECT_EQ(Clock::timeOfDay().seconds, 1700000000);
    EXPECT_EQ(Clock::timeOfDay().microseconds, 0);
}

}  // namespace

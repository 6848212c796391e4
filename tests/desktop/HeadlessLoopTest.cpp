// The headless platform loop on the engine's real clock and director: each
// frame is exactly 1/60 s of virtual time, also while the frame loop is
// stopped, and the calendar date follows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "PlatformLoop.h"
#include "engine/Clock.h"
#include "engine/Director.h"

namespace {

std::int64_t micros(const engine::TimeOfDay& t) { return t.seconds * 1'000'000 + t.microseconds; }

}  // namespace

class HeadlessLoopTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::Clock::useVirtualTime(kStart);
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::Clock::useRealTime();
    }

    // 2026-12-23 23:59:59 UTC.
    static constexpr std::int64_t kStart = 1'798'070'399;
    std::unique_ptr<desktop::PlatformLoop> loop_ = desktop::makeHeadlessLoop();
};

TEST_F(HeadlessLoopTest, EveryFrameIsExactlyOneSixtiethOfASecond) {
    std::string error;
    ASSERT_TRUE(loop_->open(error)) << error;
    EXPECT_EQ(micros(engine::Clock::timeOfDay()), kStart * 1'000'000);
    // An hour of frames: frame n ends at n / 60 s, to the microsecond, no drift.
    for (std::int64_t n = 1; n <= 60 * 3600; ++n) {
        ASSERT_TRUE(loop_->frame());
        ASSERT_EQ(micros(engine::Clock::timeOfDay()), kStart * 1'000'000 + n * 1'000'000 / 60) << n;
    }
    EXPECT_EQ(engine::Clock::now(), kStart + 3600);
    EXPECT_EQ(engine::Director::getInstance()->getTotalFrames(), 60u * 3600u);
}

TEST_F(HeadlessLoopTest, TheCalendarDateFollowsTheFrames) {
    const char* oldZone = std::getenv("TZ");
    const std::string saved = oldZone ? oldZone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(engine::Clock::localDate().tm_mday, 23);
    for (int n = 0; n < 59; ++n) loop_->frame();
    EXPECT_EQ(engine::Clock::localDate().tm_mday, 23);
    loop_->frame();  // the 60th frame crosses midnight
    const std::tm date = engine::Clock::localDate();
    EXPECT_EQ(date.tm_mday, 24);
    EXPECT_EQ(date.tm_hour, 0);
    EXPECT_EQ(date.tm_min, 0);
    if (oldZone) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(HeadlessLoopTest, TimeRunsOnWhileTheFrameLoopIsStopped) {
    engine::Director* director = engine::Director::getInstance();
    director->stopAnimation();  // the app went to the background
    for (int n = 0; n < 120; ++n) ASSERT_TRUE(loop_->frame());
    EXPECT_EQ(director->getTotalFrames(), 0u);
    EXPECT_EQ(engine::Clock::now(), kStart + 2);
    director->startAnimation();
    loop_->frame();
    EXPECT_EQ(director->getTotalFrames(), 1u);
}

TEST_F(HeadlessLoopTest, AFrameAfterTheGameEndedStopsTheRun) {
    ASSERT_TRUE(loop_->frame());
    engine::Director::getInstance()->end();
    EXPECT_FALSE(loop_->frame());
}

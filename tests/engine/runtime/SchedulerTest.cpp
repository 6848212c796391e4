// Per-frame updates and timers, through nodes of a running scene and the director's loop.
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RuntimeFixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;

// Drives per-frame updates and timers through whole frames and checks when each call-back runs and
// what time it is given. Nodes are put in the running scene, call-backs are scheduled on them
// directly or through the scheduler, and runFrames then moves time on by a fixed step. Call-backs
// record into locals captured by reference, so those locals must outlive every frame that is run.
// Later tests change the schedule from inside a call-back, where removal must act at once but
// additions must wait for the next frame.
class SchedulerTest : public RuntimeFixture {};

// Records the dt of every update, so the size of deltas is also the number of frames in which the
// node was updated.
class UpdatingNode : public Node {
public:
    // The result is autoreleased: it needs a parent or a RefPtr before frames run, or nothing
    // keeps it alive.
    static UpdatingNode* create() { return createAutoreleased<UpdatingNode>(); }
    void update(float dt) override { deltas.push_back(dt); }
    std::vector<float> deltas;
};

TEST_F(SchedulerTest, PerFrameUpdateGetsEachFramesDt) {
    auto* node = UpdatingNode::create();
    scene()->addChild(node);
    node->scheduleUpdate();
    runFrames(1, 0.016f);
    runFrames(1, 0.05f);
    EXPECT_THAT(node->deltas, ElementsAre(FloatEq(0.016f), FloatEq(0.05f)));
    node->unscheduleUpdate();
    runFrames(3);
    EXPECT_EQ(node->deltas.size(), 2u);
}

// Lower priorities run first and ties keep scheduling order: c at -1, b and d at 0, a at 5 give
// "cbda". Scheduling b again at 10 leaves one entry for it, now last, hence "cdaB".
TEST_F(SchedulerTest, UpdatesRunByPriorityThenInOrderOfScheduling) {
    std::string order;
    Node* a = addNode();
    Node* b = addNode();
    Node* c = addNode();
    Node* d = addNode();
    scheduler()->scheduleUpdate(
        a, [&](float) { order += "a"; }, 5);
    scheduler()->scheduleUpdate(
        b, [&](float) { order += "b"; }, 0);
    scheduler()->scheduleUpdate(
        c, [&](float) { order += "c"; }, -1);
    scheduler()->scheduleUpdate(
        d, [&](float) { order += "d"; }, 0);
    runFrames(1);
    EXPECT_EQ(order, "cbda");
    order.clear();
    scheduler()->scheduleUpdate(
        b, [&](float) { order += "B"; }, 10);  // replaces and moves
    runFrames(1);
    EXPECT_EQ(order, "cdaB");
}

struct TimerCase {
    std::string name;
    float interval;
    // Counts the firings after the first, so 2 means three calls and 0 means one.
    unsigned repeat;
    float delay;
    float dt;
    int frames;
    std::vector<int> fireFrames;      // 1-based frame numbers
    std::vector<float> elapsedGiven;  // what the call-back received, per firing
};

void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

class TimerTest : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTest, FiresAtTheRightFramesWithTheTimeSinceItsLastCall) {
    const TimerCase& c = GetParam();
    Node* node = addNode();
    std::vector<int> fired;
    std::vector<float> given;
    // The call-back reads this variable by reference while the loop below advances it, which is
    // how each firing learns its frame number.
    int frame = 0;
    node->schedule(
        [&](float elapsed) {
            fired.push_back(frame);
            given.push_back(elapsed);
        },
        c.interval, c.repeat, c.delay, "timer");
    for (frame = 1; frame <= c.frames; ++frame) runFrames(1, c.dt);
    EXPECT_EQ(fired, c.fireFrames);
    // Stops the test on a length mismatch, since the loop below indexes both vectors together.
    ASSERT_EQ(given.size(), c.elapsedGiven.size());
    for (std::size_t i = 0; i < given.size(); ++i) EXPECT_NEAR(given[i], c.elapsedGiven[i], 1e-4f) << "firing " << i;
    const bool finite = c.repeat != Scheduler::kRepeatForever;
    // A finite timer that has made its first call and all its repeats must have removed itself,
    // freeing its key.
    if (finite && fired.size() == c.repeat + 1) {
        EXPECT_FALSE(node->isScheduled("timer"));
    }
}

constexpr unsigned kForever = Scheduler::kRepeatForever;

// Leftover time carries over when an interval is set: frames of 3.5 s with a 1 s interval fire
// three times and keep 0.5 s, then 4.0 s gives four more. A delay is used up first, so 2.6 s less
// 0.5 s leaves 2.1 s, enough for two intervals. With interval 0 there is one call per frame and it
// gets all the time passed: a 0.05 s delay at 0.02 s per frame ends in frame 3 with 0.06 s.
INSTANTIATE_TEST_SUITE_P(
    Timers, TimerTest,
    ::testing::Values(TimerCase{"EverySecondForEver", 1.0f, kForever, 0.0f, kFrame, 185, {60, 120, 180}, {1, 1, 1}},
                      TimerCase{"HalfSecondThreeTimes", 0.5f, 2, 0.0f, kFrame, 200, {30, 60, 90}, {0.5f, 0.5f, 0.5f}},
                      TimerCase{"DelayThenInterval", 1.0f, 2, 0.5f, kFrame, 200, {30, 90, 150}, {0.5f, 1, 1}},
                      TimerCase{"OnceAfterDelay", 0.0f, 0, 2.0f, kFrame, 200, {120}, {2.0f}},
                      TimerCase{"EveryFrame", 0.0f, kForever, 0.0f, 0.02f, 3, {1, 2, 3}, {0.02f, 0.02f, 0.02f}},
                      TimerCase{"EveryFrameAfterDelay", 0.0f, 2, 0.05f, 0.02f, 6, {3, 4, 5}, {0.06f, 0.02f, 0.02f}},
                      TimerCase{"LongFrameFiresOncePerElapsedInterval",
                                1.0f,
                                kForever,
                                0.0f,
                                3.5f,
                                2,
                                {1, 1, 1, 2, 2, 2, 2},
                                {1, 1, 1, 1, 1, 1, 1}},
                      TimerCase{"LongFrameStopsAtTheRepeatCount", 1.0f, 1, 0.0f, 5.0f, 2, {1, 1}, {1, 1}},
                      TimerCase{
                          "LongFrameCoversDelayAndIntervals", 1.0f, kForever, 0.5f, 2.6f, 1, {1, 1, 1}, {0.5f, 1, 1}}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return info.param.name; });

TEST_F(SchedulerTest, ScheduleOnceFiresOnceAndMayScheduleItsKeyAgain) {
    Node* node = addNode();
    int calls = 0;
    // A named std::function lets the call-back refer to itself and schedule itself again. The
    // first two calls do so and the third does not, so the key must be reusable while its own
    // timer is still firing.
    std::function<void(float)> again = [&](float) {
        if (++calls < 3) node->scheduleOnce(again, 0.1f, "once");
    };
    node->scheduleOnce(again, 0.1f, "once");
    EXPECT_TRUE(node->isScheduled("once"));
    runFrames(60);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(SchedulerTest, CallbackMayUnscheduleItselfAndOthersOfTheSameFrame) {
    Node* node = addNode();
    int selfCalls = 0;
    int otherCalls = 0;
    node->schedule(
        [&](float) {
            // In the second frame "self" runs before "other", having been scheduled first, so
            // "other" keeps its single call from frame one.
            if (++selfCalls == 2) {
                node->unschedule("self");
                node->unschedule("other");
            }
        },
        0.0f, "self");
    node->schedule([&](float) { ++otherCalls; }, 0.0f, "other");
    runFrames(5);
    EXPECT_EQ(selfCalls, 2);
    EXPECT_EQ(otherCalls, 1);
    EXPECT_FALSE(node->isScheduled("self"));
}

// Ten seconds would allow ten firings in this one frame, so the timer has to be checked again
// after each call.
TEST_F(SchedulerTest, UnscheduleInsideCatchUpStopsFurtherFiringsOfThatFrame) {
    Node* node = addNode();
    int calls = 0;
    node->schedule(
        [&](float) {
            if (++calls == 2) node->unschedule("tick");
        },
        1.0f, "tick");
    runFrames(1, 10.0f);
    EXPECT_EQ(calls, 2);
}

TEST_F(SchedulerTest, EntriesAddedDuringAnUpdateFirstRunInTheNextFrame) {
    Node* node = addNode();
    int added = 0;
    node->scheduleOnce([&](float) { node->schedule([&](float) { ++added; }, 0.0f, "added"); }, 0.0f, "adder");
    runFrames(1);
    EXPECT_EQ(added, 0);
    runFrames(1);
    EXPECT_EQ(added, 1);
}

TEST_F(SchedulerTest, NothingRunsWhileTheNodeIsOffStageAndTimeDoesNotAdvance) {
    auto* node = UpdatingNode::create();
    // Holds the node while it has no parent, both before it is first added and after its removal
    // below.
    RefPtr<Node> keep(node);
    int ticks = 0;
    node->scheduleUpdate();
    node->schedule([&](float) { ++ticks; }, 1.0f, "tick");
    runFrames(100);
    EXPECT_TRUE(node->deltas.empty());
    EXPECT_EQ(ticks, 0);

    scene()->addChild(node);
    runFrames(30);
    // Passing false keeps the update and the timer. The 30 frames already counted toward the 1 s
    // interval also stay, so the tick comes 30 frames after the node returns, not 60.
    node->removeFromParentAndCleanup(false);  // kept alive, paused
    runFrames(100);
    EXPECT_EQ(node->deltas.size(), 30u);
    EXPECT_EQ(ticks, 0);

    scene()->addChild(node);
    runFrames(29);
    EXPECT_EQ(ticks, 0);
    runFrames(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(node->deltas.size(), 60u);
}

TEST_F(SchedulerTest, PauseStateIsKeptWhileTheTargetHasNothingScheduled) {
    Node* node = addNode();
    int calls = 0;
    // The pause comes before the node has any entry, so it must be remembered for the target and
    // applied to the timer added next.
    scheduler()->pauseTarget(node);
    scheduler()->schedule(
        node, "k", [&](float) { ++calls; }, 0.0f, Scheduler::kRepeatForever, 0.0f, false);
    runFrames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(scheduler()->isTargetPaused(node));
    scheduler()->resumeTarget(node);
    runFrames(3);
    EXPECT_EQ(calls, 3);
}

TEST_F(SchedulerTest, EntriesGoWithTheirDestroyedNode) {
    auto* node = UpdatingNode::create();
    scene()->addChild(node);
    node->scheduleUpdate();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    // Running frames also lets the autorelease pool drop its reference, so that the removal below
    // really destroys the node.
    runFrames(2);
    node->removeFromParent();  // the scene held the last reference
    runFrames(5);
    EXPECT_EQ(ticks, 2);
    // The node is gone here, so the pointer must not be dereferenced.
    EXPECT_FALSE(scheduler()->isUpdateScheduled(node));
}

TEST_F(SchedulerTest, CallbackMayDestroyItsOwnNodeAndAnotherNodeDueLaterInTheFrame) {
    Node* first = addNode();
    Node* second = addNode();
    Node* survivor = addNode();
    runFrames(1);  // the pool lets go: the scene holds the only references now
    int secondCalls = 0;
    int survivorCalls = 0;
    first->schedule(
        [&](float) {
            // The running timer's own node goes last. Neither its second timer, "afterwards", nor
            // the timer of the other destroyed node may still run in this frame.
            second->removeFromParent();
            first->removeFromParent();
        },
        0.0f, "destroyer");
    first->schedule([&](float) { FAIL() << "destroyed node's timer ran"; }, 0.0f, "afterwards");
    second->scheduleOnce([&](float) { ++secondCalls; }, 0.0f, "victim");
    scheduler()->scheduleUpdate(
        survivor, [&](float) { ++survivorCalls; }, 1);
    survivor->schedule([&](float) { ++survivorCalls; }, 0.0f, "survivor");
    runFrames(3);
    EXPECT_EQ(secondCalls, 0);
    // One update and one timer call in each of three frames make six, so the removals made the
    // survivor miss nothing.
    EXPECT_EQ(survivorCalls, 6);
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
}

// The replacement waits for the next frame and the old call-back never returns: "1" in the first
// frame, then "2" in each of the other two.
TEST_F(SchedulerTest, UpdateMayReplaceItselfWhileRunning) {
    Node* node = addNode();
    std::string log;
    scheduler()->scheduleUpdate(
        node,
        [&](float) {
            log += "1";
            scheduler()->scheduleUpdate(
                node, [&](float) { log += "2"; }, 0);
        },
        0);
    runFrames(3);
    EXPECT_EQ(log, "122");
}

}  // namespace
}  // namespace engine::testing

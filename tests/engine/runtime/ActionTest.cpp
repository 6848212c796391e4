// Actions run by the director's action manager on nodes of a running scene.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RuntimeFixture.h"
#include "engine/Action.h"

namespace engine::testing {
namespace {

// Actions run here on nodes of a live scene, and the node's state is compared after a set number
// of frames. The expectations rest on a default frame of one sixtieth of a second, so 30 frames
// are half of a one-second action; two tests pass a longer step to check leftover time. TweenTest
// and BlinkTest run one body over a table of cases, while single tests cover sequences, repeats,
// cloning and the lifetime of actions. Nodes from addNode belong to the scene, so a raw pointer
// stays usable until the node is removed.
class ActionTest : public RuntimeFixture {};

// Holds functions instead of ready nodes and actions, because googletest builds the table when it
// registers the tests, before a fixture is set up. The body calls them once its own scene exists.
struct TweenCase {
    std::string name;
    std::function<void(Node*)> prepare;      // start values
    std::function<Action*()> make;           // a one-second action
    std::function<float(const Node*)> read;  // the value the action drives
    float halfway;
    float end;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TweenCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const TweenCase& c, std::ostream* os) { *os << c.name; }

class TweenTest : public ActionTest, public ::testing::WithParamInterface<TweenCase> {};

// The frames add up to 30 + 29 + 1 = 60, the full second, and then 10 more. This catches an action
// that ends one frame early as well as one that ends late.
TEST_P(TweenTest, ReachesHalfwayAtHalfTimeAndExactEndAfterItsDuration) {
    const TweenCase& c = GetParam();
    Node* node = addNode();
    c.prepare(node);
    node->runAction(c.make());

    runFrames(30);
    // A tolerance is needed here because the elapsed time is a sum of 30 rounded float steps.
    EXPECT_NEAR(c.read(node), c.halfway, 1e-3f);
    runFrames(29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "not done one frame early";
    runFrames(1);
    // Compared exactly on purpose: the last step has to land on the given end. Start plus full
    // distance, as in 10 + (110.3 - 10), could miss 110.3f by a rounding error.
    EXPECT_EQ(c.read(node), c.end);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    runFrames(10);
    // A finished action must not write to the node any more, so ten further frames leave the value
    // alone.
    EXPECT_EQ(c.read(node), c.end);
}

// Halfway is the start plus half the way to the end. MoveToX gives 10 + (110.3 - 10) / 2 = 60.15,
// and RotateBy gives 30 - 90 / 2 = -15 and ends at 30 - 90 = -60. FadeIn starts from the opacity
// the node has, not from zero: 55 + (255 - 55) / 2 = 155. The last lambda turns the case name into
// the test name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Tweens, TweenTest,
    ::testing::Values(
        TweenCase{"MoveToX", [](Node* n) { n->setPosition(10, 20); },
                  [] { return MoveTo::create(1.0f, Vec2(110.3f, -40.7f)); },
                  [](const Node* n) { return n->getPosition().x; }, 60.15f, 110.3f},
        TweenCase{"MoveToY", [](Node* n) { n->setPosition(10, 20); },
                  [] { return MoveTo::create(1.0f, Vec2(110.3f, -40.7f)); },
                  [](const Node* n) { return n->getPosition().y; }, -10.35f, -40.7f},
        TweenCase{"MoveBy", [](Node* n) { n->setPosition(10, 20); }, [] { return MoveBy::create(1.0f, Vec2(0, 100)); },
                  [](const Node* n) { return n->getPosition().y; }, 70.0f, 120.0f},
        TweenCase{"ScaleToUniformX", [](Node* n) { n->setScale(1.0f); }, [] { return ScaleTo::create(1.0f, 0.3f); },
                  [](const Node* n) { return n->getScaleX(); }, 0.65f, 0.3f},
        TweenCase{"ScaleToUniformY", [](Node* n) { n->setScale(1.0f); }, [] { return ScaleTo::create(1.0f, 0.3f); },
                  [](const Node* n) { return n->getScaleY(); }, 0.65f, 0.3f},
        TweenCase{"ScaleToXY", [](Node* n) { n->setScale(2.0f); }, [] { return ScaleTo::create(1.0f, 1.0f, 3.0f); },
                  [](const Node* n) { return n->getScaleY(); }, 2.5f, 3.0f},
        TweenCase{"FadeOut", [](Node* n) { n->setOpacity(200); }, [] { return FadeOut::create(1.0f); },
                  [](const Node* n) { return float(n->getOpacity()); }, 100.0f, 0.0f},
        TweenCase{"FadeIn", [](Node* n) { n->setOpacity(55); }, [] { return FadeIn::create(1.0f); },
                  [](const Node* n) { return float(n->getOpacity()); }, 155.0f, 255.0f},
        TweenCase{"FadeTo", [](Node* n) { n->setOpacity(200); }, [] { return FadeTo::create(1.0f, 100); },
                  [](const Node* n) { return float(n->getOpacity()); }, 150.0f, 100.0f},
        TweenCase{"RotateBy", [](Node* n) { n->setRotation(30); }, [] { return RotateBy::create(1.0f, -90.0f); },
                  [](const Node* n) { return n->getRotation(); }, -15.0f, -60.0f}),
    [](const ::testing::TestParamInfo<TweenCase>& info) { return info.param.name; });

// With no duration, progress cannot be elapsed time divided by duration. The end value and the
// removal must both come with the first frame.
TEST_F(ActionTest, ZeroDurationTweenJumpsToItsEndOnTheFirstFrame) {
    Node* node = addNode();
    node->runAction(MoveTo::create(0.0f, Vec2(5, 6)));
    runFrames(1);
    EXPECT_EQ(node->getPosition(), Vec2(5, 6));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The callback holds references to the locals, so they have to outlive the action, which is over
// long before the loop ends.
TEST_F(ActionTest, SequenceFiresItsCallFuncOnceInTheFrameItsTurnComes) {
    Node* node = addNode();
    std::vector<int> fireFrames;
    int frame = 0;
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { fireFrames.push_back(frame); }),
                                     DelayTime::create(0.5f)));
    // The counter is set before each frame runs, so the callback records a number that starts at
    // 1. The delay of 0.5 s is 30 frames, hence the single entry 30.
    for (frame = 1; frame <= 120; ++frame) runFrames(1);
    EXPECT_EQ(fireFrames, std::vector<int>{30});
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Actions without duration use up no time, so all three fit into one frame. The five frames that
// follow show that none of them fires again.
TEST_F(ActionTest, SequenceOfCallFuncsRunsEachOnceInOrderInTheFirstFrame) {
    Node* node = addNode();
    std::string log;
    node->runAction(Sequence::create(CallFunc::create([&] { log += "a"; }), CallFunc::create([&] { log += "b"; }),
                                     CallFuncN::create([&](Node* target) { log += target == node ? "N" : "?"; })));
    runFrames(1);
    EXPECT_EQ(log, "abN");
    runFrames(5);
    EXPECT_EQ(log, "abN");
}

// Null entries count neither as actions nor as time: two of the four entries remain, and the
// duration is 0 + 0.5 s.
TEST_F(ActionTest, SequenceFromVectorSkipsNullEntries) {
    Node* node = addNode();
    int calls = 0;
    Sequence* sequence = Sequence::create(std::vector<FiniteTimeAction*>{nullptr, CallFunc::create([&] { ++calls; }),
                                                                         nullptr, MoveBy::create(0.5f, Vec2(10, 0))});
    EXPECT_EQ(sequence->getActionCount(), 2u);
    EXPECT_FLOAT_EQ(sequence->getDuration(), 0.5f);
    node->runAction(sequence);
    runFrames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
}

TEST_F(ActionTest, SequenceCarriesLeftoverTimeIntoTheNextActionFromWhereThePreviousEnded) {
    Node* node = addNode();
    node->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 100))));
    runFrames(2, 0.3f);  // 0.6 s: the first move is over, 0.1 s into the second
    // Exact, because the first move has to be finished at its end before the second one reads its
    // start. The remaining 0.1 s of a 0.5 s move then gives 0.1 / 0.5 * 100 = 20 for y.
    EXPECT_FLOAT_EQ(node->getPosition().x, 100.0f);
    EXPECT_NEAR(node->getPosition().y, 20.0f, 1e-3f);
    // The total is now 1.2 s, and the 0.2 s beyond the end must not push the node further.
    runFrames(2, 0.3f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
}

// A round takes 15 frames, so 60 frames make 4 rounds. The single frame of one second holds
// another 4 rounds and must run them all, from 8 to 12.
TEST_F(ActionTest, RepeatForeverKeepsGoingAndCatchesUpAfterALongFrame) {
    Node* node = addNode();
    int rounds = 0;
    node->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++rounds; }))));
    runFrames(60);
    EXPECT_EQ(rounds, 4);
    runFrames(60);
    EXPECT_EQ(rounds, 8);
    runFrames(1, 1.0f);
    EXPECT_EQ(rounds, 12);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// An inner action without duration uses up none of the frame's time. Catching up until the time is
// spent would therefore never end, so such a round runs once per frame.
TEST_F(ActionTest, RepeatForeverOfAnInstantSequenceRunsOncePerFrame) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }))));
    runFrames(5);
    EXPECT_EQ(calls, 5);
}

// Each round takes its start from where the last one ended: 0 to 10, 10 to 20, 20 to 30. With the
// first start kept, the node would be back at 10 after every round.
TEST_F(ActionTest, RepeatForeverRestartsRelativeActionsFromTheirNewStart) {
    Node* node = addNode();
    node->runAction(RepeatForever::create(MoveBy::create(0.5f, Vec2(10, 0))));
    runFrames(90);  // three rounds
    EXPECT_NEAR(node->getPosition().x, 30.0f, 1e-3f);
}

struct BlinkCase {
    bool startsVisible;
    int frames;
    bool visible;
};

// These cases have no name function, so googletest numbers them and this text tells which phase
// failed.
void PrintTo(const BlinkCase& c, std::ostream* os) {
    *os << (c.startsVisible ? "visible" : "hidden") << " after " << c.frames << " frames";
}

class BlinkTest : public ActionTest, public ::testing::WithParamInterface<BlinkCase> {};

// Blink(1 s, 2 times): hidden in the first half of each 0.5 s period.
TEST_P(BlinkTest, TogglesAndRestoresTheOriginalVisibility) {
    const BlinkCase& c = GetParam();
    Node* node = addNode();
    node->setVisible(c.startsVisible);
    node->runAction(Blink::create(1.0f, 2));
    runFrames(c.frames);
    EXPECT_EQ(node->isVisible(), c.visible);
}

// A period is 30 frames. Frame 10 lies in the hidden half and 20 in the shown half; 40 and 50 are
// the same two points of the second period. Frames 60 and 90 check the state after the end. A node
// that starts hidden is still shown at frame 20, but goes back to hidden at 60.
INSTANTIATE_TEST_SUITE_P(Phases, BlinkTest,
                         ::testing::Values(BlinkCase{true, 10, false}, BlinkCase{true, 20, true},
                                           BlinkCase{true, 40, false}, BlinkCase{true, 50, true},
                                           BlinkCase{true, 60, true}, BlinkCase{true, 90, true},
                                           BlinkCase{false, 20, true}, BlinkCase{false, 60, false}));

// One blink per second hides the node for the first 30 frames of a round. The checks fall on
// frames 15 (hidden), 45 (shown) and 75, which is frame 15 of round two.
TEST_F(ActionTest, BlinkForEverRestoresVisibilityBetweenRounds) {
    Node* node = addNode();
    node->runAction(RepeatForever::create(Blink::create(1.0f, 1)));
    runFrames(15);
    EXPECT_FALSE(node->isVisible());
    runFrames(30);
    EXPECT_TRUE(node->isVisible());
    runFrames(30);  // 0.25 s into the second round
    EXPECT_FALSE(node->isVisible());
}

// One action is stopped through its pointer and the other through its tag, both halfway. They
// leave the count at once, without a frame in between, and the node keeps the values it had.
TEST_F(ActionTest, StoppedActionsNoLongerChangeTheNode) {
    Node* node = addNode();
    Action* move = node->runAction(MoveTo::create(1.0f, Vec2(100, 0)));
    Action* fade = FadeOut::create(1.0f);
    fade->setTag(7);
    node->runAction(fade);
    EXPECT_EQ(node->getActionByTag(7), fade);
    runFrames(30);
    node->stopAction(move);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    const Vec2 position = node->getPosition();
    const auto opacity = node->getOpacity();
    runFrames(60);
    EXPECT_EQ(node->getPosition(), position);
    EXPECT_EQ(node->getOpacity(), opacity);
}

// The copy is taken while the original is half done, and must take over neither its target nor its
// elapsed time.
TEST_F(ActionTest, CloneIsAFreshIndependentCopy) {
    Node* first = addNode();
    Node* second = addNode();
    second->setPosition(0, 50);
    int calls = 0;
    Sequence* original = Sequence::create(MoveBy::create(1.0f, Vec2(100, 0)), CallFunc::create([&] { ++calls; }));
    original->setTag(3);
    first->runAction(original);
    runFrames(30);

    Action* copy = original->clone();
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->getTarget(), nullptr);
    EXPECT_FLOAT_EQ(copy->getDuration(), 1.0f);
    second->runAction(copy);
    runFrames(30);
    // The original has now had 60 frames and the copy 30, so one is at its end and the other at
    // half of its 100.
    EXPECT_EQ(first->getPosition(), Vec2(100, 0));
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(second->getPosition().x, 50.0f, 1e-3f);
    EXPECT_EQ(second->getPosition().y, 50.0f);
    runFrames(30);
    EXPECT_EQ(second->getPosition(), Vec2(100, 50));
    // Both callbacks count in the same captured variable: one call from the original, one from the
    // copy.
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionTest, ActionsOfANodeOffStageWaitUntilItEnters) {
    Node* node = Node::create();
    // The node has no parent yet, so this reference keeps it alive while frames run.
    RefPtr<Node> keep(node);
    node->runAction(MoveTo::create(1.0f, Vec2(60, 0)));
    runFrames(30);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    scene()->addChild(node);
    runFrames(30);
    // Only the 30 frames after entering count; had the time off stage counted too, the node would
    // already be at 60.
    EXPECT_NEAR(node->getPosition().x, 30.0f, 1e-3f);
}

// The node goes away after about 6 frames, from inside its own sequence. The rest of that sequence
// must not run, and the bystander must still get all of its 60 frames, which the exact end
// position shows.
TEST_F(ActionTest, CallFuncMayDestroyItsOwnTargetMidSequence) {
    Node* node = addNode();
    int later = 0;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([node] { node->removeFromParent(); }),
                                     CallFunc::create([&] { ++later; }), MoveBy::create(1.0f, Vec2(5, 5))));
    Node* bystander = addNode();
    bystander->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    runFrames(60);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    EXPECT_EQ(bystander->getPosition(), Vec2(60, 0));
}

// The stop comes from two levels down, inside a sequence inside a repeat. It drops the rest of
// that sequence in the same frame, and the separate move as well.
TEST_F(ActionTest, CallFuncNMayStopAllActionsOfItsTarget) {
    Node* node = addNode();
    int later = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFuncN::create([](Node* target) { target->stopAllActions(); }),
                         CallFunc::create([&] { ++later; }))));
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    runFrames(60);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // The move makes one unit per frame and is stopped after about 6 frames, so 10 leaves a little
    // room and is still far from the full 60.
    EXPECT_LT(node->getPosition().x, 10.0f);
}

TEST_F(ActionTest, ActionsAreReleasedWhenTheirNodeIsDestroyed) {
    RefPtr<Action> watch(MoveBy::create(1.0f, Vec2(1, 1)));
    Node* node = addNode();
    node->runAction(watch.get());
    runFrames(1);
    // One reference is held by this test and one for the running action; the frame before has
    // emptied the pool.
    EXPECT_EQ(watch->getReferenceCount(), 2u);
    node->removeFromParent();
    runFrames(1);
    EXPECT_EQ(watch->getReferenceCount(), 1u);
    // The action outlives its node here, so it must not keep a pointer to it.
    EXPECT_EQ(watch->getTarget(), nullptr);
}

TEST_F(ActionTest, AFinishedActionRunAgainStartsAfresh) {
    Node* node = addNode();
    // The reference keeps the action alive after its first run has ended, so that it can be run
    // again.
    RefPtr<Action> move(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), CallFunc::create([] {})));
    node->runAction(move.get());
    runFrames(30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->runAction(move.get());
    runFrames(15);
    // The second run starts at 10, where the first ended, and is half done: 10 + 10 / 2 = 15.
    EXPECT_NEAR(node->getPosition().x, 15.0f, 1e-3f);
    runFrames(15);
    EXPECT_EQ(node->getPosition(), Vec2(20, 0));
}

// An action has one target at a time, so the second call is refused and the first node keeps it.
TEST_F(ActionTest, AnActionAlreadyRunningIsNotStartedTwice) {
    Node* first = addNode();
    Node* second = addNode();
    Action* move = first->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    second->runAction(move);
    EXPECT_EQ(second->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(move->getTarget(), first);
}

}  // namespace
}  // namespace engine::testing

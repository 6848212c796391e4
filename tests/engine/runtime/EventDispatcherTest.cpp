// Touch and key delivery through the director's dispatcher and a running scene.
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RuntimeFixture.h"
#include "engine/Event.h"
#include "engine/EventListener.h"
#include "engine/Layer.h"
#include "engine/Touch.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Listeners in these tests write a line to a shared log, and each test compares that log with the
// calls it expects, in order. Input goes straight into the dispatcher, so most tests need no
// frames; they run one only to empty the autorelease pool, so that removing a node really destroys
// it. Table cases cover delivery order, excluded nodes, touch claims and stopped keys, while
// single tests cover touch ids, the mouse wheel, lifetimes and changes made during a dispatch.
// LoggingLayer feeds the same log through the engine's own layer class.
class EventDispatcherTest : public RuntimeFixture {
public:
    // For the case tables, which build their nodes from outside.
    using RuntimeFixture::addNode;
    using RuntimeFixture::dispatcher;
    // Holds nodes that have no parent in the running scene; without a reference they would go with
    // the autorelease pool.
    std::vector<RefPtr<Node>> keep;

protected:
    // A touch listener that logs "name:phase" and claims/swallows as told.
    EventListenerTouchOneByOne* touchListener(const std::string& name, bool claims = true, bool swallows = true) {
        // The result is held only by the autorelease pool until it is registered, so it should be
        // registered before the next frame runs.
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // Name and claim are captured by value because the handlers run long after this method has
        // returned. The returned flag decides whether the listener hears of the later phases of
        // this touch.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log.push_back(name + ":began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        return listener;
    }

    // A key listener that logs "name:pressed/released:KEY" and stops the event if told.
    EventListenerKeyboard* keyListener(const std::string& name, bool stops = false) {
        // Both handlers log before they stop the event, so the listener that stops it still shows
        // up in the log, and the ones behind it do not.
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyPressed = [this, name, stops](KeyCode key, Event* event) {
            log.push_back(name + ":pressed:" + std::string(keyCodeName(key)));
            if (stops) event->stopPropagation();
        };
        listener->onKeyReleased = [this, name, stops](KeyCode key, Event* event) {
            log.push_back(name + ":released:" + std::string(keyCodeName(key)));
            if (stops) event->stopPropagation();
        };
        return listener;
    }

    // A whole touch with no move. The end reaches only listeners that claimed the beginning, so a
    // listener that declines logs a single line.
    void tap(int id = 0, Vec2 at = {10, 10}) {
        dispatcher()->dispatchTouchBegan(id, at);
        dispatcher()->dispatchTouchEnded(id, at);
    }

    // Hands the log over and leaves it empty, so each check sees only what came since the last
    // one.
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }

    std::vector<std::string> log;
};

// --- delivery order ----------------------------------------------------------------

struct NodeLayout {
    std::string name;
    std::string parent;  // "" for the scene
    int z;
};

// The expected names run from the first listener asked to the last; the test adds the phase to
// each.
struct OrderCase {
    std::string name;
    std::vector<NodeLayout> tree;  // in order of adding; every node gets a listener
    std::vector<std::string> expected;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class SceneGraphOrderTest : public EventDispatcherTest, public ::testing::WithParamInterface<OrderCase> {};

// Every listener declines the touch. One that claimed and swallowed it would end the round, and
// the order behind it would stay unseen.
TEST_P(SceneGraphOrderTest, TopmostDrawnNodeIsAskedFirst) {
    const OrderCase& c = GetParam();
    std::map<std::string, Node*> nodes;
    for (const NodeLayout& layout : c.tree) {
        // A parent has to stand before its children in the table, because at() throws for a name
        // that has not been added yet.
        Node* node = addNode(layout.z, layout.parent.empty() ? nullptr : nodes.at(layout.parent));
        nodes[layout.name] = node;
        dispatcher()->addEventListenerWithSceneGraphPriority(touchListener(layout.name, false), node);
    }
    dispatcher()->dispatchTouchBegan(0, {1, 1});
    std::vector<std::string> expected;
    for (const std::string& name : c.expected) expected.push_back(name + ":began");
    EXPECT_EQ(takeLog(), expected);
}

// The expected order is the drawing order read backwards. In NegativeZChildBeneathItsParent the
// nodes are drawn as under, parent, zero, over. A z value counts among siblings only: board has 2
// but lies in screen, so all of popup comes before it, and backChild with 3 stays beneath middle
// because its parent back is at -2.
INSTANTIATE_TEST_SUITE_P(
    Trees, SceneGraphOrderTest,
    ::testing::Values(
        OrderCase{"EqualZLaterAddedFirst", {{"a", "", 0}, {"b", "", 0}, {"c", "", 0}}, {"c", "b", "a"}},
        OrderCase{"HigherZFirst", {{"high", "", 5}, {"low", "", 1}, {"mid", "", 3}}, {"high", "mid", "low"}},
        OrderCase{"ChildrenAboveTheirParent", {{"layer", "", 0}, {"button", "layer", 0}}, {"button", "layer"}},
        OrderCase{"NegativeZChildBeneathItsParent",
                  {{"parent", "", 0}, {"under", "parent", -1}, {"over", "parent", 1}, {"zero", "parent", 0}},
                  {"over", "zero", "parent", "under"}},
        OrderCase{"WholeSubtreeOfTheUpperLayerFirst",
                  {{"screen", "", 0}, {"board", "screen", 2}, {"popup", "", 10}, {"ok", "popup", 0}},
                  {"ok", "popup", "board", "screen"}},
        OrderCase{"NegativeSiblingsBeneathTheSceneLevel",
                  {{"back", "", -2}, {"front", "", 0}, {"backChild", "back", 3}, {"middle", "", -1}},
                  {"front", "middle", "backChild", "back"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

// Two listeners on one node run in the order they were added, the reverse of siblings with equal
// z, where the later node is asked first.
TEST_F(EventDispatcherTest, ListenersOfOneNodeKeepTheirRegistrationOrder) {
    Node* node = addNode();
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("first", false), node);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("second", false), node);
    dispatcher()->dispatchTouchBegan(0, {});
    EXPECT_THAT(takeLog(), ElementsAre("first:began", "second:began"));
}

// Registered in mixed order to show the sorting: lower numbers first, with the scene graph in the
// place of zero. The two listeners with priority 1 keep the order in which they were added.
TEST_F(EventDispatcherTest, NegativeFixedPrioritiesComeBeforeTheSceneGraphAndPositiveOnesAfter) {
    Node* node = addNode();
    dispatcher()->addEventListenerWithFixedPriority(touchListener("+3", false), 3);
    dispatcher()->addEventListenerWithFixedPriority(touchListener("-1", false), -1);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("node", false), node);
    dispatcher()->addEventListenerWithFixedPriority(touchListener("+1", false), 1);
    dispatcher()->addEventListenerWithFixedPriority(touchListener("-5", false), -5);
    dispatcher()->addEventListenerWithFixedPriority(touchListener("+1b", false), 1);
    dispatcher()->dispatchTouchBegan(0, {});
    EXPECT_THAT(takeLog(), ElementsAre("-5:began", "-1:began", "node:began", "+1:began", "+1b:began", "+3:began"));
}

// Zero stands for the scene graph and is refused as a fixed priority. The listener stays free, so
// it can be registered with 2 right after. The second registration then changes nothing: one
// listener, still at 2.
TEST_F(EventDispatcherTest, FixedPriorityZeroAndDoubleRegistrationAreRefused) {
    auto* listener = touchListener("x");
    dispatcher()->addEventListenerWithFixedPriority(listener, 0);
    EXPECT_FALSE(listener->isRegistered());
    dispatcher()->addEventListenerWithFixedPriority(listener, 2);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, addNode());
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
    EXPECT_EQ(listener->getFixedPriority(), 2);
}

struct ExclusionCase {
    std::string name;
    // Gets the running test as an argument because the table is built before a fixture exists.
    // That is why the fixture makes addNode, dispatcher and keep public.
    std::function<Node*(EventDispatcherTest&)> makeNode;  // the node to attach the listener to
    bool pauseAfterRegistering = false;
};

void PrintTo(const ExclusionCase& c, std::ostream* os) { *os << c.name; }

class ExcludedNodeTest : public EventDispatcherTest, public ::testing::WithParamInterface<ExclusionCase> {};

TEST_P(ExcludedNodeTest, ListenerGetsNothing) {
    Node* node = GetParam().makeNode(*this);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("hidden"), node);
    dispatcher()->addEventListenerWithSceneGraphPriority(keyListener("hidden"), node);
    // Pausing works on listeners the node already has, so it has to follow the two registrations.
    if (GetParam().pauseAfterRegistering) dispatcher()->pauseEventListenersForTarget(node);
    tap();
    dispatcher()->dispatchKey(KeyCode::BACK, false);
    EXPECT_THAT(takeLog(), IsEmpty());
}

// Each row gives another reason for silence. The invisible ancestor sits two levels above the
// node, so looking at the direct parent alone would not be enough. In the paused row the node
// itself is a normal, visible one.
INSTANTIATE_TEST_SUITE_P(Nodes, ExcludedNodeTest,
                         ::testing::Values(ExclusionCase{"Invisible",
                                                         [](EventDispatcherTest& t) {
                                                             Node* node = t.addNode();
                                                             node->setVisible(false);
                                                             return node;
                                                         }},
                                           ExclusionCase{"UnderAnInvisibleAncestor",
                                                         [](EventDispatcherTest& t) {
                                                             Node* parent = t.addNode();
                                                             parent->setVisible(false);
                                                             return t.addNode(0, t.addNode(0, parent));
                                                         }},
                                           ExclusionCase{"NotInTheRunningScene",
                                                         [](EventDispatcherTest& t) {
                                                             Node* orphan = Node::create();
                                                             t.keep.push_back(orphan);
                                                             return orphan;
                                                         }},
                                           ExclusionCase{"InAnotherScene",
                                                         [](EventDispatcherTest& t) {
                                                             Scene* other = Scene::create();
                                                             // Keeping the scene is enough, since it holds its
                                                             // child.
                                                             t.keep.push_back(other);
                                                             Node* node = Node::create();
                                                             other->addChild(node);
                                                             return node;
                                                         }},
                                           ExclusionCase{"Paused", [](EventDispatcherTest& t) { return t.addNode(); },
                                                         true}),
                         [](const ::testing::TestParamInfo<ExclusionCase>& info) { return info.param.name; });

// Pausing and resuming cancel each other out, so the first tap arrives complete. The disabled
// listener hears nothing, although its node is visible and running.
TEST_F(EventDispatcherTest, ResumedAndDisabledListeners) {
    Node* node = addNode();
    auto* listener = touchListener("n");
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    dispatcher()->pauseEventListenersForTarget(node);
    dispatcher()->resumeEventListenersForTarget(node);
    tap();
    EXPECT_THAT(takeLog(), ElementsAre("n:began", "n:ended"));
    listener->setEnabled(false);
    tap();
    EXPECT_THAT(takeLog(), IsEmpty());
}

// --- touch claiming ------------------------------------------------------------------

struct ClaimCase {
    std::string name;
    bool topClaims;
    // Matters only together with a claim: in the TopDeclines row it is set, and the touch still
    // reaches the bottom layer.
    bool topSwallows;
    bool bottomClaims;
    std::vector<std::string> expected;
};

void PrintTo(const ClaimCase& c, std::ostream* os) { *os << c.name; }

class ClaimTest : public EventDispatcherTest, public ::testing::WithParamInterface<ClaimCase> {};

// Two full-screen layers on top of each other, as a popup over a screen.
TEST_P(ClaimTest, OnlyClaimersFollowTheirTouch) {
    // Three phases of one touch go through both layers. The locations play no part, because these
    // listeners claim by flag and not by area.
    const ClaimCase& c = GetParam();
    Node* bottom = addNode(0);
    Node* top = addNode(10);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("bottom", c.bottomClaims, true), bottom);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("top", c.topClaims, c.topSwallows), top);
    dispatcher()->dispatchTouchBegan(1, {5, 5});
    dispatcher()->dispatchTouchMoved(1, {6, 6});
    dispatcher()->dispatchTouchEnded(1, {7, 7});
    EXPECT_EQ(takeLog(), c.expected);
    // The touch must be forgotten after its end whether or not somebody claimed it.
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
}

// TopSwallows keeps the touch from the bottom layer entirely. Without swallowing, both layers
// claim, and each later phase visits them in the same order, top first. With NobodyClaims both are
// asked once, and the move and the end go nowhere.
INSTANTIATE_TEST_SUITE_P(
    Layers, ClaimTest,
    ::testing::Values(
        ClaimCase{"TopSwallows", true, true, true, {"top:began", "top:moved", "top:ended"}},
        ClaimCase{"TopClaimsWithoutSwallowing",
                  true,
                  false,
                  true,
                  {"top:began", "bottom:began", "top:moved", "bottom:moved", "top:ended", "bottom:ended"}},
        ClaimCase{"TopDeclines", false, true, true, {"top:began", "bottom:began", "bottom:moved", "bottom:ended"}},
        ClaimCase{"NobodyClaims", false, true, false, {"top:began", "bottom:began"}}),
    [](const ::testing::TestParamInfo<ClaimCase>& info) { return info.param.name; });

// Each entry lists id, start, previous and current x. The start stays at 10, while the previous
// value is the location of the event before: the move to 35 reports 20, and the end at 40 reports
// 35. At the beginning all three are equal.
TEST_F(EventDispatcherTest, TouchKeepsStartPreviousAndCurrentLocation) {
    std::vector<std::string> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    const auto record = [&](Touch* t) {
        seen.push_back(std::to_string(t->getId()) + " " + std::to_string(int(t->getStartLocation().x)) + " " +
                       std::to_string(int(t->getPreviousLocation().x)) + " " + std::to_string(int(t->getLocation().x)));
    };
    listener->onTouchBegan = [&](Touch* t, Event* e) {
        EXPECT_EQ(e->getType(), Event::Type::Touch);
        record(t);
        return true;
    };
    listener->onTouchMoved = [&](Touch* t, Event*) { record(t); };
    listener->onTouchEnded = [&](Touch* t, Event*) { record(t); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, addNode());
    dispatcher()->dispatchTouchBegan(4, {10, 0});
    dispatcher()->dispatchTouchMoved(4, {20, 0});
    dispatcher()->dispatchTouchMoved(4, {35, 0});
    dispatcher()->dispatchTouchEnded(4, {40, 0});
    EXPECT_THAT(seen, ElementsAre("4 10 10 10", "4 10 10 20", "4 10 20 35", "4 10 35 40"));
}

// A claim binds a touch id to its listener, so two touches can run side by side without mixing.
TEST_F(EventDispatcherTest, SimultaneousTouchesGoToTheirOwnClaimers) {
    Node* left = addNode();
    Node* right = addNode();
    auto* leftListener = touchListener("left");
    // Replaces the logging handler with one that takes only the left part, x below 100. The
    // handlers for the move and the end stay as touchListener set them.
    leftListener->onTouchBegan = [this](Touch* t, Event*) {
        if (t->getLocation().x >= 100) return false;
        log.push_back("left:began");
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(leftListener, left);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("right"), right);
    dispatcher()->dispatchTouchBegan(1, {50, 0});  // right is on top and takes everything...
    dispatcher()->dispatchTouchEnded(1, {50, 0});
    // Drops the lines of the first touch, which only showed that right takes everything while
    // visible.
    takeLog();
    right->setVisible(false);  // ...until it hides
    dispatcher()->dispatchTouchBegan(1, {50, 0});
    // Right is visible again, yet touch 1 stays with left, which claimed it while right was
    // hidden. Touch 2 is a new one and goes to right.
    right->setVisible(true);
    dispatcher()->dispatchTouchBegan(2, {150, 0});
    dispatcher()->dispatchTouchMoved(1, {60, 0});
    dispatcher()->dispatchTouchEnded(2, {150, 0});
    dispatcher()->dispatchTouchEnded(1, {60, 0});
    EXPECT_THAT(takeLog(), ElementsAre("left:began", "right:began", "left:moved", "right:ended", "left:ended"));
}

// Visibility is asked when a touch begins, not afterwards. A listener that has seen the beginning
// can rely on the end, for example to let go of a pressed button.
TEST_F(EventDispatcherTest, ClaimerHiddenDuringItsTouchStillGetsItsEnd) {
    Node* node = addNode();
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("n"), node);
    dispatcher()->dispatchTouchBegan(0, {});
    node->setVisible(false);
    dispatcher()->dispatchTouchEnded(0, {});
    EXPECT_THAT(takeLog(), ElementsAre("n:began", "n:ended"));
}

// Id 9 never began, so there is no claimer to tell. The listener would claim any touch, so an
// empty log shows that it was not asked.
TEST_F(EventDispatcherTest, MovesAndEndsOfUnknownTouchesAreIgnored) {
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("n"), addNode());
    dispatcher()->dispatchTouchMoved(9, {});
    dispatcher()->dispatchTouchEnded(9, {});
    dispatcher()->dispatchTouchCancelled(9, {});
    EXPECT_THAT(takeLog(), IsEmpty());
}

// A second beginning for id 0 means that the end of the first got lost. The old claimer gets a
// cancel before the new touch starts, so each beginning in the log is paired with one cancel.
TEST_F(EventDispatcherTest, NewTouchDownOnAHeldIdCancelsTheOldTouchFirst) {
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("n"), addNode());
    dispatcher()->dispatchTouchBegan(0, {});
    dispatcher()->dispatchTouchBegan(0, {});
    dispatcher()->dispatchTouchCancelled(0, {});
    EXPECT_THAT(takeLog(), ElementsAre("n:began", "n:cancelled", "n:began", "n:cancelled"));
}

// One listener claims both touches and gets a cancel for each of them, after which no touch is
// held.
TEST_F(EventDispatcherTest, CancelAllTouchesCancelsEveryHeldTouch) {
    dispatcher()->addEventListenerWithFixedPriority(touchListener("f"), -1);
    dispatcher()->dispatchTouchBegan(0, {});
    dispatcher()->dispatchTouchBegan(1, {});
    dispatcher()->cancelAllTouches();
    EXPECT_THAT(takeLog(), ElementsAre("f:began", "f:began", "f:cancelled", "f:cancelled"));
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
}

// --- keys ----------------------------------------------------------------------------

struct KeyCase {
    std::string name;
    // The two flags say who stops the event; the screen's fixed listener comes last, so it needs
    // none.
    bool popupStops;
    bool screenStops;
    std::vector<std::string> expected;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyPropagationTest : public EventDispatcherTest, public ::testing::WithParamInterface<KeyCase> {};

// A popup's fixed listener, the screen layer's own handler, and the screen's fixed listener.
TEST_P(KeyPropagationTest, EveryListenerInOrderUntilOneStopsTheEvent) {
    // The registration order differs on purpose from the delivery order, which is popup at -1,
    // then the scene graph, then the fixed listener at 1.
    const KeyCase& c = GetParam();
    Node* screen = addNode();
    dispatcher()->addEventListenerWithFixedPriority(keyListener("screenFixed"), 1);
    dispatcher()->addEventListenerWithSceneGraphPriority(keyListener("screen", c.screenStops), screen);
    dispatcher()->addEventListenerWithFixedPriority(keyListener("popup", c.popupStops), -1);
    dispatcher()->dispatchKey(KeyCode::BACK, false);
    EXPECT_EQ(takeLog(), c.expected);
}

// The key goes out as a release, so the lines say released. A stop cuts off what lies behind the
// stopping listener, never that listener itself.
INSTANTIATE_TEST_SUITE_P(
    Stops, KeyPropagationTest,
    ::testing::Values(KeyCase{"NobodyStops",
                              false,
                              false,
                              {"popup:released:BACK", "screen:released:BACK", "screenFixed:released:BACK"}},
                      KeyCase{"ScreenStops", false, true, {"popup:released:BACK", "screen:released:BACK"}},
                      KeyCase{"PopupStops", true, false, {"popup:released:BACK"}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(EventDispatcherTest, KeyPressAndReleaseReachTheirOwnCallbacks) {
    auto* listener = keyListener("k");
    // An empty callback has to be skipped, not called. The release of KEY_5 therefore leaves no
    // line, and the next press still arrives.
    listener->onKeyReleased = nullptr;
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    dispatcher()->dispatchKey(KeyCode::KEY_5, true);
    dispatcher()->dispatchKey(KeyCode::KEY_5, false);
    dispatcher()->dispatchKey(KeyCode::LEFT_ARROW, true);
    EXPECT_THAT(takeLog(), ElementsAre("k:pressed:KEY_5", "k:pressed:LEFT_ARROW"));
}

// The modifiers travel with each event and are not remembered between calls: the third dispatch
// passes none and reports none, although the one before had two.
TEST_F(EventDispatcherTest, KeyEventsCarryTheHeldModifiers) {
    std::vector<KeyModifiers> seen;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](KeyCode, Event* event) { seen.push_back(keyModifiersOf(event)); };
    listener->onKeyReleased = [&](KeyCode, Event* event) { seen.push_back(keyModifiersOf(event)); };
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    dispatcher()->dispatchKey(KeyCode::Z, true, {.control = true});
    dispatcher()->dispatchKey(KeyCode::Z, false, {.control = true, .shift = true});
    dispatcher()->dispatchKey(KeyCode::KEY_5, false);
    // Has to be an ASSERT, because the lines below index into the vector and would read past its
    // end if an event were missing.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (KeyModifiers{.control = true}));
    EXPECT_EQ(seen[1], (KeyModifiers{.control = true, .shift = true}));
    EXPECT_FALSE(seen[2].any());
    // Without an event there is nothing held, so null gives the empty set.
    EXPECT_FALSE(keyModifiersOf(nullptr).any());
}

TEST_F(EventDispatcherTest, KeysGoToFixedListenersWithoutARunningScene) {
    // Takes the running scene away. Fixed priorities do not depend on a place in the scene, so the
    // key must still arrive.
    director()->reset();
    dispatcher()->addEventListenerWithFixedPriority(keyListener("k"), -1);
    dispatcher()->dispatchKey(KeyCode::ESCAPE, false);
    EXPECT_THAT(takeLog(), ElementsAre("k:released:ESCAPE"));
}

// --- mouse wheel ---------------------------------------------------------------------

TEST_F(EventDispatcherTest, WheelTurnsReachMouseListenersTopmostFirstUntilOneStops) {
    Node* screen = addNode(0);
    Node* popup = addNode(10);
    std::vector<std::string> turns;
    // Builds a listener that logs name, turn and place. The log is captured by reference, but name
    // and stops by value, since they end with this call.
    auto mouse = [&turns](const std::string& name, bool stops) {
        auto* listener = EventListenerMouse::create();
        listener->onMouseScroll = [&turns, name, stops](float scrollY, Vec2 at, Event* event) {
            // The casts keep the text short: a turn of -2.0 at (240, 300) reads
            // "popup:-2@240,300".
            turns.push_back(name + ":" + std::to_string(static_cast<int>(scrollY)) + "@" +
                            std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)));
            EXPECT_EQ(event->getType(), Event::Type::Mouse);
            if (stops) event->stopPropagation();
        };
        return listener;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(mouse("screen", false), screen);
    // Kept in a variable so that its handler can be swapped further down while it stays
    // registered.
    auto* popupListener = mouse("popup", false);
    dispatcher()->addEventListenerWithSceneGraphPriority(popupListener, popup);
    // Key and touch listeners hear nothing of the wheel.
    dispatcher()->addEventListenerWithSceneGraphPriority(keyListener("key"), screen);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("touch"), screen);

    dispatcher()->dispatchMouseScroll(-2.0f, {240, 300});
    EXPECT_THAT(turns, ElementsAre("popup:-2@240,300", "screen:-2@240,300"));
    EXPECT_THAT(takeLog(), IsEmpty());

    turns.clear();
    popupListener->onMouseScroll = [&turns](float, Vec2, Event* event) {
        turns.push_back("popup stops");
        event->stopPropagation();
    };
    dispatcher()->dispatchMouseScroll(1.0f, {0, 0});
    EXPECT_THAT(turns, ElementsAre("popup stops"));

    // A hidden screen takes no wheel turns.
    turns.clear();
    // The popup has to go first, since it would take the turn and hide what is checked here: that
    // the invisible screen gets nothing.
    popup->removeFromParent();
    screen->setVisible(false);
    dispatcher()->dispatchMouseScroll(1.0f, {0, 0});
    EXPECT_THAT(turns, IsEmpty());
}

// --- lifetime and changes during dispatch --------------------------------------------

TEST_F(EventDispatcherTest, ListenersDieWithTheirNode) {
    Node* node = addNode();
    // These references let the test look at the listeners after the dispatcher has dropped them.
    RefPtr<EventListener> touch(touchListener("n"));
    RefPtr<EventListener> key(keyListener("n"));
    dispatcher()->addEventListenerWithSceneGraphPriority(touch.get(), node);
    dispatcher()->addEventListenerWithSceneGraphPriority(key.get(), node);
    runFrames(1);  // the pool lets go
    // One reference is the test's own and one the dispatcher's.
    EXPECT_EQ(touch->getReferenceCount(), 2u);
    node->removeFromParent();
    // No frame runs after the removal, so the listeners must go at once and not with the next
    // clean-up.
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
    EXPECT_EQ(touch->getReferenceCount(), 1u);
    EXPECT_EQ(key->getReferenceCount(), 1u);
    EXPECT_FALSE(touch->isRegistered());
    tap();
    dispatcher()->dispatchKey(KeyCode::BACK, true);
    EXPECT_THAT(takeLog(), IsEmpty());
}

// The counterpart to the hidden claimer: a removed node loses its listener, so the rest of the
// touch has nobody to go to.
TEST_F(EventDispatcherTest, ClaimerRemovedDuringItsTouchGetsNoEnd) {
    Node* node = addNode();
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("n"), node);
    // Empties the pool, so the scene holds the last reference to the node and removing it destroys
    // it.
    runFrames(1);
    dispatcher()->dispatchTouchBegan(0, {});
    node->removeFromParent();
    dispatcher()->dispatchTouchEnded(0, {});
    EXPECT_THAT(takeLog(), ElementsAre("n:began"));
}

TEST_F(EventDispatcherTest, ListenerAddedDuringADispatchJoinsAfterIt) {
    Node* node = addNode();
    auto* adder = touchListener("adder", false);
    adder->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("adder:began");
        // True only for the first touch, when the adder is alone, so exactly one listener is
        // added.
        if (dispatcher()->getListenerCount() == 1) {
            dispatcher()->addEventListenerWithFixedPriority(touchListener("new", false), -1);
        }
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(adder, node);
    dispatcher()->dispatchTouchBegan(0, {});
    EXPECT_THAT(takeLog(), ElementsAre("adder:began"));
    // The new listener has priority -1 and belongs before the adder. In the first dispatch it was
    // not asked at all; from the second on it comes first.
    dispatcher()->dispatchTouchBegan(1, {});
    EXPECT_THAT(takeLog(), ElementsAre("new:began", "adder:began"));
}

// The listener is removed before its turn in the same dispatch and must be passed over. The second
// key removes it again, which has to change nothing. Its pointer is still good then, because no
// frame has run to empty the pool.
TEST_F(EventDispatcherTest, ListenerRemovedDuringADispatchGetsNothingMore) {
    auto* later = keyListener("later");
    auto* remover = keyListener("remover");
    remover->onKeyPressed = [this, later](KeyCode, Event*) {
        log.push_back("remover");
        dispatcher()->removeEventListener(later);
    };
    dispatcher()->addEventListenerWithFixedPriority(remover, -2);
    dispatcher()->addEventListenerWithFixedPriority(later, -1);
    dispatcher()->dispatchKey(KeyCode::SPACE, true);
    dispatcher()->dispatchKey(KeyCode::SPACE, true);
    EXPECT_THAT(takeLog(), ElementsAre("remover", "remover"));
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
}

// Both handlers remove their own node while the dispatcher is still calling its listeners. The
// dispatcher must not touch the node afterwards.
TEST_F(EventDispatcherTest, NodeMayDestroyItselfFromItsOwnHandlers) {
    Node* popup = addNode(10);
    Node* screen = addNode();
    // After this frame only the scene holds the nodes, so the removal below destroys the popup in
    // the middle of its handler.
    runFrames(1);
    auto* popupKeys = keyListener("popup");
    popupKeys->onKeyReleased = [this, popup](KeyCode, Event*) {
        log.push_back("popup closes");
        popup->removeFromParent();
    };
    auto* popupTouches = touchListener("popup");
    popupTouches->onTouchBegan = [this, popup](Touch*, Event*) {
        log.push_back("popup taps shut");
        popup->removeFromParent();
        // The claim is returned after the node has gone and still has to count as one that
        // swallows.
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(popupKeys, popup);
    dispatcher()->addEventListenerWithSceneGraphPriority(popupTouches, popup);
    dispatcher()->addEventListenerWithSceneGraphPriority(keyListener("screen"), screen);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("screen"), screen);

    // The popup's swallowing claim still keeps the touch from the screen below.
    dispatcher()->dispatchTouchBegan(0, {});
    dispatcher()->dispatchTouchEnded(0, {});
    EXPECT_THAT(takeLog(), ElementsAre("popup taps shut"));
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    // The popup's key listener went with its node during the touch, so "popup closes" does not
    // appear and the key goes on to the screen.
    dispatcher()->dispatchKey(KeyCode::BACK, false);
    EXPECT_THAT(takeLog(), ElementsAre("screen:released:BACK"));
}

TEST_F(EventDispatcherTest, ListenerMayRemoveItselfAndItsNodeFromAKeyHandler) {
    Node* popup = addNode(10);
    runFrames(1);
    auto* keys = keyListener("popup");
    // The listener removes itself and then still writes to the log through its captured this. The
    // function object must therefore survive until the handler has returned. The dispatch then
    // goes on to the listener with priority 1.
    keys->onKeyReleased = [this, popup, keys](KeyCode, Event*) {
        dispatcher()->removeEventListener(keys);
        popup->removeFromParent();
        log.push_back("closed");
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, popup);
    dispatcher()->addEventListenerWithFixedPriority(keyListener("after"), 1);
    dispatcher()->dispatchKey(KeyCode::BACK, false);
    EXPECT_THAT(takeLog(), ElementsAre("closed", "after:released:BACK"));
}

// --- through the engine's layers -----------------------------------------------------

// A layer that claims touches inside a rectangle of its own space and logs what it gets.
class LoggingLayer : public Layer {
public:
    // Sets the fields after creation, since the layer is built without arguments. The log belongs
    // to the caller and has to outlive the layer.
    static LoggingLayer* create(std::vector<std::string>* log, std::string name, Rect area) {
        auto* layer = createAutoreleased<LoggingLayer>();
        layer->log_ = log;
        layer->name_ = std::move(name);
        layer->area_ = area;
        return layer;
    }
    bool onTouchBegan(Touch* touch, Event*) override {
        // The dispatcher leaves the hit test to the handler. For the popup at (100, 100) a touch
        // at (150, 150) becomes (50, 50), inside its 100 by 100 area, while (50, 50) becomes (-50,
        // -50), outside.
        const bool inside = area_.containsPoint(convertToNodeSpace(touch->getLocation()));
        log_->push_back(name_ + (inside ? ":claims" : ":declines"));
        return inside;
    }
    void onTouchEnded(Touch*, Event*) override { log_->push_back(name_ + ":ended"); }
    void onKeyReleased(KeyCode key, Event* event) override {
        log_->push_back(name_ + ":" + std::string(keyCodeName(key)));
        if (stopsKeys) event->stopPropagation();
    }
    // Public so that a test can switch it on while the layer is running.
    bool stopsKeys = false;

private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
    Rect area_;
};

// Input is switched on before the layers have a parent. The tap and the key in between show that
// this alone delivers nothing.
TEST_F(EventDispatcherTest, LayersSetUpOffStageTakeInputOnceTheyEnter) {
    auto* screen = LoggingLayer::create(&log, "screen", Rect(0, 0, 480, 800));
    auto* popup = LoggingLayer::create(&log, "popup", Rect(0, 0, 100, 100));
    popup->setPosition(100, 100);
    for (Layer* layer : {static_cast<Layer*>(screen), static_cast<Layer*>(popup)}) {
        layer->setTouchEnabled(true);  // swallows by default
        layer->setKeyboardEnabled(true);
    }
    tap();
    dispatcher()->dispatchKey(KeyCode::BACK, false);
    EXPECT_THAT(takeLog(), IsEmpty());

    // No frame has run since the layers were created, so the pool still holds them; from here on
    // the scene does.
    scene()->addChild(screen);
    scene()->addChild(popup, 10);
    tap(0, {150, 150});  // on the popup
    tap(1, {50, 50});    // beside it: the screen below gets it
    // The screen lies below the popup and comes last, so stopping the key there does not take it
    // from the popup.
    screen->stopsKeys = true;
    dispatcher()->dispatchKey(KeyCode::ESCAPE, false);
    EXPECT_THAT(takeLog(), ElementsAre("popup:claims", "popup:ended", "popup:declines", "screen:claims", "screen:ended",
                                       "popup:ESCAPE", "screen:ESCAPE"));

    popup->removeFromParent();
    dispatcher()->dispatchKey(KeyCode::BACK, false);
    // With the popup gone, its listeners are gone too, and the screen is the only one to log the
    // key.
    EXPECT_THAT(takeLog(), ElementsAre("screen:BACK"));
}

// A fixed-priority listener tied to an owner goes with it: when the owner is
// cleaned up (removed from its parent) and when it is destroyed, its handler
// never runs again.
TEST_F(EventDispatcherTest, AFixedPriorityListenerGoesWithItsOwner) {
    // Two rounds with the same listener and two ways to end it: first the clean-up while the owner
    // lives on, then the destruction without a clean-up.
    for (bool destroy : {false, true}) {
        log.clear();
        RefPtr<Node> owner = Node::create();
        scene()->addChild(owner.get());
        // Counts are compared with this value, so listeners that were there before do not matter.
        const std::size_t before = dispatcher()->getListenerCount();
        dispatcher()->addEventListenerWithFixedPriority(keyListener("owned"), 1, owner.get());
        ASSERT_EQ(dispatcher()->getListenerCount(), before + 1);
        dispatcher()->dispatchKey(KeyCode::BACK, false);
        EXPECT_EQ(log, (std::vector<std::string>{"owned:released:BACK"}));

        if (destroy) {
            owner->removeFromParentAndCleanup(false);  // no clean-up: it still listens...
            EXPECT_EQ(dispatcher()->getListenerCount(), before + 1);
            owner = nullptr;  // ...until it is destroyed
            // The pool still holds a reference from Node::create, because no frame has run. Only
            // clearing it destroys the owner.
            AutoreleasePool::getInstance().clear();
        } else {
            owner->removeFromParent();  // cleans up
        }
        EXPECT_EQ(dispatcher()->getListenerCount(), before) << destroy;
        dispatcher()->dispatchKey(KeyCode::BACK, false);
        // Still the single line from before the owner went; the second key added none.
        EXPECT_EQ(log.size(), 1u) << destroy;
    }
}

// The owner only decides how long the listener lives. Pausing the owner, or leaving it off stage,
// silences listeners placed by the scene graph but not this one with its fixed priority.
TEST_F(EventDispatcherTest, AnOwnedFixedPriorityListenerIsNotPausedWithItsOwner) {
    RefPtr<Node> owner = Node::create();  // never on stage
    dispatcher()->addEventListenerWithFixedPriority(keyListener("owned"), -1, owner.get());
    dispatcher()->pauseEventListenersForTarget(owner.get());
    dispatcher()->dispatchKey(KeyCode::BACK, false);
    EXPECT_EQ(log, (std::vector<std::string>{"owned:released:BACK"}));
    owner = nullptr;
}

}  // namespace
}  // namespace engine::testing

// Node geometry, hierarchy, draw order and life cycle.
#include <gmock/gmock.h>

#include "SceneFixture.h"

#include "engine/Action.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine::testing {
namespace {

using NodeTest = SceneFixture;

// Rotation and scaling go through float arithmetic, so the parts are compared within a thousandth
// instead of exactly.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3f);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3f);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3f);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3f);
}

void expectPoint(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// A blank rectangle sprite of the given size.
Sprite* box(float w, float h) {
    // The sprite has no image. The texture rectangle gives it its size, and the default centre
    // anchor makes its position the middle of the box, which the coordinates in later tests rely
    // on.
    Sprite* sprite = Sprite::create();
    sprite->setTextureRect(Rect(0, 0, w, h));
    return sprite;
}

// The expected rectangle is the axis-aligned box in the parent's space, given as x, y, width and
// height. Rotation is in degrees, clockwise when positive.
struct BoxCase {
    const char* name;
    Size size;
    Vec2 anchor;
    Vec2 position;
    Vec2 scale;
    float rotation;
    Rect expected;
};

TEST_F(NodeTest, BoundingBoxIsTheContentRectInTheParentsSpace) {
    // Scale and rotation act around the anchor. The quarter turn swaps 100 x 50 into 50 x 100
    // around the origin, giving -25 and -50. The half-size case is 50 x 25 and hangs from its top
    // right, so it starts at 480 - 50 and 800 - 25. The gauge keeps its x and its height at zero
    // width.
    const BoxCase cases[] = {
        {"centred", {100, 50}, {0.5f, 0.5f}, {200, 300}, {1, 1}, 0, {150, 275, 100, 50}},
        {"bottom-left anchor, scaled", {100, 50}, {0, 0}, {10, 20}, {2, 2}, 0, {10, 20, 200, 100}},
        {"gauge fill at x scale 0", {120, 50}, {0, 0.5f}, {8, 683}, {0, 1}, 0, {8, 658, 0, 50}},
        {"quarter turn", {100, 50}, {0.5f, 0.5f}, {0, 0}, {1, 1}, 90, {-25, -50, 50, 100}},
        {"top-right anchor, half size", {100, 50}, {1, 1}, {480, 800}, {0.5f, 0.5f}, 0, {430, 775, 50, 25}},
        {"uneven scale", {10, 10}, {0.5f, 0.5f}, {100, 100}, {3, 0.5f}, 0, {85, 97.5f, 30, 5}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setContentSize(c.size);
        node->setAnchorPoint(c.anchor);
        node->setPosition(c.position);
        node->setScale(c.scale.x, c.scale.y);
        node->setRotation(c.rotation);
        expectRect(node->getBoundingBox(), c.expected);
    }
}

TEST_F(NodeTest, DefaultAnchorsDifferBetweenNodesAndSprites) {
    EXPECT_EQ(Node::create()->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(Layer::create()->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(Scene::create()->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(Sprite::create()->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(Node::create()->getTag(), -1);
    // A new layer takes the design size by itself, and its default anchor is the bottom-left
    // corner.
    EXPECT_EQ(Layer::create()->getContentSize(), Size(480, 800));
}

TEST_F(NodeTest, HitTestInAScaledLayerUsesTheTouchConvertedToLayerSpace) {
    Layer* layer = Layer::create();
    // The layer stays at the origin, so world coordinates are twice the layer's. The button covers
    // 40..60 in the layer and 80..120 in the world.
    layer->setScale(2.0f);
    scene()->addChild(layer);
    Sprite* button = box(20, 20);
    button->setPosition(50, 50);
    layer->addChild(button);

    struct Probe {
        Vec2 world;
        bool hit;
    };
    // The edges at 80 and 120 count as hits. World x 79 becomes 39.5 and world x 125 becomes 62.5,
    // and both miss the range 40..60.
    const Probe probes[] = {
        {{100, 100}, true}, {{80, 80}, true}, {{120, 120}, true}, {{125, 100}, false}, {{79, 100}, false}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(::testing::Message() << p.world.x << "," << p.world.y);
        // A bounding box is expressed in the parent's space, so the point is converted by the
        // layer and not by the button. Using the button's own space would compare two different
        // coordinate systems.
        EXPECT_EQ(button->getBoundingBox().containsPoint(layer->convertToNodeSpace(p.world)), p.hit);
    }
}

TEST_F(NodeTest, WorldAndNodeSpaceConversionsFollowScaleAndClockwiseRotation) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2.0f);
    parent->setRotation(90);
    scene()->addChild(parent);
    Node* child = Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);

    // (10,0) scaled to (20,0), turned clockwise a quarter to (0,-20), moved by (100,100).
    expectPoint(parent->convertToWorldSpace({10, 0}), {100, 80});
    // The child's origin lies at (10,0) in the parent, so it lands on the same world point as the
    // line before.
    expectPoint(child->convertToWorldSpace({0, 0}), {100, 80});
    expectPoint(parent->convertToNodeSpace({100, 80}), {10, 0});
    // Undoing the steps in reverse: minus (100,100) gives (0,-40), turned back it is (40,0),
    // halved it is (20,0), and the child's own offset of 10 leaves (10,0).
    expectPoint(child->convertToNodeSpace({100, 60}), {10, 0});
    // Converting out and back must return the starting point, also for points far outside the
    // child.
    for (const Vec2 p : {Vec2(3, 4), Vec2(-50, 12.5f), Vec2(480, 800)}) {
        expectPoint(child->convertToNodeSpace(child->convertToWorldSpace(p)), p);
    }
}

TEST_F(NodeTest, AnchorRelativeConversions) {
    Node* node = Node::create();
    node->setContentSize({40, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200, 100);
    scene()->addChild(node);
    // The content's bottom-left corner is at (180,90). The world point is therefore (20,10) inside
    // the node, which is exactly the anchor, so the anchor-relative result is zero.
    expectPoint(node->convertToNodeSpaceAR({200, 100}), {0, 0});
    // The anchor sits at world (200,100), and with no scale or rotation the offset (5,5) is added
    // to it unchanged.
    expectPoint(node->convertToWorldSpaceAR({5, 5}), {205, 105});
}

// One entry per quad in draw order, so nodes that draw nothing do not appear. The returned
// pointers are for comparing and do not keep the nodes alive.
std::vector<const Node*> drawnNodes(const DrawList& list) {
    std::vector<const Node*> nodes;
    for (const TexturedQuad* quad : list.quads()) nodes.push_back(quad->node);
    return nodes;
}

TEST_F(NodeTest, DrawOrderFollowsLocalZOrderWithTiesInOrderOfAdding) {
    Sprite* parent = box(10, 10);
    scene()->addChild(parent);
    Sprite* a = box(1, 1);
    Sprite* b = box(1, 1);
    Sprite* c = box(1, 1);
    Sprite* d = box(1, 1);
    Sprite* e = box(1, 1);
    // The z values are given out of order on purpose, with a and c sharing 5, so that both sorting
    // and the tie rule are exercised.
    parent->addChild(a, 5);
    parent->addChild(b, -1);
    parent->addChild(c, 5);
    parent->addChild(d, 0);
    parent->addChild(e, 2);
    // The child list is already sorted here, before anything has been drawn.
    EXPECT_THAT(parent->getChildren(), ::testing::ElementsAre(b, d, e, a, c));
    // Negative z below the parent, the rest above it.
    EXPECT_THAT(drawnNodes(draw()), ::testing::ElementsAre(b, parent, d, e, a, c));

    // A changed z-order puts the node after its new equals.
    a->setLocalZOrder(2);
    // The picture looks the same but the ties have changed: e and a now share 2, with a behind e,
    // and c alone is left at 5.
    EXPECT_THAT(drawnNodes(draw()), ::testing::ElementsAre(b, parent, d, e, a, c));
    // Setting the same z-order again keeps the place; a real change moves it.
    e->setLocalZOrder(2);
    EXPECT_THAT(drawnNodes(draw()), ::testing::ElementsAre(b, parent, d, e, a, c));
    // Going through 3 turns the return to 2 into a real change, so e is placed behind a, which
    // already has 2. Setting 2 directly had no effect.
    e->setLocalZOrder(3);
    e->setLocalZOrder(2);
    EXPECT_THAT(drawnNodes(draw()), ::testing::ElementsAre(b, parent, d, a, e, c));
}

TEST_F(NodeTest, OpacityAndColourAreNotInheritedByChildren) {
    Sprite* parent = box(10, 10);
    parent->setOpacity(100);
    parent->setColor(Color3B::BLACK);
    Sprite* child = box(5, 5);
    parent->addChild(child);
    scene()->addChild(parent);

    // The parent's quad comes first because the child has z-order 0 and is drawn over it. The
    // child keeps full opacity and white although its parent is black at 100.
    const auto quads = frame().quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0]->alpha, 100.0f / 255.0f);
    EXPECT_EQ(quads[0]->tint, Color3B::BLACK);
    EXPECT_FLOAT_EQ(quads[1]->alpha, 1.0f);
    EXPECT_EQ(quads[1]->tint, Color3B::WHITE);
}

TEST_F(NodeTest, InvisibleNodeHidesItsSubtree) {
    Sprite* parent = box(10, 10);
    parent->addChild(box(5, 5));
    scene()->addChild(parent);
    scene()->addChild(box(3, 3));
    // Three quads are the parent, its child and the separate 3 x 3 box. Only that last one remains
    // once the parent is hidden, even though the child's own visible flag was not touched.
    EXPECT_EQ(frame().quads().size(), 3u);
    parent->setVisible(false);
    EXPECT_EQ(frame().quads().size(), 1u);
}

TEST_F(NodeTest, QuadCornersAreInDesignSpace) {
    Layer* layer = Layer::create();
    layer->setPosition(10, 0);
    scene()->addChild(layer);
    Sprite* sprite = box(40, 40);
    sprite->setPosition(100, 200);
    layer->addChild(sprite);
    auto quads = frame().quads();
    ASSERT_EQ(quads.size(), 1u);
    // The sprite's centre is at (110,200) once the layer's offset is added, and half of 40 goes to
    // each side. Corners run from bottom left to bottom right, top right and top left.
    expectPoint(quads[0]->corners[0], {90, 180});
    expectPoint(quads[0]->corners[1], {130, 180});
    expectPoint(quads[0]->corners[2], {130, 220});
    expectPoint(quads[0]->corners[3], {90, 220});

    // Turned a quarter clockwise, the content's bottom-left lands top left.
    sprite->setRotation(90);
    // The list is fetched again because the earlier one holds the corners from before the turn.
    quads = frame().quads();
    expectPoint(quads[0]->corners[0], {90, 220});
    expectPoint(quads[0]->corners[1], {90, 180});
}

TEST_F(NodeTest, ChildrenByTagAndName) {
    Node* a = Node::create();
    Node* b = Node::create();
    // The third argument picks the lookup key: an integer is stored as the tag, a string as the
    // name.
    scene()->addChild(a, 0, 21);
    scene()->addChild(b, 1, "fill");
    EXPECT_EQ(scene()->getChildByTag(21), a);
    EXPECT_EQ(scene()->getChildByName("fill"), b);
    EXPECT_EQ(scene()->getChildByTag(99), nullptr);
    scene()->removeChildByTag(21);
    EXPECT_EQ(scene()->getChildByTag(21), nullptr);
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
}

TEST_F(NodeTest, AddingANodeThatAlreadyHasAParentIsIgnored) {
    Node* child = Node::create();
    Node* other = Node::create();
    scene()->addChild(child);
    // The second parent does not take the child over. To move a node, it must first be removed
    // from its old parent.
    other->addChild(child);
    EXPECT_EQ(child->getParent(), scene());
    EXPECT_EQ(other->getChildrenCount(), 0u);
    // Adding a node to itself is ignored too, which keeps a cycle out of the tree.
    child->addChild(child);
    EXPECT_EQ(child->getChildrenCount(), 0u);
}

// Both overrides call the base version before counting, so the engine's own enter and exit work
// still happens.
class LifeCycleNode : public Node {
public:
    int enters = 0, exits = 0, updates = 0;
    void onEnter() override {
        Node::onEnter();
        ++enters;
    }
    void onExit() override {
        Node::onExit();
        ++exits;
    }
    void update(float) override { ++updates; }
};

TEST_F(NodeTest, EnterAndExitFollowTheRunningScene) {
    // The reference keeps the node readable after its holder has left the scene.
    RefPtr<LifeCycleNode> node(createAutoreleased<LifeCycleNode>());
    Node* holder = Node::create();
    // Having a parent does not start a node. The holder is outside the scene, so its child is not
    // running either.
    holder->addChild(node.get());
    EXPECT_FALSE(node->isRunning());
    scene()->addChild(holder);
    EXPECT_TRUE(node->isRunning());
    EXPECT_EQ(node->enters, 1);
    // Only the holder is removed directly, so the exit count shows that leaving the scene reaches
    // its descendants.
    holder->removeFromParent();
    EXPECT_FALSE(node->isRunning());
    EXPECT_EQ(node->exits, 1);
}

TEST_F(NodeTest, ActionsAndUpdatesRunOnlyWhileTheNodeIsRunning) {
    RefPtr<LifeCycleNode> node(createAutoreleased<LifeCycleNode>());
    // Update and action are both registered before the node enters the scene. They wait there
    // without using up time, so the action's full second is still ahead after these ten frames.
    node->scheduleUpdate();
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    runFrames(10);
    EXPECT_EQ(node->updates, 0);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));

    scene()->addChild(node.get());
    // The move covers 60 units in one second, so each frame advances it by one unit and 30 frames
    // reach x 30.
    runFrames(30);
    EXPECT_EQ(node->updates, 30);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 0.01f);

    // Removed without cleanup: paused, and resumed on re-entry.
    node->removeFromParentAndCleanup(false);
    runFrames(10);
    EXPECT_EQ(node->updates, 30);
    scene()->addChild(node.get());
    // The move resumes at 30 and needs 30 more frames. The extra one lets the finished action be
    // dropped from the count, and brings the updates to 30 + 31 = 61.
    runFrames(31);  // one frame past the end
    EXPECT_EQ(node->updates, 61);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 0.01f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTest, CleanupRemovesActionsAndSchedules) {
    Node* node = Node::create();
    scene()->addChild(node);
    int calls = 0;
    // An interval of zero fires on every frame, so one frame gives one call.
    node->schedule([&calls](float) { ++calls; }, 0.0f, "tick");
    node->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
    runFrames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(node->isScheduled("tick"));
    // The frame above drained the pool, leaving the scene with the last reference. Without this
    // one, removal would destroy the node before the checks.
    RefPtr<Node> keep(node);
    node->removeFromParent();  // with cleanup
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("tick"));
    // Entering the scene again does not bring back what cleanup removed, so three more frames
    // leave the count at 1.
    scene()->addChild(node);
    runFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(NodeTest, ScheduleOnceFiresOnceAfterItsDelay) {
    Node* node = Node::create();
    scene()->addChild(node);
    int calls = 0;
    node->scheduleOnce([&calls](float) { ++calls; }, 0.5f, "once");
    // At 60 frames a second the delay of 0.5 lasts 30 frames, so 29 is just short of it.
    runFrames(29);
    EXPECT_EQ(calls, 0);
    // A few frames more than needed keep the check independent of rounding and of the exact frame
    // on which the timer fires.
    runFrames(5);
    EXPECT_EQ(calls, 1);
    runFrames(60);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine::testing

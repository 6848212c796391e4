// Ownership: factories, the autorelease pool, the scene graph's references.
#include "SceneFixture.h"

#include "engine/Action.h"
#include "engine/Node.h"

namespace engine::testing {
namespace {

// Counts its destructions so tests can see exactly when it dies.
class TrackedNode : public Node {
public:
    // The caller gets an object that the pool owns, or null. A failed object has not entered the
    // pool yet, so it is deleted directly and its death is counted at once.
    static TrackedNode* create(int* deaths, bool initSucceeds = true) {
        auto* node = new TrackedNode(deaths);
        if (node->initWith(initSucceeds)) {
            node->autorelease();
            return node;
        }
        delete node;
        return nullptr;
    }
    explicit TrackedNode(int* deaths) : deaths_(deaths) {}
    ~TrackedNode() override { ++*deaths_; }
    // The base init runs even when failure is requested, so the failing path destroys a node that
    // was already initialised.
    bool initWith(bool succeed) { return Node::init() && succeed; }

private:
    int* deaths_;
};

class FailingNode : public Node {
public:
    // The counter is static because createAutoreleased is given no pointer to pass on. It outlives
    // a single test, so a test has to reset it before counting.
    static inline int deaths = 0;
    ~FailingNode() override { ++deaths; }
    bool init() override { return false; }
};

using RefTest = SceneFixture;

TEST_F(RefTest, AutoreleasedObjectDiesWhenThePoolDrainsAtTheEndOfAFrame) {
    int deaths = 0;
    TrackedNode* node = TrackedNode::create(&deaths);
    ASSERT_NE(node, nullptr);
    // Autorelease adds no reference. The one from construction now belongs to the pool, which
    // gives it up at the end of the frame.
    EXPECT_EQ(node->getReferenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(node));
    runFrames(1);
    EXPECT_EQ(deaths, 1);
}

TEST_F(RefTest, SceneGraphKeepsAddedNodesAndReleasesThemOnRemoval) {
    int deaths = 0;
    TrackedNode* node = TrackedNode::create(&deaths);
    scene()->addChild(node);
    // One reference is the pool's and one is the scene's. After a frame only the scene's is left,
    // so removal destroys the node immediately and the raw pointer must not be used again.
    EXPECT_EQ(node->getReferenceCount(), 2u);
    runFrames(2);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(node->getReferenceCount(), 1u);
    node->removeFromParent();
    EXPECT_EQ(deaths, 1);
}

TEST_F(RefTest, RemovingAParentReleasesItsWholeSubtree) {
    int deaths = 0;
    TrackedNode* parent = TrackedNode::create(&deaths);
    // Each node is held by its parent once the pool lets go, forming a chain of three under the
    // scene.
    parent->addChild(TrackedNode::create(&deaths));
    parent->getChildren()[0]->addChild(TrackedNode::create(&deaths));
    scene()->addChild(parent);
    // The pool has to drain first. Otherwise its references would keep the nodes alive past
    // removal and the count would not reach 3.
    runFrames(1);
    EXPECT_EQ(deaths, 0);
    scene()->removeAllChildren();
    EXPECT_EQ(deaths, 3);
}

TEST_F(RefTest, FailedInitYieldsNullAndDeletesTheObject) {
    // The pool may already hold objects from the fixture, so its size is compared with this
    // starting value and not with zero.
    const std::size_t pooled = AutoreleasePool::getInstance().size();
    int deaths = 0;
    EXPECT_EQ(TrackedNode::create(&deaths, false), nullptr);
    EXPECT_EQ(deaths, 1);

    FailingNode::deaths = 0;
    EXPECT_EQ(createAutoreleased<FailingNode>(), nullptr);
    EXPECT_EQ(FailingNode::deaths, 1);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), pooled);
}

TEST_F(RefTest, RefPtrHoldsAStrongReferenceAcrossFrames) {
    int deaths = 0;
    // The RefPtr adds its own reference next to the pool's, so the node survives the drain with a
    // count of 1.
    RefPtr<TrackedNode> held(TrackedNode::create(&deaths));
    runFrames(3);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(held->getReferenceCount(), 1u);
    RefPtr<TrackedNode> copy = held;
    EXPECT_EQ(held->getReferenceCount(), 2u);
    // Dropping the copy leaves one reference, and clearing the other one then destroys the node.
    copy.reset();
    held = nullptr;
    EXPECT_EQ(deaths, 1);
}

TEST_F(RefTest, UserObjectIsRetainedUntilTheNodeDies) {
    int ownerDeaths = 0, objectDeaths = 0;
    RefPtr<TrackedNode> owner(TrackedNode::create(&ownerDeaths));
    owner->setUserObject(TrackedNode::create(&objectDeaths));
    // After this drain the owner holds the only reference to the user object, so the two deaths
    // below must come together.
    runFrames(1);
    EXPECT_EQ(objectDeaths, 0);
    owner.reset();
    EXPECT_EQ(ownerDeaths, 1);
    EXPECT_EQ(objectDeaths, 1);
}

TEST_F(RefTest, DestroyedNodeLeavesNoScheduleOrActionBehind) {
    int deaths = 0, calls = 0;
    TrackedNode* node = TrackedNode::create(&deaths);
    scene()->addChild(node);
    node->schedule([&calls](float) { ++calls; }, 0.0f, "tick");
    // Ten seconds is far longer than the frames run here, so the node dies with its action
    // unfinished.
    node->runAction(DelayTime::create(10.0f));
    runFrames(2);
    EXPECT_EQ(calls, 2);
    node->removeFromParent();
    // The frames that follow test for leftovers of a dead node, so the test stops here if the node
    // is still alive.
    ASSERT_EQ(deaths, 1);
    runFrames(3);  // would touch a dead node if anything were left registered
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace engine::testing

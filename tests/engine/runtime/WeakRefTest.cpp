// A weak reference names an object without keeping it and reads null once the
// object is destroyed.
#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/Ref.h"

namespace {

TEST(WeakRefTest, ReadsTheObjectWhileItLivesAndNullAfter) {
    engine::Node* node = new engine::Node();
    const engine::WeakRef<engine::Node> weak(node);
    const engine::WeakRef<engine::Node> second(node);
    EXPECT_EQ(weak.get(), node);
    EXPECT_EQ(node->getReferenceCount(), 1u);  // not kept
    node->release();
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_FALSE(weak);
}

TEST(WeakRefTest, AnEmptyReferenceReadsNull) {
    EXPECT_EQ(engine::WeakRef<engine::Node>().get(), nullptr);
    EXPECT_EQ(engine::WeakRef<engine::Node>(nullptr).get(), nullptr);
}

}  // namespace

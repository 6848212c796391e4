/*
 * Checks the message record and the queue that holds it, both built on the engine's reference
 * counting. A factory hands out a record that sits in the autorelease pool, the queue takes its
 * own reference on push, and clearing the pool leaves the queue and any RefPtr as the remaining
 * owners. The tests clear the pool themselves wherever a count or a lifetime matters.
 */
#include "bridge/MessageQueue.h"
#include "bridge/MessageStack.h"

#include <gtest/gtest.h>

#include "engine/Ref.h"

namespace {

class MessageStackTest : public ::testing::Test {
protected:
    // The pool is a global singleton, so records left in it would carry over into the next test.
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }
};

TEST_F(MessageStackTest, FactoriesFillMissingValuesWithZero) {
    const MessageStack* one = MessageStack::createWithStack(200);
    const MessageStack* two = MessageStack::createWithStack(205, 12);
    const MessageStack* three = MessageStack::createWithStack(206, -3, 8);
    EXPECT_EQ(one->m_iType, 200);
    EXPECT_EQ(one->m_iValue1, 0);
    EXPECT_EQ(one->m_iValue2, 0);
    EXPECT_EQ(two->m_iValue1, 12);
    EXPECT_EQ(two->m_iValue2, 0);
    EXPECT_EQ(three->m_iValue1, -3);
    EXPECT_EQ(three->m_iValue2, 8);
    EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(three));
}

TEST_F(MessageStackTest, DefaultRecordIsZeroAndInitSetsAllThree) {
    engine::RefPtr<MessageStack> record(MessageStack::createWithStack(1, 2, 3));
    MessageStack blank;
    EXPECT_EQ(blank.m_iType, 0);
    EXPECT_EQ(blank.m_iValue1, 0);
    EXPECT_EQ(blank.m_iValue2, 0);
    EXPECT_TRUE(record->initWithMessageStack(207, 4, 5));
    EXPECT_EQ(record->m_iType, 207);
    EXPECT_EQ(record->m_iValue1, 4);
    EXPECT_EQ(record->m_iValue2, 5);
}

TEST_F(MessageStackTest, QueueOwnsItsRecordsUntilRemoved) {
    MessageQueue queue;
    // This extra reference keeps the record alive after popFront, so its count can still be read.
    engine::RefPtr<MessageStack> watched(MessageStack::createWithStack(200));
    queue.pushBack(watched.get());
    queue.pushBack(MessageStack::createWithStack(201));
    // From here on the 201 record is held by the queue alone.
    engine::AutoreleasePool::getInstance().clear();

    EXPECT_EQ(watched->getReferenceCount(), 2u);  // the queue's and ours
    // ASSERT stops the test here on a wrong size, before at(1) is dereferenced.
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue.front(), watched.get());
    EXPECT_EQ(queue.at(1)->m_iType, 201);
    EXPECT_EQ(queue.at(2), nullptr);

    queue.popFront();
    EXPECT_EQ(watched->getReferenceCount(), 1u);
    EXPECT_EQ(queue.front()->m_iType, 201);

    queue.clear();
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.front(), nullptr);
    queue.popFront();  // nothing to remove
    queue.pushBack(nullptr);
    EXPECT_TRUE(queue.empty());
}

TEST_F(MessageStackTest, AFullQueueTakesNoMoreRecordsUntilOneIsRemoved) {
    MessageQueue queue;
    // Pushes ten records past the limit. The second argument is the push index, so the last slot
    // shows which records stayed: kMaxRecords - 1 means the late ones were refused.
    for (std::size_t i = 0; i < MessageQueue::kMaxRecords + 10; ++i) {
        queue.pushBack(MessageStack::createWithStack(203, static_cast<int>(i)));
    }
    engine::AutoreleasePool::getInstance().clear();
    ASSERT_EQ(queue.size(), MessageQueue::kMaxRecords);
    EXPECT_EQ(queue.at(MessageQueue::kMaxRecords - 1)->m_iValue1, static_cast<int>(MessageQueue::kMaxRecords) - 1)
        << "the oldest are kept: they are what the screens look at first";
    // One removal frees exactly one slot, and the next push lands in it as the last record.
    queue.popFront();
    queue.pushBack(MessageStack::createWithStack(209));
    EXPECT_EQ(queue.at(MessageQueue::kMaxRecords - 1)->m_iType, 209);
}

}  // namespace

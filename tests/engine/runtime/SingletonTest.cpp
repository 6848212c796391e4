// The one way a process-wide service is made: once on first use, kept until
// a test reset, then made fresh with every field at its initial value; a
// reference-counted service held by someone else outlives the reset.
#include <gtest/gtest.h>

#include "engine/Ref.h"
#include "engine/Singleton.h"

namespace {

struct Counted : engine::Ref {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    int field = 7;
};

struct Plain {
    int field = 3;
};

int made = 0;
Counted* makeCounted() {
    ++made;
    return new Counted();
}

class SingletonTest : public testing::Test {
protected:
    void SetUp() override { made = 0; }
    void TearDown() override {
        engine::Singleton<Counted>::reset();
        engine::Singleton<Plain>::reset();
    }
};

TEST_F(SingletonTest, MadeOnceOnFirstUse) {
    EXPECT_EQ(engine::Singleton<Counted>::peek(), nullptr);
    Counted* first = engine::Singleton<Counted>::get(makeCounted);
    EXPECT_EQ(engine::Singleton<Counted>::get(makeCounted), first);
    EXPECT_EQ(engine::Singleton<Counted>::peek(), first);
    EXPECT_EQ(made, 1);
    // The holder's one reference, not the creation's on top of it.
    EXPECT_EQ(first->getReferenceCount(), 1u);
}

TEST_F(SingletonTest, ResetMakesTheNextUseAFreshInstance) {
    const int before = Counted::alive;
    engine::Singleton<Counted>::get(makeCounted)->field = 99;
    engine::Singleton<Plain>::get([] { return new Plain(); })->field = 42;
    engine::Singleton<Counted>::reset();
    engine::Singleton<Plain>::reset();
    EXPECT_EQ(Counted::alive, before);  // the old one is gone
    EXPECT_EQ(engine::Singleton<Counted>::get(makeCounted)->field, 7);
    EXPECT_EQ(engine::Singleton<Plain>::get([] { return new Plain(); })->field, 3);
    EXPECT_EQ(made, 2);
}

TEST_F(SingletonTest, AnotherOwnerKeepsTheOldInstanceAliveAcrossAReset) {
    const int before = Counted::alive;
    engine::RefPtr<Counted> owner = engine::Singleton<Counted>::get(makeCounted);
    engine::Singleton<Counted>::reset();
    EXPECT_EQ(Counted::alive, before + 1);
    EXPECT_EQ(owner->field, 7);
    EXPECT_NE(engine::Singleton<Counted>::get(makeCounted), owner.get());
    owner = nullptr;
    EXPECT_EQ(Counted::alive, before + 1);  // only the new one
}

}  // namespace

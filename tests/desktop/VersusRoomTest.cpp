// The runner's versus room against a real joiner's link on 127.0.0.1: what
// the other player sends while no frame takes it (a script awaiting) waits
// in a bounded queue, and a peer that floods past it is cut off.
#include "VersusRoom.h"

#include <gtest/gtest.h>

#include <string>

namespace desktop {
namespace {

TEST(VersusRoomQueues, APeerFloodingWhileNoFrameRunsIsCutOffAtTheBound) {
    std::string error;
    auto owner = VersusRoom::open({room::Role::Owner, {"127.0.0.1", 0}, {"Owner", "kr", 0, 0}, 5}, error);
    ASSERT_TRUE(owner) << error;
    room::RoomHost joinerHost(room::Role::Joiner, {"Flood", "us", 0, 0}, nullptr);
    auto joiner = room::RoomLink::join({"127.0.0.1", owner->port()}, error);
    ASSERT_TRUE(joiner) << error;
    double now = 0.0;
    // The joiner's hello is on its way once its connection is up.
    for (int i = 0; i < 10000 && !joiner->connected(); ++i) joiner->poll(joinerHost, now);
    ASSERT_TRUE(joiner->connected());
    ASSERT_TRUE(owner->awaitJoined(10));
    for (int i = 0; i < 100 && !joinerHost.peerPresent(); ++i) {
        joiner->poll(joinerHost, now);
        owner->awaitMessage('z', 0.001);
    }
    ASSERT_TRUE(joinerHost.peerPresent());

    // Counts sent as fast as the link takes them, never more than it allows
    // at once, while the owner only awaits (no frame delivers them).
    bool cut = false;
    for (int round = 0; round < 200 && !cut; ++round) {
        for (int i = 0; i < 40; ++i) joinerHost.onGameMessage(hostmsg::kMsgVersusCorrectCount, i, 0);
        joiner->poll(joinerHost, now);
        owner->awaitMessage('z', 0.001);
        EXPECT_LE(owner->pendingDeliveries(), VersusRoom::kMaxPendingDeliveries + 2);
        joiner->poll(joinerHost, now);
        cut = !joinerHost.peerPresent();
    }
    EXPECT_TRUE(cut) << owner->pendingDeliveries() << " deliveries waiting";
    EXPECT_FALSE(owner->host().peerPresent());
}

}  // namespace
}  // namespace desktop

/*
 * Drives room hosts entirely in memory, with no socket or clock. Game messages go in through
 * `onGameMessage`, the resulting frames are taken with `takeOutgoing`, cut by a `FrameReader` and
 * given to the other host's `onFrame`, and what the game would receive is read with
 * `takeDeliveries`. Taking deliveries empties the queue, so tests drain the introductions before
 * they check what a later step produced. The last two tests use a single host and hand-made frames
 * instead of the pair.
 */
#include "room/RoomHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace room {
namespace {

using Kind = Delivery::Kind;

// Builds an expected delivery that is compared whole with `==`, so the fields not set here must
// still have their defaults in the host's delivery.
Delivery message(std::vector<std::uint8_t> bytes) {
    Delivery d;
    d.kind = Kind::Message;
    d.bytes = std::move(bytes);
    return d;
}

// The delivery expected ahead of the 'b' message whenever a match starts.
Delivery sentReport() {
    Delivery d;
    d.kind = Kind::SendMsg;
    d.first = code::kMatchReport;
    return d;
}

// Two room hosts joined by a perfect link: frames move when `shuttle` runs.
struct RoomPair : ::testing::Test {
    // The owner's picker reads this through `this` at the moment it is called, not when the host
    // is built.
    int nextStage = 7;
    RoomHost owner{Role::Owner, {"Owner", "kr", 3, 1}, [this] { return nextStage; }};
    // The joiner's picker answers 99, unlike the owner's 7, so a stage chosen by the wrong side
    // would show in the bytes.
    RoomHost joiner{Role::Joiner, {"Joiner", "de", 0, 2}, [] { return 99; }};

    // Returns void because gtest's ASSERT macros need it; a failed one leaves this function but
    // not the calling test. Each outgoing chunk gets a new reader, so a frame split over two
    // chunks would be lost here.
    static void pass(RoomHost& from, RoomHost& to) {
        for (const auto& bytes : from.takeOutgoing()) {
            FrameReader reader;
            reader.feed(bytes);
            while (auto frame = reader.next()) ASSERT_TRUE(to.onFrame(*frame));
        }
    }
    void shuttle() {
        // More than one round is needed because a frame can cause an answer. When the joiner's
        // intro is ready, its frame reaches the owner in the first round and the owner's stage
        // pick travels back in the second.
        for (int i = 0; i < 3; ++i) {
            pass(owner, joiner);
            pass(joiner, owner);
        }
    }
    // Leaves the introduction's deliveries waiting in both hosts; a test about anything later has
    // to drain them first.
    void connect() {
        owner.connected();
        joiner.connected();
        shuttle();
    }
};

TEST_F(RoomPair, EachPlayerLearnsTheOthersNameNationAndRecord) {
    connect();
    const auto toOwner = owner.takeDeliveries();
    ASSERT_EQ(toOwner.size(), 3u);
    EXPECT_EQ(toOwner[0].kind, Kind::OtherName);
    EXPECT_EQ(std::string(toOwner[0].bytes.begin(), toOwner[0].bytes.end()), "Joiner");
    EXPECT_EQ(toOwner[1].kind, Kind::EnemyNation);
    EXPECT_EQ(std::string(toOwner[1].bytes.begin(), toOwner[1].bytes.end()), "de");
    EXPECT_EQ(toOwner[2].kind, Kind::EnemyWinLose);
    EXPECT_EQ(toOwner[2].first, 0);
    EXPECT_EQ(toOwner[2].second, 2);
    EXPECT_TRUE(owner.peerPresent());
    EXPECT_TRUE(joiner.peerPresent());

    // A record stored after a result reaches the other player.
    owner.onGameMessage(hostmsg::kMsgMultiScore, 4, 1);
    shuttle();
    // Drops the introduction and the first record (4, 1), so that the record with 5 wins stands
    // alone below.
    joiner.takeDeliveries();
    owner.onGameMessage(hostmsg::kMsgMultiScore, 5, 1);
    shuttle();
    const auto toJoiner = joiner.takeDeliveries();
    ASSERT_EQ(toJoiner.size(), 1u);
    EXPECT_EQ(toJoiner[0].kind, Kind::EnemyWinLose);
    EXPECT_EQ(toJoiner[0].first, 5);
}

TEST_F(RoomPair, AMatchStartsOnlyWhenBothPlayersAskAndTheOwnerPicksTheStageAfterBothIntros) {
    connect();
    owner.takeDeliveries();
    joiner.takeDeliveries();

    owner.onGameMessage(hostmsg::kMsgVersus, 30, 0);
    shuttle();
    EXPECT_TRUE(owner.takeDeliveries().empty()) << "nobody to play with yet";
    EXPECT_TRUE(joiner.takeDeliveries().empty()) << "the joiner's player has not asked";

    // A different code from the owner's, yet it counts as the same request: one player asking by
    // `kMsgVersus` and the other by `kMsgFriends` are matched.
    joiner.onGameMessage(hostmsg::kMsgFriends, 31, 0);
    shuttle();
    const std::vector<Delivery> start{sentReport(), message({'b'})};
    EXPECT_EQ(owner.takeDeliveries(), start);
    EXPECT_EQ(joiner.takeDeliveries(), start);

    // The owner's own intro is not enough. The stage is picked when the joiner's is ready too, and
    // both games then get the same 'f' message with the owner's 7.
    owner.onGameMessage(hostmsg::kMsgVersusIntroTick, 0, 0);
    shuttle();
    EXPECT_TRUE(owner.takeDeliveries().empty()) << "the joiner's intro is not ready";
    joiner.onGameMessage(hostmsg::kMsgVersusIntroTick, 0, 0);
    shuttle();
    EXPECT_EQ(owner.takeDeliveries(), std::vector<Delivery>{message({'f', 7})});
    EXPECT_EQ(joiner.takeDeliveries(), std::vector<Delivery>{message({'f', 7})});
}

TEST_F(RoomPair, RaceMessagesReachTheOtherPlayerAsTheirByteMessages) {
    connect();
    owner.takeDeliveries();
    struct Case {
        int code, value;
        std::vector<std::uint8_t> expected;
    };
    // Values are clamped to 0..127 before they are sent, so 500 arrives as 127 and -4 as 0. Win
    // and leave carry no value: a leave with 33 arrives as the same single byte as one with 0.
    const std::vector<Case> cases = {
        {hostmsg::kMsgVersusCorrectCount, 12, {'g', 12}},
        {hostmsg::kMsgVersusCorrectCount, 500, {'g', 127}},  // a byte carries at most 127
        {hostmsg::kMsgVersusCorrectCount, -4, {'g', 0}},
        {hostmsg::kMsgVersusWin, 0, {'l'}},
        {hostmsg::kMsgVersusLeave, 0, {'k'}},
        {hostmsg::kMsgVersusLeave, 33, {'k'}},
    };
    for (const Case& c : cases) {
        joiner.onGameMessage(c.code, c.value, 0);
        shuttle();
        EXPECT_EQ(owner.takeDeliveries(), std::vector<Delivery>{message(c.expected)}) << c.code << " " << c.value;
    }
    // These codes produce nothing for the other player. The check runs after a shuttle, so a frame
    // sent by mistake would be noticed.
    for (int ignored : {57, 58, 111, 126, 112, 123}) {
        joiner.onGameMessage(ignored, 0, 0);
        shuttle();
        EXPECT_TRUE(owner.takeDeliveries().empty()) << ignored;
    }
}

// The owner's first retry is withdrawn by its timeout, so the joiner's retry finds no partner and
// nothing starts. The joiner's request still stands, which is why a single new retry from the
// owner is enough to start the match.
TEST_F(RoomPair, ARematchNeedsBothRetriesAndAWaitThatTimedOutAsksNoMore) {
    connect();
    owner.takeDeliveries();
    joiner.takeDeliveries();
    owner.onGameMessage(hostmsg::kMsgVersusRetry, 0, 0);
    shuttle();
    owner.onGameMessage(hostmsg::kMsgVersusWaitTimeout, 0, 0);
    shuttle();
    joiner.onGameMessage(hostmsg::kMsgVersusRetry, 0, 0);
    shuttle();
    EXPECT_TRUE(owner.takeDeliveries().empty());
    EXPECT_TRUE(joiner.takeDeliveries().empty());
    owner.onGameMessage(hostmsg::kMsgVersusRetry, 0, 0);
    shuttle();
    const std::vector<Delivery> start{sentReport(), message({'b'})};
    EXPECT_EQ(owner.takeDeliveries(), start);
    EXPECT_EQ(joiner.takeDeliveries(), start);
}

TEST_F(RoomPair, APlayerWhoVanishesHasDroppedAndLeft) {
    connect();
    owner.takeDeliveries();
    owner.disconnected();
    // The order matters: the drop 'j' comes before the leave 'k', both made by the host itself
    // with no frame from the peer.
    EXPECT_EQ(owner.takeDeliveries(), (std::vector<Delivery>{message({'j'}), message({'k'})}));
    EXPECT_FALSE(owner.peerPresent());
    owner.disconnected();
    EXPECT_TRUE(owner.takeDeliveries().empty()) << "nobody was there the second time";
}

TEST(RoomHost, FramesThatBreakTheProtocolAreRefused) {
    auto frame = [](FrameType type, std::vector<std::uint8_t> body = {}) { return Frame{type, std::move(body)}; };
    RoomHost joiner{Role::Joiner, {}, nullptr};
    // The value 3 would be valid later on, so the refusal can come only from the missing hello. A
    // ping is accepted even before it.
    EXPECT_FALSE(joiner.onFrame(frame(FrameType::Count, {3}))) << "nothing before the hello";
    EXPECT_TRUE(joiner.onFrame(frame(FrameType::Ping)));
    const auto hello = encodeHello({"x", "fr", 0, 0});
    // An encoded frame begins with two length bytes and the type byte; `onFrame` takes the body
    // alone, so the first three are skipped.
    ASSERT_TRUE(joiner.onFrame(frame(FrameType::Hello, {hello.begin() + 3, hello.end()})));
    joiner.takeDeliveries();

    // Beyond the repeated hello, these break value ranges (a stage is 1 to 127, a count at most
    // 127) or body sizes (one byte for stage and count, none for want and ping).
    const std::vector<Frame> bad = {
        frame(FrameType::Hello, {hello.begin() + 3, hello.end()}),  // a second hello
        frame(FrameType::Stage, {0}),
        frame(FrameType::Stage, {128}),
        frame(FrameType::Stage, {}),
        frame(FrameType::Count, {200}),
        frame(FrameType::Count, {1, 2}),
        frame(FrameType::Want, {1}),
        frame(FrameType::Record, {1, 2, 3}),
        frame(FrameType::Ping, {0}),
    };
    // One host gets the whole list in turn, so a refused frame must also leave no delivery behind
    // and not stop the host from taking later frames.
    for (const Frame& f : bad) EXPECT_FALSE(joiner.onFrame(f)) << static_cast<char>(f.type);
    EXPECT_TRUE(joiner.takeDeliveries().empty());
    EXPECT_TRUE(joiner.onFrame(frame(static_cast<FrameType>('Z'), {1, 2}))) << "unknown kinds are a newer peer's";

    RoomHost owner{Role::Owner, {}, [] { return 5; }};
    ASSERT_TRUE(owner.onFrame(frame(FrameType::Hello, {hello.begin() + 3, hello.end()})));
    // 5 is a valid stage and even this owner's own pick, so the refusal is due to the role alone.
    EXPECT_FALSE(owner.onFrame(frame(FrameType::Stage, {5}))) << "only the owner picks the stage";
}

TEST(RoomHost, TheOwnersStagePickIsKeptWithinTheMultiLevels) {
    for (auto [picked, sent] : {std::pair{0, 1}, std::pair{-9, 1}, std::pair{127, 127}, std::pair{400, 127}}) {
        // The init-capture copies the value because before C++20 a lambda cannot capture a
        // structured binding by name.
        RoomHost owner{Role::Owner, {}, [picked = picked] { return picked; }};
        const auto hello = encodeHello({"x", "fr", 0, 0});
        ASSERT_TRUE(owner.onFrame(Frame{FrameType::Hello, {hello.begin() + 3, hello.end()}}));
        owner.takeDeliveries();
        // The owner's intro comes first, so the peer's ready frame is what triggers the pick. A
        // pick of 400 then goes out as 127, and -9 as 1.
        owner.onGameMessage(hostmsg::kMsgVersusIntroTick, 0, 0);
        ASSERT_TRUE(owner.onFrame(Frame{FrameType::Ready, {}}));
        const auto d = owner.takeDeliveries();
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].bytes, (std::vector<std::uint8_t>{'f', static_cast<std::uint8_t>(sent)})) << picked;
    }
}

}  // namespace
}  // namespace room

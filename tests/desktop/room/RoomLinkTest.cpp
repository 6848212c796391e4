// The room's TCP link on 127.0.0.1, with real sockets. Time is passed in, so
// the silence and retry rules are tested without sleeping.
#include "room/RoomLink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace room {
namespace {

using Kind = Delivery::Kind;

bool hasMessage(const std::vector<Delivery>& deliveries, std::uint8_t opcode) {
    for (const auto& d : deliveries) {
        if (d.kind == Kind::Message && !d.bytes.empty() && d.bytes[0] == opcode) return true;
    }
    return false;
}

// A raw client socket, for peers that do not follow the protocol.
struct RawPeer {
    int fd = -1;
    explicit RawPeer(std::uint16_t port) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~RawPeer() {
        if (fd >= 0) ::close(fd);
    }
    void send(const std::vector<std::uint8_t>& bytes) const {
        ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    // True once the other side has closed the connection.
    bool closedByPeer() const {
        std::uint8_t sink[4096];
        for (;;) {
            const ssize_t got = ::recv(fd, sink, sizeof sink, MSG_DONTWAIT);
            if (got == 0) return true;
            if (got < 0) return false;
        }
    }
};

struct LinkFixture : ::testing::Test {
    RoomHost ownerHost{Role::Owner, {"Owner", "kr", 0, 0}, [] { return 3; }};
    RoomHost joinerHost{Role::Joiner, {"Joiner", "jp", 1, 1}, nullptr};
    std::unique_ptr<RoomLink> owner;
    double now = 100.0;
    std::vector<Delivery> toOwner;

    void SetUp() override {
        std::string error;
        owner = RoomLink::listen({"127.0.0.1", 0}, error);
        ASSERT_TRUE(owner) << error;
        ASSERT_NE(owner->port(), 0);
    }
    // Polls the links until `done` holds, at a clock that stands still: on a
    // busy machine the bytes the sockets carry arrive when the kernel gets to
    // them, and no deadline of the link's may run out while they are on the
    // way. The wall-clock bound only ends a wait that is never met.
    template <typename Done>
    bool pollUntil(const std::vector<RoomLink*>& links, Done done) {
        return pollRounds(links, done, false);
    }
    // Likewise with a frame's time passing each round, for what only time
    // brings about: a joiner's next try, a deadline.
    template <typename Done>
    bool stepUntil(const std::vector<RoomLink*>& links, Done done) {
        return pollRounds(links, done, true);
    }

private:
    template <typename Done>
    bool pollRounds(const std::vector<RoomLink*>& links, Done done, bool framesPass) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            for (RoomLink* link : links) link->poll(link == owner.get() ? ownerHost : joinerHost, now);
            for (auto& d : ownerHost.takeDeliveries()) toOwner.push_back(std::move(d));
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= giveUp) return false;
            if (framesPass) now += 1.0 / 600.0;
            // A pause between rounds so the kernel's side gets the processor;
            // nothing is waited for but `done`.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
};

TEST_F(LinkFixture, AJoinerMeetsTheOwnerAndTheirMessagesCrossTheLink) {
    std::string error;
    auto joiner = RoomLink::join({"127.0.0.1", owner->port()}, error);
    ASSERT_TRUE(joiner) << error;
    ASSERT_TRUE(
        pollUntil({owner.get(), joiner.get()}, [&] { return ownerHost.peerPresent() && joinerHost.peerPresent(); }));
    joinerHost.onGameMessage(hostmsg::kMsgVersusCorrectCount, 9, 0);
    ASSERT_TRUE(pollUntil({owner.get(), joiner.get()}, [&] { return hasMessage(toOwner, 'g'); }));

    // A second player is turned away while the first one is in the room.
    RawPeer intruder(owner->port());
    ASSERT_GE(intruder.fd, 0);
    ASSERT_TRUE(pollUntil({owner.get(), joiner.get()}, [&] { return intruder.closedByPeer(); }));
    EXPECT_TRUE(ownerHost.peerPresent());

    // The joiner goes: the owner's player hears the drop and the leave.
    joiner.reset();
    ASSERT_TRUE(pollUntil({owner.get()}, [&] { return hasMessage(toOwner, 'k'); }));
    EXPECT_TRUE(hasMessage(toOwner, 'j'));
    EXPECT_FALSE(ownerHost.peerPresent());

    // The room takes a new joiner afterwards.
    auto again = RoomLink::join({"127.0.0.1", owner->port()}, error);
    ASSERT_TRUE(pollUntil({owner.get(), again.get()}, [&] { return ownerHost.peerPresent(); }));
}

TEST_F(LinkFixture, AJoinerKeepsTryingUntilTheRoomOpens) {
    const std::uint16_t port = owner->port();
    owner.reset();
    std::string error;
    auto joiner = RoomLink::join({"127.0.0.1", port}, error);
    ASSERT_TRUE(joiner);
    // Two seconds of tries (one each half second) find no room.
    const double closedUntil = now + 2.0;
    ASSERT_TRUE(stepUntil({joiner.get()}, [&] { return joiner->connected() || now >= closedUntil; }));
    ASSERT_FALSE(joiner->connected());
    owner = RoomLink::listen({"127.0.0.1", port}, error);
    ASSERT_TRUE(owner) << error;
    // The next try gets in; the hellos then cross with the clock held.
    ASSERT_TRUE(stepUntil({owner.get(), joiner.get()}, [&] { return joiner->connected(); }));
    ASSERT_TRUE(
        pollUntil({owner.get(), joiner.get()}, [&] { return ownerHost.peerPresent() && joinerHost.peerPresent(); }));
}

TEST_F(LinkFixture, MisbehavingPeersAreCutOffAndCountAsGone) {
    const auto hello = encodeHello({"Raw", "us", 0, 0});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> after;  // sent after a valid hello
        bool silent;                      // then says nothing at all
    };
    std::mt19937 random(7);
    std::vector<std::uint8_t> garbage(2000);
    for (auto& b : garbage) b = static_cast<std::uint8_t>(random());
    std::vector<std::uint8_t> flood;
    for (int i = 0; i < 3000; ++i) {
        const auto ping = encodeFrame(FrameType::Ping);
        flood.insert(flood.end(), ping.begin(), ping.end());
    }
    const std::vector<Case> cases = {
        {"random bytes", garbage, false},
        {"an oversized length", {0x7f, 0xff, 'N'}, false},
        {"a second hello", hello, false},
        {"a flood of frames", flood, false},
        {"silence", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        toOwner.clear();
        RawPeer peer(owner->port());
        ASSERT_GE(peer.fd, 0);
        peer.send(hello);
        ASSERT_TRUE(pollUntil({owner.get()}, [&] { return ownerHost.peerPresent(); }));
        if (!c.after.empty()) peer.send(c.after);
        if (c.silent) now += 6.0;
        ASSERT_TRUE(pollUntil({owner.get()}, [&] { return !ownerHost.peerPresent(); }));
        EXPECT_TRUE(hasMessage(toOwner, 'k'));
        EXPECT_TRUE(pollUntil({owner.get()}, [&] { return peer.closedByPeer(); }));
    }
}

// Peers that take the room's one seat without playing their part, each
// connected before a real joiner: one that only pings, one that drips a
// hello a byte a second, one that sends half a frame and stops. Each is cut
// off within its deadline (hello 5 s, frame 3 s), and the joiner gets in.
TEST_F(LinkFixture, PeersThatHoldTheSeatWithoutAHelloAreCutOffAndAJoinerGetsIn) {
    const auto hello = encodeHello({"Slow", "us", 0, 0});
    const auto ping = encodeFrame(FrameType::Ping);
    struct Case {
        const char* what;
        std::vector<std::vector<std::uint8_t>> sends;  // one a second
    };
    const std::vector<Case> cases{
        {"only pings", {ping, ping, ping, ping, ping, ping}},
        {"a byte a second", {{hello[0]}, {hello[1]}, {hello[2]}, {hello[3]}, {hello[4]}, {hello[5]}}},
        {"half a frame", {std::vector<std::uint8_t>(hello.begin(), hello.begin() + hello.size() / 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawPeer squatter(owner->port());
        ASSERT_GE(squatter.fd, 0);
        const double connectedAt = now;
        // The owner takes it: the seat is held.
        ASSERT_TRUE(pollUntil({owner.get()}, [&] { return owner->connected(); }));
        std::string error;
        auto joiner = RoomLink::join({"127.0.0.1", owner->port()}, error);
        ASSERT_TRUE(joiner) << error;
        bool cut = false;
        for (std::size_t second = 0; second < 10 && !cut; ++second) {
            if (second < c.sends.size()) squatter.send(c.sends[second]);
            // A second of frames; the link sees the bytes as they come.
            const double end = now + 1.0;
            stepUntil({owner.get()}, [&] { return !owner->connected() || now >= end; });
            cut = !owner->connected();
        }
        EXPECT_TRUE(cut);
        EXPECT_LE(now - connectedAt, 6.0);
        EXPECT_TRUE(pollUntil({owner.get()}, [&] { return squatter.closedByPeer(); }));
        ASSERT_TRUE(pollUntil({owner.get(), joiner.get()},
                              [&] { return ownerHost.peerPresent() && joinerHost.peerPresent(); }));
        EXPECT_LE(now - connectedAt, 7.0);
        joiner.reset();
        ASSERT_TRUE(pollUntil({owner.get()}, [&] { return !ownerHost.peerPresent(); }));
    }
}

TEST_F(LinkFixture, APeerThatNeverReadsIsCutOffOnceItsBacklogIsFull) {
    LinkLimits small;
    small.maxPendingOutput = 512;
    std::string error;
    owner = RoomLink::listen({"127.0.0.1", 0}, error, small);
    ASSERT_TRUE(owner);
    RawPeer peer(owner->port());
    const int tiny = 1;
    setsockopt(peer.fd, SOL_SOCKET, SO_RCVBUF, &tiny, sizeof tiny);
    peer.send(encodeHello({"Reader", "us", 0, 0}));
    ASSERT_TRUE(pollUntil({owner.get()}, [&] { return ownerHost.peerPresent(); }));
    // Keep the peer talking (so it is not silent) while it reads nothing.
    bool cut = false;
    for (int i = 0; i < 20000 && !cut; ++i) {
        for (int j = 0; j < 100; ++j) ownerHost.onGameMessage(hostmsg::kMsgMultiScore, i, j);
        if (i % 50 == 0) peer.send(encodeFrame(FrameType::Ping));
        owner->poll(ownerHost, now);
        cut = !ownerHost.peerPresent();
    }
    EXPECT_TRUE(cut);
}

TEST(RoomEndpoint, AddressesAndPortsAreParsedStrictly) {
    struct Case {
        const char* text;
        bool zeroOk;
        const char* host;
        int port;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"4000", true, "127.0.0.1", 4000, true},
        {"0", true, "127.0.0.1", 0, true},
        {"0", false, "", 0, false},
        {"192.168.1.9:4000", false, "192.168.1.9", 4000, true},
        {"[::1]:4000", false, "::1", 4000, true},
        {"localhost:1", false, "localhost", 1, true},
        {":4000", false, "", 0, false},
        {"host:", false, "", 0, false},
        {"host:70000", false, "", 0, false},
        {"host:12ab", false, "", 0, false},
        {"", true, "", 0, false},
    };
    for (const Case& c : cases) {
        std::string error;
        const Endpoint e = parseEndpoint(c.text, c.zeroOk, error);
        EXPECT_EQ(error.empty(), c.ok) << c.text << ": " << error;
        if (c.ok) {
            EXPECT_EQ(e.host, c.host) << c.text;
            EXPECT_EQ(e.port, c.port) << c.text;
        }
    }
}

}  // namespace
}  // namespace room

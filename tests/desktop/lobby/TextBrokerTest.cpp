// The page's lobby client (the NATS text protocol, lobby/TextBroker.h) on a
// real nats-server on 127.0.0.1 with the lobby's configuration, beside the
// desktop's client (NatsBroker, Debian's C client) on the same bucket: what
// one writes the other reads, their compare-and-set writes exclude each
// other, their mailboxes reach each other, and the two pair through the
// lobby. Here over TCP (the same protocol the page speaks inside WebSocket
// messages; the page's tests run it over the browser's WebSocket).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "NatsServer.h"
#include "RunnerHarness.h"
#include "TcpTransport.h"
#include "lobby/LobbyWire.h"
#include "lobby/NatsBroker.h"
#include "lobby/Pairing.h"
#include "lobby/TextBroker.h"

namespace {

using lobby_test::NatsServer;

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }
std::string text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

double seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Steps `step` until `done` (10 s at most): the proof every wait here waits for.
bool until(const std::function<bool()>& done, const std::function<void()>& step) {
    const double end = seconds() + 10;
    while (!done()) {
        if (seconds() > end) return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::unique_ptr<lobby::TextBroker> pageBroker(int port) {
    return std::make_unique<lobby::TextBroker>(std::make_unique<lobby_test::TcpTransport>(port),
                                               lobby::natswire::ConnectOptions{"test", "", ""});
}

std::unique_ptr<lobby::NatsBroker> desktopBroker(const NatsServer& server) {
    std::string error;
    auto address = lobby::parseAddress(server.url(), error);
    return lobby::NatsBroker::connect(*address, error);
}

class TextBrokerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lobby::cryptoReady());
        ASSERT_TRUE(server_.ready()) << runner_harness::readFile(server_.log());
        page_ = pageBroker(server_.port());
        desktop_ = desktopBroker(server_);
        ASSERT_TRUE(desktop_);
        ASSERT_TRUE(until([&] { return page_->connected() && desktop_->connected(); }, [&] { page_->pump(); }));
    }

    runner_harness::ScratchDir scratch_{"text-broker"};
    NatsServer server_{scratch_.path("nats"), "lobby"};
    std::unique_ptr<lobby::TextBroker> page_;
    std::unique_ptr<lobby::NatsBroker> desktop_;
};

TEST_F(TextBrokerTest, BothClientsShareTheBucketAndTheirCompareAndSetWritesExcludeEachOther) {
    // The page comes first and makes the bucket; the desktop's client opens it as its own.
    const auto none = page_->read("w.t");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->found);
    const auto first = page_->write("w.t", bytes("one"), 0);
    ASSERT_TRUE(first);
    const auto seen = desktop_->read("w.t");
    ASSERT_TRUE(seen && seen->found);
    EXPECT_EQ(seen->revision, *first);
    EXPECT_EQ(text(seen->value), "one");

    EXPECT_FALSE(page_->write("w.t", bytes("late"), 0)) << "a create over a value";
    const auto second = desktop_->write("w.t", bytes("two"), *first);
    ASSERT_TRUE(second);
    EXPECT_FALSE(page_->write("w.t", bytes("stale"), *first)) << "a write at a revision that is gone";
    const auto now = page_->read("w.t");
    ASSERT_TRUE(now && now->found);
    EXPECT_EQ(now->revision, *second);
    EXPECT_EQ(text(now->value), "two");
    const auto third = page_->write("w.t", bytes("three"), *second);
    ASSERT_TRUE(third);
    EXPECT_EQ(text(desktop_->read("w.t")->value), "three");

    // The first value of a claim key, as both ask for it.
    ASSERT_TRUE(desktop_->write("c.k", bytes("first claim"), 0));
    EXPECT_FALSE(page_->write("c.k", bytes("second claim"), 0));
    for (lobby::Broker* broker : {static_cast<lobby::Broker*>(page_.get()), static_cast<lobby::Broker*>(desktop_.get())}) {
        const auto claim = broker->firstAfter("c.k", 0);
        ASSERT_TRUE(claim && claim->found);
        EXPECT_EQ(text(claim->value), "first claim");
        const auto nobody = broker->firstAfter("c.nobody", 0);
        ASSERT_TRUE(nobody);
        EXPECT_FALSE(nobody->found);
    }
}

TEST_F(TextBrokerTest, MailboxesReachEachOtherAndRefusedSubjectsAreNotSent) {
    auto pageBox = page_->openMailbox("lobby.p.aa");
    auto desktopBox = desktop_->openMailbox("lobby.p.bb");
    ASSERT_TRUE(pageBox && desktopBox);
    page_->flush();
    desktop_->flush();
    ASSERT_TRUE(desktop_->send("lobby.p.aa", bytes("to the page")));
    ASSERT_TRUE(page_->send("lobby.p.bb", bytes("to the desktop")));
    page_->flush();
    std::optional<std::vector<std::uint8_t>> got;
    ASSERT_TRUE(until([&] { return got.has_value(); }, [&] { got = pageBox->next(); }));
    EXPECT_EQ(text(*got), "to the page");
    got.reset();
    ASSERT_TRUE(until([&] { return got.has_value(); }, [&] { got = desktopBox->next(); }));
    EXPECT_EQ(text(*got), "to the desktop");

    EXPECT_FALSE(page_->send("lobby.p.bb x", bytes("no")));
    EXPECT_FALSE(page_->openMailbox("lobby..p"));
    // A subject the lobby's permissions refuse: the broker says so and the link stays up.
    EXPECT_TRUE(page_->send("lobby.secret.x", bytes("no")));
    page_->flush();
    EXPECT_TRUE(page_->connected());
    EXPECT_TRUE(page_->read("w.t"));
}

TEST_F(TextBrokerTest, APageAndADesktopPlayerPairThroughTheLobby) {
    const lobby::RoomKeys room = lobby::roomKeys("");
    lobby::PairingLimits limits;
    lobby::Pairing pagePlayer(*page_, room, 3, limits);
    lobby::Pairing desktopPlayer(*desktop_, room, 3, limits);
    pagePlayer.start(seconds());
    desktopPlayer.start(seconds());
    std::optional<lobby::Match> pageMatch;
    std::optional<lobby::Match> desktopMatch;
    ASSERT_TRUE(until([&] { return pageMatch && desktopMatch; },
                      [&] {
                          const double now = seconds();
                          pagePlayer.poll(now);
                          desktopPlayer.poll(now);
                          if (!pageMatch) pageMatch = pagePlayer.takeMatch();
                          if (!desktopMatch) desktopMatch = desktopPlayer.takeMatch();
                      }))
        << pagePlayer.stateName() << " / " << desktopPlayer.stateName();
    EXPECT_NE(pageMatch->waiter, desktopMatch->waiter);
    EXPECT_EQ(pageMatch->peerMailbox, desktopMatch->mailbox->subject());
    EXPECT_EQ(desktopMatch->peerMailbox, pageMatch->mailbox->subject());
    // The pair's channel opens what the other sealed.
    ASSERT_TRUE(page_->send(pageMatch->peerMailbox, pageMatch->channel->seal(lobby::SessionKind::Room, bytes("hi"))));
    page_->flush();
    std::optional<std::vector<std::uint8_t>> got;
    ASSERT_TRUE(until([&] { return got.has_value(); }, [&] { got = desktopMatch->mailbox->next(); }));
    const auto opened = desktopMatch->channel->open(*got);
    ASSERT_TRUE(opened);
    EXPECT_EQ(text(opened->body), "hi");
}

TEST_F(TextBrokerTest, ARestartedBrokerIsOneLossAndTheBucketComesBackEmpty) {
    ASSERT_TRUE(page_->write("w.r", bytes("before"), 0));
    EXPECT_EQ(page_->losses(), 0u);
    server_.kill();
    ASSERT_TRUE(until([&] { return !page_->connected(); }, [&] { page_->pump(); }));
    EXPECT_EQ(page_->losses(), 1u);
    EXPECT_FALSE(page_->read("w.r"));
    EXPECT_FALSE(page_->send("lobby.p.aa", bytes("nobody")));
    ASSERT_TRUE(server_.restart());
    ASSERT_TRUE(until([&] { return page_->connected(); }, [&] { page_->pump(); }));
    EXPECT_EQ(page_->losses(), 1u);
    const auto after = page_->read("w.r");
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->found) << "the bucket lives in memory";
    EXPECT_TRUE(page_->write("w.r", bytes("after"), 0));
}

TEST(TextBrokerAlone, ABrokerThatIsNotThereAnswersNothingAndBlocksNothing) {
    ASSERT_TRUE(lobby::cryptoReady());
    auto page = pageBroker(lobby_test::freePort());
    page->pump();
    EXPECT_FALSE(page->connected());
    EXPECT_FALSE(page->read("w.t"));
    EXPECT_FALSE(page->write("w.t", bytes("x"), 0));
    EXPECT_FALSE(page->firstAfter("c.x", 0));
    EXPECT_FALSE(page->send("lobby.p.aa", bytes("x")));
    EXPECT_TRUE(page->openMailbox("lobby.p.aa"));
    EXPECT_EQ(page->losses(), 0u);
}

}  // namespace

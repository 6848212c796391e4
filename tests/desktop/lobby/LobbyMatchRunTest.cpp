// Real runners pairing and racing through the versus lobby on real
// nats-server processes on 127.0.0.1 (the lobby's own configuration): any
// two players, friends with a room code, players on different servers of a
// cluster, a hostile client on the broker, the broker killed mid-match, no
// broker at all; and the load tool's many simulated players. Every wait is
// for proof (a log line, a dump, the other runner through the lobby).
#include <gtest/gtest.h>

#include <nats/nats.h>
#include <signal.h>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

#include "NatsServer.h"
#include "RunnerHarness.h"
#include "VersusPlayers.h"
#include "lobby/LobbyWire.h"

namespace {

using namespace runner_harness;
using namespace versus_players;
using lobby_test::NatsServer;
using lobby_test::waitForLine;

// A player without a code gets no --lobby-room option at all, rather than one with an empty value.
// The stage is the same for all callers, so both players of a race are given one board.
std::vector<std::string> lobbyArgs(const std::string& url, const std::string& room = "") {
    std::vector<std::string> args = {"--lobby", url, "--versus-stage", std::to_string(kStage)};
    if (!room.empty()) args.insert(args.end(), {"--lobby-room", room});
    return args;
}

// Both press VS MATCH; Alice solves the board, Bob hears it and loses; both
// ask for the rematch and its board comes up.
void raceToTheEnd(const ScratchDir& scratch, const std::vector<std::string>& alice,
                  const std::vector<std::string>& bob) {
    // This piece begins with a line break to close the dump path before it and ends in an open
    // "dump ", so the caller must append a path directly. Bob and Alice share it, which makes the
    // rematch the same steps on both sides.
    const std::string rematch = "\ntap 360 90\nawait peer b 120\nwait 5\nawait peer f 120\nwait 1.5\ndump ";
    const std::string aliceScript = std::string(kToMatch) + "await joined 1\ndump " +
                                    scratch.path("Alice/race.txt").string() + "\n" + solveByKeys() + "wait 1\ndump " +
                                    scratch.path("Alice/result.txt").string() + rematch +
                                    scratch.path("Alice/rematch.txt").string() + "\n" + barrier();
    // Bob enters no digits. He waits for Alice's l message before he dumps his result, so the dump
    // can't be taken while the race is still on.
    const std::string bobScript = std::string(kToMatch) + "await joined 1\nawait peer l 120\nwait 1\ndump " +
                                  scratch.path("Bob/result.txt").string() + rematch +
                                  scratch.path("Bob/rematch.txt").string() + "\n" + barrier();
    // Both runners must be started before either is waited for: their scripts wait for each other,
    // and one alone would sit in its first await until that ran out.
    Player a = start(scratch, "Alice", aliceScript, alice);
    Player b = start(scratch, "Bob", bobScript, bob);
    EXPECT_EQ(finishRunner(b.pid, 300), 0) << readFile(b.err());
    EXPECT_EQ(finishRunner(a.pid, 300), 0) << readFile(a.err());

    EXPECT_NE(readFile(a.file("race.txt")).find("text=\"Bob\""), std::string::npos) << "Alice sees whom she races";
    EXPECT_TRUE(shows(a.file("result.txt"), "result/win.png")) << readFile(a.file("result.txt"));
    EXPECT_TRUE(shows(b.file("result.txt"), "result/lose.png")) << readFile(b.file("result.txt"));
    // The win stands first and the loss second, in the host call as in the record: 1 and 0 for
    // Alice, 0 and 1 for Bob. The records are read after the rematch has begun, so they also show
    // that starting a match counts as neither.
    EXPECT_TRUE(hostLogHas(a, "117 1 0"));
    EXPECT_TRUE(hostLogHas(b, "117 0 1"));
    EXPECT_EQ(readFile(a.dir / "data" / "save_9.plist"), "1,0,");
    EXPECT_EQ(readFile(b.dir / "data" / "save_9.plist"), "0,1,");
    for (const Player* p : {&a, &b}) {
        EXPECT_EQ(hostLogCount(*p, "58 0 0"), 2) << p->name << ": the match and the rematch started";
        const std::string again = readFile(p->file("rematch.txt"));
        // The dump must have left the old result behind; the mark checked next belongs to the new
        // board.
        EXPECT_EQ(again.find("ResultLayer"), std::string::npos) << p->name;
        EXPECT_NE(again.find("image=multi/o.png"), std::string::npos) << p->name << ": the rematch's board is on";
    }
}

TEST(LobbyMatchRun, AnyTwoPlayersPairRaceToTheEndAndRematch) {
    // Declared before the server so that it is destroyed after it: the server's files lie in this
    // folder.
    ScratchDir scratch("lobby-match");
    NatsServer server(scratch.path("nats"), "lobby");
    ASSERT_TRUE(server.ready()) << readFile(server.log());
    raceToTheEnd(scratch, lobbyArgs(server.url()), lobbyArgs(server.url()));
}

TEST(LobbyMatchRun, FriendsWithACodeRaceAndAPlayerWithAnotherCodeIsPairedWithNeither) {
    ScratchDir scratch("lobby-match");
    NatsServer server(scratch.path("nats"), "lobby");
    ASSERT_TRUE(server.ready()) << readFile(server.log());
    // Carol waits in her own room all along the others' race (the test ends her wait).
    const std::string carolScript = "wait 3\ntap 240 284\nwait 0.5\ntap 360 275\nawait joined 600\n";
    Player c = start(scratch, "Carol", carolScript, lobbyArgs(server.url(), "carols-room"));
    // The race may start only once Carol has asked for a match, or the friends could be done
    // before she was there to be paired wrongly. The call marks her tap on VS MATCH, not a
    // broker's answer: it is logged without a broker too.
    ASSERT_TRUE(waitForLine(c.hostLog(), "doJniMessage (III)V 107 30 0", 120)) << readFile(c.err());
    raceToTheEnd(scratch, lobbyArgs(server.url(), "friends"), lobbyArgs(server.url(), "friends"));
    ::kill(c.pid, SIGKILL);
    // Collects the killed process. Its exit code says nothing here, and her log is read only
    // afterwards, when nothing more can be added to it.
    finishRunner(c.pid, 10);
    EXPECT_FALSE(hostLogHas(c, "58 0 0")) << "Carol was paired with nobody";
}

TEST(LobbyMatchRun, PlayersOnDifferentServersOfAClusterPairAndRace) {
    ScratchDir scratch("lobby-match");
    // The route ports are picked before any server starts, because each one is told the whole
    // list, including servers that do not run yet.
    const std::vector<int> routes = {lobby_test::freePort(), lobby_test::freePort(), lobby_test::freePort()};
    std::vector<std::unique_ptr<NatsServer>> servers;
    for (int i = 0; i < 3; ++i) {
        const NatsServer::Cluster cluster{routes[static_cast<std::size_t>(i)], routes};
        // The cluster description lives for one pass of the loop, so the server may use the
        // pointer during its construction only.
        servers.push_back(std::make_unique<NatsServer>(scratch.path("nats"), "lobby" + std::to_string(i), 0, &cluster));
    }
    // Waiting comes after the last start, not inside the loop above: servers of a cluster need one
    // another, and the first would be waited for while it was still alone.
    for (const auto& s : servers) ASSERT_TRUE(s->awaitReady()) << readFile(s->log());
    // The cluster's JetStream is up once it has elected a leader.
    bool led = false;
    // The line may turn up in any of the three logs, so a round reads them all and then pauses on
    // the first log for up to 0.2 s. A hundred rounds give the election about 20 s.
    for (int tries = 0; tries < 100 && !led; ++tries) {
        for (const auto& s : servers) led = led || readFile(s->log()).find("new metadata leader") != std::string::npos;
        if (!led) waitForLine(servers[0]->log(), "new metadata leader", 0.2);
    }
    ASSERT_TRUE(led) << readFile(servers[0]->log());
    // Alice and Bob use the second and third server, so what they send each other has to cross the
    // cluster's routes.
    raceToTheEnd(scratch, lobbyArgs(servers[1]->url()), lobbyArgs(servers[2]->url()));
}

// A client of the same broker who knows nothing: it reads whatever the
// lobby's permissions let it read by wildcard, sends every message it sees
// back (as it is, altered and cut), sends noise to guessed mailboxes, and
// writes noise into the public waiting slot, all through the match.
class Hostile {
public:
    explicit Hostile(const std::string& url) : thread_([this, url] { run(url); }) {}
    ~Hostile() {
        // The flag is looked at between rounds, so the join lasts until the current round, or a
        // connection attempt still under way, has ended.
        stop_ = true;
        thread_.join();
    }
    // True once it is connected and the broker has its subscriptions (false
    // if it could not connect): from then on it sees whatever goes by.
    bool listening() { return listening_.get(); }
    int seen() const { return seen_; }
    int sent() const { return sent_; }

private:
    void run(const std::string& url) {
        natsConnection* nc = nullptr;
        natsOptions* options = nullptr;
        natsOptions_Create(&options);
        natsOptions_SetURL(options, url.c_str());
        // A loaded machine answers slowly: the default 2 s is no proof of absence.
        natsOptions_SetTimeout(options, 30'000);
        // What it sends itself does not come back to it: no flood of its own echo.
        natsOptions_SetNoEcho(options, true);
        const natsStatus connected = natsConnection_Connect(&nc, options);
        natsOptions_Destroy(options);
        if (connected != NATS_OK) {
            // The promise has to be kept on this path too, or listening() would block for good.
            listeningPromise_.set_value(false);
            return;
        }
        // A subscription that could not be made stays null and is skipped when reading. What the
        // broker's permissions refuse simply brings no messages.
        natsSubscription* subs[3] = {};
        const char* wild[3] = {"lobby.p.*", "_INBOX.>", ">"};
        for (int i = 0; i < 3; ++i) natsConnection_SubscribeSync(&subs[i], nc, wild[i]);
        // The flush is a round trip to the broker, which has therefore handled the three
        // subscriptions by the time it returns.
        listeningPromise_.set_value(natsConnection_FlushTimeout(nc, 30'000) == NATS_OK);
        // JetStream keeps a bucket's key under the subject made of $KV, the bucket and the key, so
        // a plain publish there is a write to the slot if the broker permits it.
        const std::string slot = "$KV.lobby." + lobby::roomKeys("").slot;
        std::vector<std::string> mailboxes;
        unsigned char noise[96];
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // Three limits end the noise: the destructor's flag, 120 s, and 200000 messages. The last
        // is compared between rounds, so the count can end somewhat above it.
        for (int round = 0; !stop_ && std::chrono::steady_clock::now() < until && sent_ < 200000; ++round) {
            for (natsSubscription* sub : subs) {
                natsMsg* msg = nullptr;
                // With a timeout of 0 this takes only what is already queued and returns at once
                // when there is nothing, so one quiet subscription does not hold up the others.
                while (sub != nullptr && natsSubscription_NextMsg(&msg, sub, 0) == NATS_OK) {
                    ++seen_;
                    const std::string subject = natsMsg_GetSubject(msg);
                    // Built from pointer and length because the payload is binary and may hold
                    // zero bytes.
                    std::string data(natsMsg_GetData(msg), static_cast<std::size_t>(natsMsg_GetDataLength(msg)));
                    if (subject.rfind("lobby.p.", 0) == 0) {
                        // At most 64 different mailboxes are remembered, which bounds the noise of
                        // a round.
                        if (mailboxes.size() < 64 && std::find(mailboxes.begin(), mailboxes.end(), subject) == mailboxes.end()) {
                            mailboxes.push_back(subject);
                        }
                        natsConnection_Publish(nc, subject.c_str(), data.data(), static_cast<int>(data.size()));
                        // Of a 100-byte message, byte 50 gets one bit flipped for the second copy.
                        // The third copy is bytes 0 to 49, which stops just short of that byte, so
                        // it is a true but cut-off beginning. An empty message has no byte to
                        // alter.
                        if (!data.empty()) data[data.size() / 2] ^= 0x20;
                        natsConnection_Publish(nc, subject.c_str(), data.data(), static_cast<int>(data.size()));
                        natsConnection_Publish(nc, subject.c_str(), data.data(), static_cast<int>(data.size() / 2));
                        sent_ += 3;
                    }
                    natsMsg_Destroy(msg);
                }
            }
            randombytes_buf(noise, sizeof noise);
            natsConnection_Publish(nc, "lobby.p.00112233445566778899aabbccddeeff", noise, sizeof noise);
            for (const auto& mailbox : mailboxes) natsConnection_Publish(nc, mailbox.c_str(), noise, sizeof noise);
            sent_ += 1 + static_cast<int>(mailboxes.size());
            // Round 0 counts as well, so the slot is written at once and then every tenth round,
            // at least 50 ms apart given the pause below.
            if (round % 10 == 0) {
                natsConnection_Publish(nc, slot.c_str(), noise, sizeof noise);
                ++sent_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Subscriptions belong to the connection and are released before it.
        for (natsSubscription* sub : subs) natsSubscription_Destroy(sub);
        natsConnection_Destroy(nc);
    }

    std::promise<bool> listeningPromise_;
    // Must follow the promise it is taken from. Its value can be fetched once, so listening() is
    // good for a single call.
    std::future<bool> listening_ = listeningPromise_.get_future();
    std::atomic<bool> stop_{false};
    // The counters are written by the client's thread while the test reads them, hence atomic.
    std::atomic<int> seen_{0};
    std::atomic<int> sent_{0};
    // Must stay the last member: the thread starts during construction and uses the promise, the
    // flag and the counters at once, so they have to exist by then.
    std::thread thread_;
};

TEST(LobbyMatchRun, AHostileClientOnTheBrokerChangesNothingInAMatchAndBlocksNobody) {
    // The client's thread draws its noise from libsodium in this process, so the library is set up
    // first. It returns 0, or 1 if already set up, and -1 on failure.
    ASSERT_GE(sodium_init(), 0);
    ScratchDir scratch("lobby-match");
    NatsServer server(scratch.path("nats"), "lobby");
    ASSERT_TRUE(server.ready()) << readFile(server.log());
    {
        Hostile hostile(server.url());
        // The race starts only when the client is subscribed, so that it is there for the pairing
        // as well as for the moves.
        ASSERT_TRUE(hostile.listening()) << readFile(server.log());
        raceToTheEnd(scratch, lobbyArgs(server.url()), lobbyArgs(server.url()));
        EXPECT_GT(hostile.seen(), 0) << "the hostile client saw the pair's messages go by";
        EXPECT_GT(hostile.sent(), 100);
    }
    // One player's log is enough. Both runners have ended by now, so the lines are already written
    // and a short wait will do.
    EXPECT_TRUE(waitForLine(scratch.path("Alice/err.txt"), "messages that did not open", 1) ||
                waitForLine(scratch.path("Bob/err.txt"), "messages that did not open", 1))
        << "what the hostile client sent reached a player and was refused";
}

TEST(LobbyMatchRun, TheBrokerKilledMidMatchEndsItForBothWithoutAResultAndTheyPairAgain) {
    ScratchDir scratch("lobby-match");
    NatsServer server(scratch.path("nats"), "lobby");
    ASSERT_TRUE(server.ready()) << readFile(server.log());
    // Both players run the same steps, each with dumps in its own folder: the board, the menu
    // after the m message, and the board of a second match asked for by a new tap on VS MATCH.
    auto script = [&](const std::string& name) {
        return std::string(kToMatch) + "dump " + scratch.path(name + "/started.txt").string() +
               "\nawait peer m 240\nwait 1\ndump " + scratch.path(name + "/menu.txt").string() +
               "\nawait peer a 120\ntap 360 275\nawait peer b 120\nwait 5\nawait peer f 120\nwait 1.5\ndump " +
               scratch.path(name + "/again.txt").string() + "\n" + barrier();
    };
    Player a = start(scratch, "Alice", script("Alice"), lobbyArgs(server.url()));
    Player b = start(scratch, "Bob", script("Bob"), lobbyArgs(server.url()));
    // The broker may be killed only when both boards are up; sooner, the test would break off a
    // pairing instead of a match.
    ASSERT_TRUE(waitForLine(a.file("started.txt"), "image=multi/o.png", 240)) << readFile(a.err());
    ASSERT_TRUE(waitForLine(b.file("started.txt"), "image=multi/o.png", 240)) << readFile(b.err());
    server.kill();
    // Both runners must have noticed the loss before the broker returns, so that a quick restart
    // cannot hide it from one of them.
    EXPECT_TRUE(waitForLine(a.err(), "lost the lobby", 60));
    EXPECT_TRUE(waitForLine(b.err(), "lost the lobby", 60));
    ASSERT_TRUE(server.restart()) << readFile(server.log());
    EXPECT_EQ(finishRunner(a.pid, 300), 0) << readFile(a.err());
    EXPECT_EQ(finishRunner(b.pid, 300), 0) << readFile(b.err());
    for (const Player* p : {&a, &b}) {
        const std::string menu = readFile(p->file("menu.txt"));
        EXPECT_NE(menu.find("MainMenu"), std::string::npos) << p->name << ": " << menu.substr(0, 300);
        EXPECT_EQ(menu.find("ResultLayer"), std::string::npos) << p->name;
        EXPECT_FALSE(hostLogHas(*p, "117 1 0")) << p->name;
        EXPECT_FALSE(hostLogHas(*p, "117 0 1")) << p->name;
        // A finished race leaves "1,0," or "0,1,", so a 1 anywhere would mean that the broken
        // match was counted.
        EXPECT_EQ(readFile(p->dir / "data" / "save_9.plist").find('1'), std::string::npos) << p->name;
        EXPECT_EQ(hostLogCount(*p, "58 0 0"), 2) << p->name << ": paired again after the restart";
        EXPECT_NE(readFile(p->file("again.txt")).find("image=multi/o.png"), std::string::npos) << p->name;
    }
}

TEST(LobbyMatchRun, WithoutABrokerVsMatchSaysTheLobbyCannotBeReached) {
    ScratchDir scratch("lobby-match");
    // No server is started on this port.
    const std::string url = "nats://127.0.0.1:" + std::to_string(lobby_test::freePort());
    Player a = start(scratch, "Alice", "wait 3\ntap 240 284\nwait 0.5\ntap 360 275\nwait 1\ndump " +
                                           scratch.path("Alice/menu.txt").string() + "\n",
                     {"--lobby", url});
    EXPECT_EQ(finishRunner(a.pid, 120), 0) << readFile(a.err());
    EXPECT_NE(readFile(a.err()).find("the lobby at " + url + " cannot be reached"), std::string::npos)
        << readFile(a.err());
    // The request reaches the host all the same, and the runner ends normally with the main menu
    // still up.
    EXPECT_TRUE(hostLogHas(a, "107 30 0"));
    EXPECT_NE(readFile(a.file("menu.txt")).find("MainMenu"), std::string::npos);
}

TEST(LobbyLoad, TwoHundredPlayersInWavesArePairedExactlyOnce) {
    ScratchDir scratch("lobby-load");
    NatsServer server(scratch.path("nats"), "lobby");
    ASSERT_TRUE(server.ready()) << readFile(server.log());
    const fs::path out = scratch.path("load.txt");
    const int pid = startProgram(LOBBYLOAD,
                                 {"--lobby", server.url(), "--players", "200", "--waves", "4", "--wave-gap", "0.3",
                                  "--threads", "4", "--limit", "60"},
                                 out, scratch.path("load-err.txt"));
    EXPECT_EQ(finishRunner(pid, 180), 0) << readFile(out) << readFile(scratch.path("load-err.txt"));
    const std::string report = readFile(out);
    // Printed on success too, so the measured pairing times can be read in the test's output; the
    // check below asks only that a median was reported, not how long it was.
    std::printf("%s", report.c_str());
    // 200 players make exactly 100 pairs, so a player left over or paired twice changes this line.
    EXPECT_NE(report.find("200 paired (100 pairs), 0 unpaired, 0 wrongly paired"), std::string::npos) << report;
    EXPECT_NE(report.find("pairing time median"), std::string::npos);
}

}  // namespace

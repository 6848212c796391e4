// Two real runners racing each other through a versus room on 127.0.0.1,
// from the main menu's versus button to the result and the rematch, on the
// built-in Multi levels. Each run waits for the other only through the
// room (`await`), so the two scripts stay in step however the processes are
// scheduled.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <random>
#include <regex>

#include "RunnerHarness.h"
#include "VersusPlayers.h"

namespace {

using namespace runner_harness;
using namespace versus_players;

// Alice opens the room (always on the same Multi stage), Bob joins it.
std::pair<Player, Player> startPair(const ScratchDir& scratch, const std::string& alice, const std::string& bob) {
    Player a = start(scratch, "Alice", alice, {"--versus-host", "0", "--versus-stage", std::to_string(kStage)});
    const int port = printedRoomPort(a.out());
    Player b = start(scratch, "Bob", bob, {"--versus-join", "127.0.0.1:" + std::to_string(port)});
    return {a, b};
}

TEST(VersusMatchRun, TheFasterSolverWinsBothRecordsCountItAndARematchStarts) {
    ScratchDir scratch("versus-match");
    const std::string aliceScript = std::string("await joined 120\n") + kToMatch + "dump " +
                                    scratch.path("Alice/race.txt").string() + "\n" + solveByKeys() + "wait 1\ndump " +
                                    scratch.path("Alice/result.txt").string() + "\nshot " +
                                    scratch.path("Alice/result.png").string() +
                                    "\ntap 360 90\nawait peer b 120\nwait 5\nawait peer f 120\nwait 1.5\ndump " +
                                    scratch.path("Alice/rematch.txt").string() + "\n" + barrier();
    const std::string bobScript = std::string("await joined 120\n") + kToMatch + "await peer l 120\nwait 1\ndump " +
                                  scratch.path("Bob/result.txt").string() + "\nshot " +
                                  scratch.path("Bob/result.png").string() +
                                  "\ntap 360 90\nawait peer b 120\nwait 5\nawait peer f 120\nwait 1.5\ndump " +
                                  scratch.path("Bob/rematch.txt").string() + "\n" + barrier();
    auto [a, b] = startPair(scratch, aliceScript, bobScript);
    ASSERT_GT(a.pid, 0);
    ASSERT_GT(b.pid, 0);
    EXPECT_EQ(finishRunner(b.pid, 300), 0) << readFile(b.err());
    EXPECT_EQ(finishRunner(a.pid, 300), 0) << readFile(a.err());

    // Both raced on the same board, each seeing the other's name.
    EXPECT_NE(readFile(a.file("race.txt")).find("text=\"Bob\""), std::string::npos);
    EXPECT_TRUE(hostLogHas(a, "58 0 0"));
    EXPECT_TRUE(hostLogHas(b, "58 0 0"));
    EXPECT_TRUE(hostLogHas(a, "112 25 0"));
    // Alice completed the board first and won; Bob lost at once.
    EXPECT_TRUE(shows(a.file("result.txt"), "result/win.png")) << readFile(a.file("result.txt"));
    EXPECT_TRUE(hostLogHas(a, "54 0 0"));
    EXPECT_TRUE(shows(b.file("result.txt"), "result/lose.png")) << readFile(b.file("result.txt"));
    EXPECT_FALSE(hostLogHas(b, "54 0 0"));
    // Both versus records count it, in the host messages and the record file.
    EXPECT_TRUE(hostLogHas(a, "117 1 0"));
    EXPECT_TRUE(hostLogHas(b, "117 0 1"));
    EXPECT_EQ(readFile(a.dir / "data" / "save_9.plist"), "1,0,");
    EXPECT_EQ(readFile(b.dir / "data" / "save_9.plist"), "0,1,");
    // Both asked for the rematch, and a second match is on, its board loaded.
    EXPECT_TRUE(hostLogHas(a, "55 0 0"));
    EXPECT_TRUE(hostLogHas(b, "55 0 0"));
    for (const Player* p : {&a, &b}) {
        const std::string rematch = readFile(p->file("rematch.txt"));
        EXPECT_EQ(rematch.find("ResultLayer"), std::string::npos) << p->name;
        EXPECT_EQ(rematch.find("MultiLayer"), std::string::npos) << p->name << ": the intro is over";
        EXPECT_NE(rematch.find("image=multi/o.png"), std::string::npos) << p->name << ": the board is on";
    }
}

TEST(VersusMatchRun, WhenTimeRunsOutTheLargerCountWins) {
    ScratchDir scratch("versus-match");
    // Alice fills one blank cell right, then both let the clock run out.
    const std::string level =
        readFile(fs::path(SUDOKU_CONTENT_DIR) / "Level/Multi" / ("Multi" + std::to_string(kStage)));
    const std::string oneRight =
        std::string("key left\nkey left\nkey left\nkey left\nkey up\nkey up\nkey up\nkey up\nkey ") +
        static_cast<char>('1' + (level[0] - 'A')) + "\n";
    ASSERT_TRUE(level[0] >= 'A' && level[0] <= 'I') << "the test needs a blank first cell";
    const std::string aliceScript = std::string("await joined 120\n") + kToMatch + oneRight + "wait 182\ndump " +
                                    scratch.path("Alice/result.txt").string() + "\n";
    const std::string bobScript = std::string("await joined 120\n") + kToMatch + "await peer g 120\nwait 182\ndump " +
                                  scratch.path("Bob/result.txt").string() + "\n";
    auto [a, b] = startPair(scratch, aliceScript, bobScript);
    EXPECT_EQ(finishRunner(b.pid, 300), 0) << readFile(b.err());
    EXPECT_EQ(finishRunner(a.pid, 300), 0) << readFile(a.err());
    EXPECT_TRUE(hostLogHas(a, "51 1 0"));
    EXPECT_TRUE(shows(a.file("result.txt"), "result/win.png")) << readFile(a.file("result.txt"));
    EXPECT_TRUE(shows(b.file("result.txt"), "result/lose.png")) << readFile(b.file("result.txt"));
    EXPECT_TRUE(hostLogHas(a, "117 1 0"));
    EXPECT_TRUE(hostLogHas(b, "117 0 1"));
}

TEST(VersusMatchRun, AJoinerKilledMidMatchLosesTheMatchToTheOther) {
    ScratchDir scratch("versus-match");
    fs::create_directories(scratch.path("Alice"));
    fs::create_directories(scratch.path("Bob"));
    // Each stops at its gate once the match is on for it; Bob is killed only
    // when both have got there, whichever was slower.
    const DumpGate aliceRacing(scratch.path("Alice/racing.fifo"));
    const DumpGate bobRacing(scratch.path("Bob/racing.fifo"));
    const std::string aliceScript = std::string("await joined 120\n") + kToMatch + "dump " +
                                    aliceRacing.path().string() + "\nawait peer k 120\nwait 0.5\ndump " +
                                    scratch.path("Alice/result.txt").string() + "\n";
    // Bob plays until the match is on, then hangs in a wait the test cuts short.
    const std::string bobScript =
        std::string("await joined 120\n") + kToMatch + "dump " + bobRacing.path().string() + "\nawait joined 600\n";
    auto [a, b] = startPair(scratch, aliceScript, bobScript);
    const std::optional<std::string> aliceOn = aliceRacing.read(a.pid, 300);
    ASSERT_TRUE(aliceOn) << readFile(a.err());
    EXPECT_NE(aliceOn->find("image=multi/o.png"), std::string::npos) << "Alice's board is on";
    const std::optional<std::string> bobOn = bobRacing.read(b.pid, 300);
    ASSERT_TRUE(bobOn) << readFile(b.err());
    EXPECT_NE(bobOn->find("image=multi/o.png"), std::string::npos) << "Bob's board is on";
    ::kill(b.pid, SIGKILL);
    finishRunner(b.pid, 10);
    EXPECT_EQ(finishRunner(a.pid, 300), 0) << readFile(a.err());
    EXPECT_TRUE(shows(a.file("result.txt"), "result/win.png")) << readFile(a.file("result.txt"));
    EXPECT_TRUE(hostLogHas(a, "117 1 0"));
}

// Whether the room has closed this connection: its end-of-file or reset
// came, or a send now fails. Waits for it at most `millis`.
bool closedByRoom(int fd, int millis) {
    pollfd waiting{fd, POLLIN, 0};
    if (::poll(&waiting, 1, millis) <= 0) return false;
    std::uint8_t sink[4096];
    const ssize_t got = ::recv(fd, sink, sizeof sink, MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

TEST(VersusMatchRun, AHostilePeerSendingRandomBytesIsCutOffAndTheGameGoesOn) {
    ScratchDir scratch("versus-match");
    // Alice keeps her room open until a real player has come in, which the
    // test lets happen only once the garbage senders have been seen off.
    const std::string aliceScript =
        "wait 3\ntap 240 284\nawait joined 300\nwait 1\ndump " + scratch.path("Alice/menu.txt").string() + "\n";
    Player a = start(scratch, "Alice", aliceScript, {"--versus-host", "0"});
    const int port = printedRoomPort(a.out());
    ASSERT_GT(port, 0);
    std::mt19937 random(12345);
    // Each sender sends garbage until the room closes its connection; the
    // room then takes the next one. Three in a row prove both.
    int cutOff = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (cutOff < 3 && std::chrono::steady_clock::now() < giveUp) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(static_cast<std::uint16_t>(port));
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
        bool closed = false;
        while (connected && !closed && std::chrono::steady_clock::now() < giveUp) {
            std::uint8_t bytes[512];
            for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
            // A burst, then a look for the room's answer; one that does not
            // close the connection yet gets another burst.
            closed = ::send(fd, bytes, sizeof bytes, MSG_NOSIGNAL) < 0 || closedByRoom(fd, 50);
        }
        ::close(fd);
        ASSERT_TRUE(connected) << "the room is open while Alice waits: " << readFile(a.err());
        if (closed) ++cutOff;
    }
    EXPECT_EQ(cutOff, 3) << "each garbage sender is cut off and the room takes the next";
    Player b = start(scratch, "Bob", "await joined 120\n", {"--versus-join", "127.0.0.1:" + std::to_string(port)});
    EXPECT_EQ(finishRunner(b.pid, 300), 0) << readFile(b.err());
    EXPECT_EQ(finishRunner(a.pid, 300), 0) << readFile(a.err());
    EXPECT_NE(readFile(a.file("menu.txt")).find("MainMenu"), std::string::npos) << "the game goes on";
}

}  // namespace

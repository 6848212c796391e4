// Two real runners meeting in a versus room on 127.0.0.1.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <regex>
#include <thread>
#include <vector>

#include "RunnerHarness.h"

namespace {

using namespace runner_harness;

int runOwnScript(const ScratchDir& dir, const std::string& name, const std::string& script,
                 std::vector<std::string> args) {
    const fs::path scriptFile = dir.path(name + "-script.txt");
    { std::ofstream(scriptFile) << script; }
    fs::create_directories(dir.path(name + "-data"));
    std::vector<std::string> all = {"--headless", "--data", dir.path(name + "-data").string(), "--script",
                                    scriptFile.string()};
    all.insert(all.end(), args.begin(), args.end());
    return startRunner(all, dir.path(name + "-out.txt"), dir.path(name + "-err.txt"));
}

TEST(VersusRoomRun, AJoinerAndTheRoomOwnerMeet) {
    ScratchDir dir("versus-room");
    const int owner =
        runOwnScript(dir, "owner", "await joined 20\nwait 0.5\n", {"--versus-host", "0", "--name", "Owner"});
    ASSERT_GT(owner, 0);
    const int port = printedRoomPort(dir.path("owner-out.txt"));
    ASSERT_GT(port, 0) << readFile(dir.path("owner-err.txt"));
    const int joiner = runOwnScript(dir, "joiner", "await joined 20\n",
                                    {"--versus-join", "127.0.0.1:" + std::to_string(port), "--name", "Joiner"});
    ASSERT_GT(joiner, 0);
    EXPECT_EQ(finishRunner(joiner), 0) << readFile(dir.path("joiner-err.txt"));
    EXPECT_EQ(finishRunner(owner), 0) << readFile(dir.path("owner-err.txt"));
}

TEST(VersusRoomRun, AWaitThatTimesOutStopsTheRunNamingIt) {
    ScratchDir dir("versus-room");
    // Nobody listens on the port the room was on a moment ago.
    const int owner = runOwnScript(dir, "owner", "", {"--versus-host", "0"});
    const int port = printedRoomPort(dir.path("owner-out.txt"));
    ASSERT_EQ(finishRunner(owner), 0);
    const int joiner =
        runOwnScript(dir, "joiner", "await joined 0.5\n", {"--versus-join", "127.0.0.1:" + std::to_string(port)});
    EXPECT_EQ(finishRunner(joiner), 1);
    EXPECT_NE(readFile(dir.path("joiner-err.txt")).find("line 1: no other player joined within"), std::string::npos)
        << readFile(dir.path("joiner-err.txt"));

    const RunResult alone = runHeadless(dir.root(), "await peer f 1\n", "");
    EXPECT_EQ(alone.exitCode, 1);
    EXPECT_NE(alone.err.find("needs --versus-host, --versus-join or --lobby"), std::string::npos) << alone.err;
}

// A raw TCP client that takes the room's seat before a real joiner comes and
// then plays no part: it sends its pieces one a second (the last one again
// and again when `repeat`), from a thread of its own, until stopped.
class Squatter {
public:
    Squatter(int port, std::vector<std::vector<std::uint8_t>> pieces, bool repeat)
        : pieces_(std::move(pieces)), repeat_(repeat) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const timeval patience{10, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
        // The room greets whoever holds its seat: proof that this client has it.
        std::uint8_t greeting[64];
        seated_ = ::recv(fd_, greeting, sizeof greeting, 0) > 0;
        sender_ = std::thread([this] { sendPieces(); });
    }
    ~Squatter() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_all();
        if (sender_.joinable()) sender_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    bool seated() const { return seated_; }

private:
    void sendPieces() {
        std::unique_lock lock(mutex_);
        for (std::size_t i = 0; !stopped_; ++i) {
            if (i < pieces_.size() || repeat_) {
                const auto& piece = pieces_[std::min(i, pieces_.size() - 1)];
                if (::send(fd_, piece.data(), piece.size(), MSG_NOSIGNAL) < 0) return;
            }
            // Pacing, not synchronisation: the client's own rhythm.
            wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopped_; });
        }
    }

    std::vector<std::vector<std::uint8_t>> pieces_;
    bool repeat_;
    int fd_ = -1;
    bool seated_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
    std::thread sender_;
};

std::vector<std::vector<std::uint8_t>> bytesOneByOne(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::vector<std::uint8_t>> pieces;
    for (const std::uint8_t b : bytes) pieces.push_back({b});
    return pieces;
}

// The hello frame a runner named "Slow" would send, as bytes on the wire.
std::vector<std::uint8_t> helloFrame() {
    const std::vector<std::uint8_t> body = {'H', 'S', 'D', 'K', '1', 0, 0, 0, 0, 0, 0, 0, 0, 2, 'u', 's',
                                            4,   'S', 'l', 'o', 'w'};
    std::vector<std::uint8_t> frame = {0, static_cast<std::uint8_t>(body.size())};
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

}  // namespace

// A client that only pings, one that drips a hello a byte a second, and one
// that sends half a frame and stops, each holding the room's seat before a
// real joiner starts: the joiner gets in within ten seconds (its own `await
// joined 10` ends the run with status 1 otherwise), and the owner's game
// plays on to the end of its script.
TEST(VersusRoomRun, AClientThatHoldsTheSeatWithoutPlayingDoesNotKeepAJoinerOut) {
    const std::vector<std::uint8_t> hello = helloFrame();
    struct Case {
        const char* what;
        std::vector<std::vector<std::uint8_t>> pieces;
        bool repeat;
    };
    const std::vector<Case> cases{
        {"only pings", {{0, 1, 'P'}}, true},
        {"a byte a second", bytesOneByOne(hello), false},
        {"half a frame", {std::vector<std::uint8_t>(hello.begin(), hello.begin() + hello.size() / 2)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir("versus-seat");
        const int owner = runOwnScript(dir, "owner",
                                       "await joined 30\nwait 1\ndump " + dir.path("owner-dump.txt").string() + "\n",
                                       {"--versus-host", "0", "--name", "Owner"});
        ASSERT_GT(owner, 0);
        const int port = printedRoomPort(dir.path("owner-out.txt"));
        ASSERT_GT(port, 0) << readFile(dir.path("owner-err.txt"));
        Squatter squatter(port, c.pieces, c.repeat);
        ASSERT_TRUE(squatter.seated());
        const int joiner = runOwnScript(dir, "joiner", "await joined 10\n",
                                        {"--versus-join", "127.0.0.1:" + std::to_string(port), "--name", "Joiner"});
        ASSERT_GT(joiner, 0);
        EXPECT_EQ(finishRunner(joiner), 0) << readFile(dir.path("joiner-err.txt"));
        EXPECT_EQ(finishRunner(owner), 0) << readFile(dir.path("owner-err.txt"));
        EXPECT_NE(readFile(dir.path("owner-dump.txt")).find("Scene"), std::string::npos);
    }
}

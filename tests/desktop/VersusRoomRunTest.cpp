// Two real runners meeting in a versus room on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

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
    EXPECT_NE(alone.err.find("needs --versus-host or --versus-join"), std::string::npos) << alone.err;
}

}  // namespace

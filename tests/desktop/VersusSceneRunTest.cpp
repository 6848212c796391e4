// The versus puzzle scene in the runner, fed the other player's byte messages
// through the `native` command (as the host would relay them): the intro and
// its ends, a board that arrives with its stage, and what the other device
// sends, in range and not.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "RunnerHarness.h"

namespace {

using namespace runner_harness;

struct VersusScene : ::testing::Test {
    ScratchDir dir{"versus-scene"};

    RunResult run(const std::string& script, const std::string& extra = "") {
        return runHeadless(dir.root(), script,
                           "--data " + dir.path("data").string() + " --now 1750000000 --play 120 1 --host-log " +
                               dir.path("host.txt").string() + " " + extra);
    }
    std::string dump(const std::string& name) const { return readFile(dir.path(name)); }
    std::string dumpLine(const std::string& name) const { return "dump " + dir.path(name).string() + "\n"; }
    bool sent(const std::string& call) const {
        for (const std::string& line : readLines(dir.path("host.txt"))) {
            if (line == "com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V " + call) return true;
        }
        return false;
    }
    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

TEST_F(VersusScene, BeforeTheStageArrivesTheBoardAndKeypadDoNothing) {
    // Memo mode, a digit key and a cell, during the intro.
    const RunResult r = run("wait 0.5\n" + dumpLine("before.txt") +
                            "tap 50 44\ntap 241 89\ntap 240 425\nkey 5\nwait 0.5\n" + dumpLine("after.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(dump("after.txt").find("MultiLayer"), std::string::npos);
    EXPECT_EQ(count(dump("after.txt"), "image=ingame/num_"), count(dump("before.txt"), "image=ingame/num_"));
    EXPECT_EQ(dump("after.txt").find("button_memo_press"), std::string::npos);
}

TEST_F(VersusScene, TheIntroReportsReadyOnItsFourthTickAndGivesUpAfterSixteen) {
    const RunResult r = run("wait 3.5\n" + dumpLine("early.txt") + "wait 1\n" + dumpLine("ready.txt") + "wait 12\n" +
                            dumpLine("gone.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = readLines(dir.path("host.txt"));
    EXPECT_TRUE(sent("126 -1 0"));
    EXPECT_TRUE(sent("50 0 0"));
    EXPECT_TRUE(sent("56 33 0"));
    EXPECT_NE(dump("gone.txt").find("MainMenu"), std::string::npos) << "back to the main menu";
    EXPECT_EQ(dump("gone.txt").find("SudokuGame"), std::string::npos);
}

TEST_F(VersusScene, TheStageEndsTheIntroAndTheOtherPlayersCountsAndMarkersAreCheckedBeforeShowing) {
    const RunResult r =
        run("native doneGooPlayMessage g 100\n"  // more than the board has
            "native doneGooPlayMessage f 7\n"
            "wait 1.5\n" +
            dumpLine("started.txt") +
            "native doneGooPlayMessage h 3 4\nframes 3\n"
            "native doneGooPlayMessage h 9 0\nframes 3\n"  // off the board
            "native doneGooPlayMessage h -128 127\nframes 3\n" +
            dumpLine("marked.txt") +
            "native doneGooPlayMessage i 3 4\nframes 3\n"
            "native doneGooPlayMessage g 253\nframes 3\n" +  // -3 as a signed byte
            dumpLine("unmarked.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string started = dump("started.txt");
    EXPECT_EQ(started.find("MultiLayer"), std::string::npos) << "the intro is over";
    EXPECT_NE(started.find("image=multi/o.png"), std::string::npos) << "the player's own mark waits off screen";
    // The early count shows as the whole board at most: total and count alike.
    const std::string total = readFile(fs::path(SUDOKU_CONTENT_DIR) / "Level/Multi/Multi7").substr(0, 81);
    int blanks = 0;
    for (const char c : total) blanks += c >= 'A' && c <= 'I' ? 1 : 0;
    const std::string tens = "image=multi/num_s0" + std::to_string(blanks / 10) + ".png";
    const std::string ones = "image=multi/num_s0" + std::to_string(blanks % 10) + ".png";
    EXPECT_GE(count(started, tens), 2) << started;
    EXPECT_GE(count(started, ones), 2);
    // No name had come when the scene was built: the other player is "player2".
    EXPECT_NE(started.find("text=\"player2\""), std::string::npos) << started;
    EXPECT_EQ(count(dump("marked.txt"), "image=multi/multi_o.png"), 1) << "one marker; the others were off the board";
    EXPECT_EQ(count(dump("unmarked.txt"), "image=multi/multi_o.png"), 0);
    EXPECT_EQ(count(dump("unmarked.txt"), "image=multi/num_s00.png"), 4) << "both counts at 00 again";
}

TEST_F(VersusScene, AStageThisGameDoesNotHaveEndsTheMatchAsARoomThatFailed) {
    // A Multi level that is damaged in the assets searched first.
    fs::create_directories(dir.path("assets/Level/Multi"));
    std::ofstream(dir.path("assets/Level/Multi/Multi9")) << "12345";
    const RunResult r = run("native doneGooPlayMessage f 9\nwait 2\n" + dumpLine("after.txt"),
                            "--assets " + dir.path("assets").string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(sent("56 33 0"));
    EXPECT_NE(dump("after.txt").find("MainMenu"), std::string::npos) << dump("after.txt");
}

}  // namespace

// The real `sudoku` binary run as a subprocess: headless, on virtual time,
// driven by scripts, with its host and audio logs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "RunnerHarness.h"
#include "TestImages.h"
#include "game/BoardGeometry.h"
#include "game/StageRules.h"

namespace fs = std::filesystem;
using namespace runner_harness;

namespace {

// Start of a host log line for one call to the host. The three integers follow the trailing space,
// so kNet + "117 3 4" is a whole line and can be compared with ==.
const std::string kNet = "com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V ";

// A dump line with this image at this position, to one decimal.
bool hasSpriteAt(const std::string& dump, const std::string& image, float x, float y) {
    // Both texts must stand on the same dump line. The x and y given are rounded to one decimal as
    // the dump does, so 50.0f, 687.0f looks for "pos=50.0,687.0"; the world position is a separate
    // field and is not compared.
    char pos[64];
    std::snprintf(pos, sizeof pos, "pos=%.1f,%.1f", static_cast<double>(x), static_cast<double>(y));
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        // The space after the file name and after the position ends each match at the end of its
        // field, so a longer value that merely starts the same way does not count.
        if (line.find("image=" + image + " ") != std::string::npos &&
            line.find(std::string(pos) + " ") != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

class RunnerTest : public testing::Test {
protected:
    // Creates the asset folder but not the data folder: a test that puts a save file there before
    // its first run has to create that folder itself.
    void SetUp() override { fs::create_directories(scratch_.path("assets")); }

    fs::path path(const std::string& name) const { return scratch_.path(name); }

    void writeAsset(const std::string& relative, const std::string& content) const {
        // A relative name may contain folders, as in "Level/Easy/Easy12". They are created first
        // because ofstream does not create them. The temporary stream closes at the end of its
        // statement, so the content is on disk before a run starts.
        const fs::path file = scratch_.path("assets") / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

    // Runs the binary with the script and options on the test's data and
    // asset folders; stdout and stderr kept.
    RunResult run(const std::string& script, const std::string& options) {
        // The test's own options come last, so a further --assets among them stands after the
        // fixture's folder in the search order.
        return runHeadless(scratch_.root(), script,
                           "--data " + path("data").string() + " --assets " + path("assets").string() + " " + options);
    }

    // Must stay declared before root_, which is a reference into it: members are initialised in
    // the order of their declaration.
    ScratchDir scratch_{"sudoku_runner"};
    const fs::path& root_ = scratch_.root();
};

TEST_F(RunnerTest, SplashSendsTheRecordAtOnceAndMessage49AfterTwoSeconds) {
    fs::create_directories(path("data"));
    // Written before the first run because the splash reports the record as soon as it starts:
    // "3,4," has to come out as the host call 117 3 4.
    std::ofstream(path("data") / "save_9.plist") << "3,4,";  // 3 wins, 4 losses

    // 1.9 s stops just short of the splash's two seconds, so the record must be in the log while
    // message 49 must not.
    RunResult early = run("wait 1.9\n", "--host-log " + path("host.txt").string());
    ASSERT_EQ(early.exitCode, 0) << early.err;
    std::vector<std::string> host = readLines(path("host.txt"));
    EXPECT_NE(std::find(host.begin(), host.end(), kNet + "117 3 4"), host.end());
    EXPECT_EQ(std::count(host.begin(), host.end(), kNet + "49 0 0"), 0);

    RunResult done =
        run("wait 2.5\ndump " + path("scene.txt").string() + "\n", "--host-log " + path("host.txt").string());
    ASSERT_EQ(done.exitCode, 0) << done.err;
    host = readLines(path("host.txt"));
    const auto record = std::find(host.begin(), host.end(), kNet + "117 3 4");
    const auto end = std::find(host.begin(), host.end(), kNet + "49 0 0");
    // Both iterators have to be valid before they are compared. As they point into the same
    // vector, record < end means that the record was logged first.
    ASSERT_NE(record, host.end());
    ASSERT_NE(end, host.end());
    EXPECT_LT(record, end);
    EXPECT_EQ(std::count(host.begin(), host.end(), kNet + "49 0 0"), 1);
    // 2.5 s: the 0.5 s fade is over and the menu runs.
    EXPECT_NE(readFile(path("scene.txt")).find("\n  MainMenu "), std::string::npos);
}

TEST_F(RunnerTest, AudioLogFollowsTheSoundSetting) {
    RunResult on = run("frames 1\n", "--audio-log " + path("audio.txt").string());
    ASSERT_EQ(on.exitCode, 0) << on.err;
    // The whole log is compared, so an additional, missing or reordered audio call fails the test
    // too.
    EXPECT_EQ(readLines(path("audio.txt")),
              (std::vector<std::string>{"music-volume 1.0", "effect sound/nosound2.ogg"}));

    // Relies on the data folder being there after the first run; without it this stream would fail
    // silently and the second run would start with sound on.
    std::ofstream(path("data") / "save_6.plist") << "0";  // sound off
    RunResult off = run("background\nforeground\n", "--audio-log " + path("audio.txt").string());
    ASSERT_EQ(off.exitCode, 0) << off.err;
    // With sound off the volume is 0.0 and the start-up effect is not logged, yet pausing and
    // resuming still are, music before effects.
    EXPECT_EQ(readLines(path("audio.txt")),
              (std::vector<std::string>{"music-volume 0.0", "music-pause", "effects-pause", "music-resume",
                                        "effects-resume"}));
}

TEST_F(RunnerTest, PlayShowsTheGivensBannerAndStageDigits) {
    // The board position follows from the size of this image, so it must have the same 434 x 434
    // that fromFrame is given below.
    ASSERT_TRUE(writeTestPng(root_ / "assets/ingame/board3.png", 434, 434));
    // 2 + 7 + 72 characters make the 81 cells, row by row. A digit is a given; a letter is a blank
    // cell that carries its answer, so the C in the second cell stands for 3.
    const std::string level =
        "5C"
        "3456789" +
        std::string(72, 'A');
    // The newline makes the file 82 bytes long: a level may be longer than its 81 cells, while one
    // of 80 bytes shows no board.
    writeAsset("Level/Easy/Easy12", level + "\n");
    // Mode 10 with stage 12 leads to Level/Easy/Easy12, and the same 12 supplies the two banner
    // digits checked further down.
    RunResult result = run("frames 12\ndump " + path("scene.txt").string() + "\n",
                           "--play 10 12 --host-log " + path("host.txt").string());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string dump = readFile(path("scene.txt"));
    ASSERT_NE(dump.find("SudokuGame"), std::string::npos) << dump;

    // The frame sits at (240, 425): grid origin (23, 642), cells of 48.
    const game::BoardGeometry g = game::BoardGeometry::fromFrame(240.0f, 425.0f, 434.0f, 434.0f);
    for (int i = 0; i < 9; ++i) {
        // '@' lies between '9' and 'A' in ASCII, so this skips the letters. Here that is i = 1,
        // the C; i = 0 goes on and looks for num_b5.png.
        if (level[i] >= '@') continue;
        const game::BoardPoint centre = g.cellCentre(i, 0);
        EXPECT_TRUE(hasSpriteAt(dump, "ingame/num_b" + std::string(1, level[i]) + ".png", centre.x, centre.y))
            << "cell " << i << "\n"
            << dump;
    }
    // A blank cell must not be drawn as a given by putting its letter into the image name.
    EXPECT_EQ(dump.find("image=ingame/num_bC"), std::string::npos);
    EXPECT_TRUE(hasSpriteAt(dump, "ingame/mode_easy.png", 50.0f, 687.0f)) << dump;
    // Stage 12 is drawn as two sprites, 1 at x = 110 and 2 at x = 123, on the same height.
    EXPECT_TRUE(hasSpriteAt(dump, "ingame/mode_num1.png", 110.0f, 688.0f)) << dump;
    EXPECT_TRUE(hasSpriteAt(dump, "ingame/mode_num2.png", 123.0f, 688.0f)) << dump;
    const std::vector<std::string> host = readLines(path("host.txt"));
    // The second number goes with the mode: 20 for mode 10 here, 21 for mode 11 in the test of
    // missing levels.
    EXPECT_NE(std::find(host.begin(), host.end(), kNet + "112 20 0"), host.end());
}

TEST_F(RunnerTest, PlayChallengeFollowsTheStartTime) {
    const std::int64_t now = 1'750'000'000;
    // The stage comes from the game's own functions, so this checks that the runner feeds them the
    // time from --now, not that the formula is right. If the runner chose another stage, its level
    // would not be in the test's asset folder.
    const int stage = game::pickChallengeStage(game::challengeSeed(now, 0));
    writeAsset("Level/Challenge/Challenge" + std::to_string(stage), std::string(81, '1'));
    RunResult result = run("dump " + path("scene.txt").string() + "\n", "--play 14 1 --now " + std::to_string(now));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string dump = readFile(path("scene.txt"));
    EXPECT_TRUE(hasSpriteAt(dump, "ingame/mode_challenge.png", 72.0f, 687.0f)) << dump;
    EXPECT_NE(dump.find("image=ingame/num_b1.png"), std::string::npos) << dump;
}

TEST_F(RunnerTest, PlayWithAMissingOrShortLevelShowsNoBoard) {
    // No stage 5000 exists anywhere; stage 5001 has one byte too few.
    writeAsset("Level/Normal/Normal5001", std::string(80, 'A'));
    // Exit code 0 is expected for both stages: a level that cannot be played is not a failed run.
    for (const char* stage : {"5000", "5001"}) {
        RunResult result = run("dump " + path("scene.txt").string() + "\n",
                               std::string("--play 11 ") + stage + " --host-log " + path("host.txt").string());
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::string dump = readFile(path("scene.txt"));
        EXPECT_EQ(dump.find("SudokuGame"), std::string::npos) << dump;
        const std::vector<std::string> host = readLines(path("host.txt"));
        EXPECT_EQ(std::find(host.begin(), host.end(), kNet + "112 21 0"), host.end());
        EXPECT_FALSE(fs::exists(path("data") / "GameSaveFile.plist"));
        // Passes when the text is empty or holds nothing but zeros and commas; any other digit, as
        // in "0,1,", fails.
        EXPECT_EQ(readFile(path("data") / "save_15.plist").find_first_not_of("0,"), std::string::npos)
            << readFile(path("data") / "save_15.plist");
    }
}

TEST_F(RunnerTest, AssetFoldersAreSearchedInTheirOrder) {
    // The first --assets folder (the fixture's) holds stage 3 only; the
    // second holds stages 3 and 4, and its stage 3 is never read.
    writeAsset("Level/Easy/Easy3", std::string(81, '1'));
    // The second folder's levels consist of 2s and the first folder's of 1s, so the digit images
    // in the dump tell which folder a level was read from.
    for (const int stage : {3, 4}) {
        const fs::path file = path("more") / ("Level/Easy/Easy" + std::to_string(stage));
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << std::string(81, '2');
    }
    const std::string more = " --assets " + path("more").string();
    // Stage 3 is in both folders and must show the first one's 1s. Stage 4 is missing from the
    // first, so the search has to go on to the second and show 2s.
    for (const auto& [stage, shown, hidden] : {std::tuple{"3", "ingame/num_b1.png", "ingame/num_b2.png"},
                                               std::tuple{"4", "ingame/num_b2.png", "ingame/num_b1.png"}}) {
        RunResult result = run("dump " + path("scene.txt").string() + "\n", std::string("--play 10 ") + stage + more);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::string dump = readFile(path("scene.txt"));
        EXPECT_NE(dump.find(std::string("image=") + shown), std::string::npos) << stage << dump;
        EXPECT_EQ(dump.find(std::string("image=") + hidden), std::string::npos) << stage;
    }
}

TEST_F(RunnerTest, TapOnTheBoardReachesTheTouchLayer) {
    ASSERT_TRUE(writeTestPng(root_ / "assets/ingame/board3.png", 434, 434));
    writeAsset("Level/Easy/Easy1", std::string(81, 'A'));
    // The frame spans y 208..642: design coordinates have their origin
    // bottom-left, so only the last tap is on the board (counted from the
    // top, the first two would be).
    RunResult result = run("tap 240 190\ntap 240 180\ntap 5 5\ntap 240 635\n",
                           "--play 10 1 --audio-log " + path("audio.txt").string());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> audio = readLines(path("audio.txt"));
    // On the 800 high design, y 190 and 180 counted from the top would be 610 and 620, inside
    // 208..642, and 635 would be 165, outside. A flipped axis would therefore give two cursor
    // sounds instead of one.
    EXPECT_EQ(std::count(audio.begin(), audio.end(), "effect sound/cursor.ogg"), 1);
}

// One row of the table: the options for a start on an empty data folder, and a text that the dump
// of its first screen must contain.
struct FirstScreenCase {
    const char* options;
    const char* screen;
};

class RunnerFirstScreen : public RunnerTest, public testing::WithParamInterface<FirstScreenCase> {};

TEST_P(RunnerFirstScreen, LanguageAndCountryAreReportedBeforeLaunch) {
    RunResult result = run("dump " + path("scene.txt").string() + "\n", GetParam().options);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(readFile(path("scene.txt")).find(GetParam().screen), std::string::npos) << readFile(path("scene.txt"));
}

// Language 1 leads to AgreeScene with or without a country, even DE. Language 2 with de leads to
// GDPRScene. Without a language the run begins at InitScene, whether a country is given or not.
INSTANTIATE_TEST_SUITE_P(Table, RunnerFirstScreen,
                         testing::Values(FirstScreenCase{"--language 1", "AgreeScene pos="},
                                         FirstScreenCase{"--language 1 --country DE", "AgreeScene pos="},
                                         FirstScreenCase{"--language 2 --country de", "GDPRScene pos="},
                                         FirstScreenCase{"--country US", "InitScene"},
                                         FirstScreenCase{"", "InitScene"}));

TEST_F(RunnerTest, NativeCommandsReachTheBridgeAndTheRunGoesOn) {
    // doneLanguageCode after launch changes nothing already decided; the run goes on.
    RunResult result = run("native doneLanguageCode 1\nnative doneGooPlayMessage f 7\nwait 2.5\n",
                           "--host-log " + path("host.txt").string());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> host = readLines(path("host.txt"));
    // Message 49 arriving exactly once shows that the splash neither stopped nor started over
    // because of the two calls.
    EXPECT_EQ(std::count(host.begin(), host.end(), kNet + "49 0 0"), 1);
}

struct BadScriptCase {
    const char* script;
    // Part of the expected stderr text. Several rows give no more than the "line N: " prefix,
    // which leaves the wording after it free.
    const char* message;
    int exitCode;  // 2: refused before the run, 1: failed while running
};

class RunnerBadScript : public RunnerTest, public testing::WithParamInterface<BadScriptCase> {};

TEST_P(RunnerBadScript, StopsWithTheLineNumberAndAFailureExit) {
    RunResult result = run(GetParam().script, "--host-log " + path("host.txt").string());
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Table, RunnerBadScript,
                         testing::Values(BadScriptCase{"wait 1\n# fine\nfly 2\n", "line 3: unknown command 'fly'", 2},
                                         BadScriptCase{"tap 1\n", "line 1: ", 2},
                                         BadScriptCase{"frames 1\nnative doneLoginCode maybe\n", "line 2: ", 2},
                                         BadScriptCase{"frames 1\nshot /nonexistent-dir/x/out.png\n", "line 2: ", 1},
                                         BadScriptCase{"dump /nonexistent-dir/x/scene.txt\n",
                                                       "line 1: cannot write dump", 1}));

TEST_F(RunnerTest, ACatalogueNobodyServesNeitherDelaysTheSplashNorStopsTheRun) {
    // Port 9 on 127.0.0.1: nothing answers; the fetch fails in the background.
    RunResult result =
        run("frames 1\n"
            "native NativeMoreSet \"AOS_PACKAGE\" \"png\" \"DE\" \"com.velmora.sudokuGame\" "
            "\"http://127.0.0.1:9/catalogue.json\" 0 0\n"
            "native NativeInstallPackage \"com.velmora.other\"\nwait 2.5\ndownloads\n",
            "--host-log " + path("host.txt").string());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The runner marks a native call it does not handle with "ignored" on stderr, so this shows
    // that both calls were taken.
    EXPECT_EQ(result.err.find("ignored"), std::string::npos) << result.err;
    const std::vector<std::string> host = readLines(path("host.txt"));
    // The catalogue is requested after the first frame, while the splash is still counting.
    // Message 49 within the 2.5 s of virtual time shows that the splash did not wait for the
    // answer.
    EXPECT_EQ(std::count(host.begin(), host.end(), kNet + "49 0 0"), 1);
}

TEST_F(RunnerTest, ShotWritesAPictureOfTheRunningScene) {
    RunResult result = run("shot " + path("shot.png").string() + "\n", "");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // These eight bytes are the PNG signature. The escape \x89 ends before the P because P is not
    // a hexadecimal digit.
    EXPECT_EQ(readFile(path("shot.png")).substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(pngDimensions(path("shot.png")), (std::pair<int, int>{480, 800}));  // the design size
}

TEST_F(RunnerTest, ParseErrorsStopBeforeAnythingRuns) {
    RunResult result = run("wait 3\nbogus\n", "--host-log " + path("host.txt").string());
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find("line 2"), std::string::npos) << result.err;
    EXPECT_TRUE(readLines(path("host.txt")).empty());
}

TEST_F(RunnerTest, BadOptionsAreRefused) {
    // In turn: a mode below 10, stage 0, a language that is not a number, an unknown option and a
    // negative time. Each must print the usage text and fail.
    for (const char* options : {"--play 9 1", "--play 10 0", "--language x", "--bogus", "--now -5"}) {
        RunResult result = run("", options);
        EXPECT_NE(result.exitCode, 0) << options;
        EXPECT_NE(result.err.find("usage: sudoku"), std::string::npos) << options << result.err;
    }
}

TEST_F(RunnerTest, QuitEndsTheRunEarly) {
    RunResult result = run("quit\nwait 2.5\n", "--host-log " + path("host.txt").string());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> host = readLines(path("host.txt"));
    // The wait after quit would have carried the splash past its two seconds, so a missing message
    // 49 shows that the rest of the script was dropped.
    EXPECT_EQ(std::count(host.begin(), host.end(), kNet + "49 0 0"), 0);
}

TEST_F(RunnerTest, ScriptFromStandardInput) {
    std::ofstream(path("stdin.txt")) << "wait 2.5\n";
    // Goes through the shell for the sake of the "<" redirection. The paths are not quoted, so the
    // scratch folder's path must be free of spaces and shell characters.
    const std::string command = std::string(SUDOKU_RUNNER) + " --headless --data " + path("data").string() +
                                " --script - --host-log " + path("host.txt").string() + " <" +
                                path("stdin.txt").string() + " 2>/dev/null";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code; WEXITSTATUS has a meaning only after
    // WIFEXITED has been true.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::vector<std::string> host = readLines(path("host.txt"));
    EXPECT_EQ(std::count(host.begin(), host.end(), kNet + "49 0 0"), 1);
}

TEST_F(RunnerTest, AScriptThatCannotBeReadIsRefusedBeforeAnythingRuns) {
    // A missing file, and a folder (which opens but holds no text).
    fs::create_directories(path("folder"));
    for (const fs::path& script : {path("missing.txt"), path("folder")}) {
        const std::string command = std::string(SUDOKU_RUNNER) + " --headless --data " + path("data").string() +
                                    " --host-log " + path("host.txt").string() + " --script " + script.string() +
                                    " 2>" + path("err.txt").string();
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << script;
        // Compared with exactly 2, the code for a refusal before the run: a shell that cannot
        // start the binary also gives a code other than zero, 127.
        EXPECT_EQ(WEXITSTATUS(status), 2) << script;
        EXPECT_NE(readFile(path("err.txt")).find("cannot read script '" + script.string() + "'"), std::string::npos)
            << readFile(path("err.txt"));
        // The log must not even have been created, so the script has to be read before the host
        // log is opened.
        EXPECT_FALSE(fs::exists(path("host.txt"))) << script;
    }
}

TEST_F(RunnerTest, LogLinesAreWrittenAsTheCallsHappen) {
    // The run stops at its dump into a pipe that nobody reads yet: whatever
    // the logs hold by then was written during the run, not at its end.
    const fs::path pipe = path("scene.fifo");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe for writing blocks until somebody opens it for reading, which holds the
    // runner at its dump after 2.5 s of virtual time.
    std::ofstream(path("script.txt")) << "wait 2.5\ndump " + pipe.string() + "\n";
    // Started without waiting for its end, since the logs have to be read while the runner is
    // still blocked; from here on the test has to reap the process.
    const int runner = startRunner({"--headless", "--data", path("data").string(), "--assets", path("assets").string(),
                                    "--script", path("script.txt").string(), "--host-log", path("host.txt").string(),
                                    "--audio-log", path("audio.txt").string()},
                                   path("out.txt"), path("err.txt"));
    ASSERT_GT(runner, 0);
    const auto has = [](const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    bool written = false;
    // Up to 2400 looks 50 ms apart, about two minutes of real time, so a slow machine does not
    // fail the test; the loop ends as soon as both lines are there.
    for (int i = 0; i < 2400 && !written; ++i) {
        written = has(readLines(path("host.txt")), kNet + "49 0 0") &&
                  has(readLines(path("audio.txt")), "effect sound/nosound2.ogg");
        if (!written) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(written) << "host log:\n"
                         << readFile(path("host.txt")) << "audio log:\n"
                         << readFile(path("audio.txt"));

    // Reading the pipe lets the run go on to its end.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    // O_NONBLOCK lets the open return at once even with no writer on the pipe; a plain open would
    // hang for good if the runner had already died.
    ASSERT_GE(reader, 0);
    std::string dump;
    bool ended = false;
    int exitCode = -1;
    // Again about two minutes, 12000 rounds of 10 ms. The pipe is emptied in each round because a
    // runner facing a full pipe would block and never exit.
    for (int i = 0; i < 12000 && !ended; ++i) {
        char buffer[4096];
        // read gives 0 while no writer has the pipe open and -1 while it is open but empty.
        // Neither proves that the run is over, so waitpid decides that.
        ssize_t got = 0;
        while ((got = ::read(reader, buffer, sizeof buffer)) > 0) dump.append(buffer, static_cast<std::size_t>(got));
        int status = 0;
        ended = ::waitpid(runner, &status, WNOHANG) == runner;
        if (ended) {
            // The runner may have written more between the last read and its exit. Those bytes
            // stay in the pipe while this end is open, so they are fetched once more.
            while ((got = ::read(reader, buffer, sizeof buffer)) > 0)
                dump.append(buffer, static_cast<std::size_t>(got));
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ::close(reader);
    // Reached with the process not yet reaped; after a successful waitpid above, its id must not
    // be waited for again.
    if (!ended) {
        exitCode = finishRunner(runner, 1);  // killed: a failure
    }
    EXPECT_EQ(exitCode, 0) << readFile(path("err.txt"));
    EXPECT_NE(dump.find("\n  MainMenu "), std::string::npos) << dump;
}

TEST_F(RunnerTest, WithoutAScriptAHeadlessRunEndsByItself) {
    const std::string command = std::string(SUDOKU_RUNNER) + " --headless --data " + path("data").string() +
                                " --host-log " + path("host.txt").string() + " 2>" + path("err.txt").string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << readFile(path("err.txt"));
    // The splash ran: its start-up record went out, its two seconds did not pass.
    const std::vector<std::string> host = readLines(path("host.txt"));
    // The data folder holds no record here, so wins and losses are both reported as 0.
    EXPECT_NE(std::find(host.begin(), host.end(), kNet + "117 0 0"), host.end());
    EXPECT_EQ(std::count(host.begin(), host.end(), kNet + "49 0 0"), 0);
}

TEST_F(RunnerTest, EveryNativeEntryPointReachesAHandler) {
    const std::vector<std::string> calls = {
        "doneCountryCode \"KR\"",
        "doneLanguageCode 1",
        "doneLoginCode true",
        "doneAppVersion \"7\" \"1.2.3\"",
        "doneGooPlayMessage f 7",
        "doneGooPlayOtherName \"Kim\" 0",
        "doneGooPlayEnemyNation \"JP\"",
        "doneGooPlayEnemyWinLose 3 4",
        "doneGooPlaySendMsg 5",
        "doneGooPlayAcceptInvite",
        "doneInappPurchase 0",
        "doneInappPrice \"1|2\"",
        "doneInappReward \"3\"",
        "NativeMoreSet \"AOS_PACKAGE\" \"png\" \"kr\" \"com.app\" \"http://x/y.json\" 0 1",
        "NativeInstallPackage \"com.app\""};
    // The first frame lets the launch happen before the calls arrive, and the two frames at the
    // end keep the run going after the last of them.
    std::string script = "frames 1\n";
    for (const std::string& call : calls) script += "native " + call + "\n";
    script += "frames 2\n";
    RunResult result = run(script, "");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> ignored;
    std::istringstream err(result.err);
    for (std::string line; std::getline(err, line);) {
        // An ignored call does not change the exit code checked above, so stderr is searched for
        // the runner's "; ignored" mark line by line.
        if (line.find("; ignored") != std::string::npos) ignored.push_back(line);
    }
    EXPECT_TRUE(ignored.empty()) << result.err;
}

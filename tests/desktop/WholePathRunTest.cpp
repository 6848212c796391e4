// The real `sudoku` binary on the built-in content, driven from a fresh data
// folder the way a player goes: the splash, the main menu (with the day's hint
// gift), Easy, the stage select, stage 1 played to the end with the level's
// own answers, the result with its star, the next stage, and back at the stage
// select with stage 1 marked cleared. Also the Hard lock below 10 stars and
// the resume question at the next visit to a difficulty with a saved game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RunnerHarness.h"

namespace fs = std::filesystem;
using namespace runner_harness;

namespace {

const fs::path kContent = SUDOKU_CONTENT_DIR;
const std::string kNet = "com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V ";

// Screen places the script taps.
const char* const kGiftOk = "tap 240 284";
const char* const kEasy = "tap 123 465";
const char* const kHard = "tap 123 371";
const char* const kStageOne = "tap 60 75";
const char* const kNext = "tap 391 90";
const char* const kPauseMenu = "tap 240 266";
const char* const kYes = "tap 330 182";
const char* const kNo = "tap 150 182";
const char* const kLockOk = "tap 240 182";

// Key presses that enter the level's answers into every cell to solve, from the
// scene's first selection (the centre cell), row by row in a snake.
std::vector<std::string> answerKeys(const std::string& level) {
    std::vector<std::string> keys(4, "key left");
    keys.insert(keys.end(), 4, "key up");
    for (int row = 0; row < 9; ++row) {
        for (int step = 0; step < 9; ++step) {
            const int column = row % 2 == 0 ? step : 8 - step;
            const char cell = level[static_cast<std::size_t>(9 * row + column)];
            if (cell >= 'A' && cell <= 'I') keys.push_back("key " + std::to_string(cell - 'A' + 1));
            if (step < 8) keys.push_back(row % 2 == 0 ? "key right" : "key left");
        }
        if (row < 8) keys.push_back("key down");
    }
    return keys;
}

std::string join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The first line of the dump at or after `from` that holds every part.
std::size_t lineWith(const std::string& dump, std::initializer_list<std::string> parts, std::size_t from = 0) {
    std::size_t start = from;
    while (start < dump.size()) {
        const std::size_t end = dump.find('\n', start);
        const std::string line = dump.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (std::all_of(parts.begin(), parts.end(),
                        [&](const std::string& p) { return line.find(p) != std::string::npos; }))
            return start;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return std::string::npos;
}

class WholePathRun : public testing::Test {
protected:
    RunResult play(const std::string& script) {
        return runHeadless(root_, script,
                           "--data " + data().string() + " --host-log " + (root_ / "host.txt").string() +
                               " --audio-log " + (root_ / "audio.txt").string() + " --now 1750000000");
    }

    fs::path data() const { return root_ / "data"; }
    std::string dump(const std::string& name) const { return readFile(root_ / name); }
    std::string dumpCommand(const std::string& name) const { return "dump " + (root_ / name).string(); }
    std::string shotCommand(const std::string& name) const { return "shot " + (root_ / name).string(); }
    std::string record(int kind) const { return readFile(data() / ("save_" + std::to_string(kind) + ".plist")); }

    void writeRecord(int kind, const std::string& text) const {
        fs::create_directories(data());
        std::ofstream(data() / ("save_" + std::to_string(kind) + ".plist")) << text;
    }

    ScratchDir scratch_{"sudoku_whole_path"};
    const fs::path& root_ = scratch_.root();
};

}  // namespace

TEST_F(WholePathRun, FreshPlayerClearsEasyStageOneAndGoesOnToStageTwo) {
    const std::string level = readFile(kContent / "Level/Easy/Easy1").substr(0, 81);
    ASSERT_EQ(level.size(), 81u) << "no level pack in " << kContent;

    std::vector<std::string> script = {
        "wait 3",  // the splash and its fade
        dumpCommand("menu.txt"),
        kGiftOk,
        "frames 10",
        kEasy,
        "frames 3",
        dumpCommand("select.txt"),
        kStageOne,
        "wait 1",
        dumpCommand("stage1.txt"),
    };
    const std::vector<std::string> keys = answerKeys(level);
    script.insert(script.end(), keys.begin(), keys.end());
    const std::vector<std::string> rest = {
        "frames 3",
        dumpCommand("result.txt"),
        kNext,
        "wait 1",
        dumpCommand("stage2.txt"),
        // Back through the pause popup's menu button and the leave question.
        "key back",
        "frames 3",
        kPauseMenu,
        "frames 3",
        kYes,
        "wait 1",
        dumpCommand("menu2.txt"),
        kEasy,
        "frames 3",
        dumpCommand("select2.txt"),
    };
    script.insert(script.end(), rest.begin(), rest.end());
    const RunResult run = play(join(script));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> host = readLines(root_ / "host.txt");
    const std::vector<std::string> audio = readLines(root_ / "audio.txt");

    // The main menu with the first visit's hint gift over it.
    const std::string menu = dump("menu.txt");
    EXPECT_NE(menu.find("\n  MainMenu "), std::string::npos) << menu;
    EXPECT_NE(menu.find("image=item/text_everyday.png"), std::string::npos) << menu;
    EXPECT_TRUE(hasLine(host, kNet + "123 -1 0"));
    EXPECT_TRUE(hasLine(audio, "music sound/title.ogg loop"));

    // The stage select of Easy at its first window.
    const std::string select = dump("select.txt");
    EXPECT_NE(select.find("\n  StageSelectLayer "), std::string::npos) << select;
    EXPECT_NE(select.find("image=ingame/mode_easy.png"), std::string::npos);
    EXPECT_EQ(lineWith(select, {"image=select/clear.png", "visible=1"}), std::string::npos);
    EXPECT_TRUE(hasLine(audio, "music sound/stage_select.ogg loop"));

    // Stage 1 of Easy is played.
    const std::string stage1 = dump("stage1.txt");
    EXPECT_NE(stage1.find("\n  SudokuGame "), std::string::npos) << stage1;
    EXPECT_NE(stage1.find("image=ingame/mode_num1.png"), std::string::npos);

    // The result: "clear" and one star, menu, retry and next.
    const std::string result = dump("result.txt");
    EXPECT_NE(result.find("ResultLayer "), std::string::npos) << result;
    EXPECT_NE(result.find("image=result/clear.png"), std::string::npos);
    EXPECT_NE(result.find("image=result/star.png"), std::string::npos);
    EXPECT_NE(result.find("image=result/star_num1.png"), std::string::npos);
    EXPECT_NE(result.find("image=result/button_next.png"), std::string::npos);
    EXPECT_EQ(result.find("image=result/unlock_hard.png"), std::string::npos);
    EXPECT_TRUE(hasLine(audio, "effect sound/clear.ogg"));
    // The clear reported to the host: 1 star in all, 1 cleared stage of Easy.
    const auto stars = std::find(host.begin(), host.end(), kNet + "116 1 0");
    ASSERT_NE(stars, host.end());
    ASSERT_NE(stars + 1, host.end());
    EXPECT_EQ(*(stars + 1), kNet + "113 1 0");
    // The records: one star, four hints and the day's gift, stage 1 marked.
    EXPECT_EQ(record(1).substr(0, 4), "1,5,");
    const std::string cleared = record(10);
    ASSERT_EQ(cleared.size(), 2000u);
    EXPECT_EQ(cleared[0], '1');
    EXPECT_EQ(std::count(cleared.begin(), cleared.end(), '1'), 1);

    // Next: stage 2 of Easy.
    const std::string stage2 = dump("stage2.txt");
    EXPECT_NE(stage2.find("\n  SudokuGame "), std::string::npos) << stage2;
    EXPECT_NE(stage2.find("image=ingame/mode_num2.png"), std::string::npos) << stage2;
    EXPECT_EQ(stage2.find("ResultLayer"), std::string::npos);

    // Back at the stage select, stage 1 shows its clear mark, and only it.
    EXPECT_NE(dump("menu2.txt").find("\n  MainMenu "), std::string::npos);
    EXPECT_TRUE(hasLine(host, kNet + "127 -1 0"));
    const std::string select2 = dump("select2.txt");
    ASSERT_NE(select2.find("\n  StageSelectLayer "), std::string::npos) << select2;
    // The button of stage 1 (tag 16) holds the one visible clear mark.
    const std::size_t button = lineWith(select2, {"image=select/stage.png", "tag=16 "});
    ASSERT_NE(button, std::string::npos);
    const std::size_t mark = lineWith(select2, {"image=select/clear.png", "visible=1"});
    ASSERT_NE(mark, std::string::npos);
    EXPECT_GT(mark, button);
    EXPECT_LT(mark, lineWith(select2, {"image=select/stage.png", "tag=17 "}));
    EXPECT_EQ(lineWith(select2, {"image=select/clear.png", "visible=1"}, select2.find('\n', mark)), std::string::npos);
}

TEST_F(WholePathRun, HardShowsItsLockBelowTenStarsAndOpensAtTen) {
    writeRecord(1, "9,4,0,");
    writeRecord(2, "20250615,0,");  // the day's gift already given
    RunResult run = play(join({"wait 3", kHard, "frames 3", dumpCommand("locked.txt"), shotCommand("locked.png"),
                               kLockOk, "frames 10", dumpCommand("closed.txt")}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string locked = dump("locked.txt");
    EXPECT_NE(locked.find("\n  MainMenu "), std::string::npos) << locked;
    EXPECT_NE(locked.find("NoticePopup"), std::string::npos) << locked;
    EXPECT_NE(locked.find("text=\"★10 acquisition needs.\""), std::string::npos) << locked;
    EXPECT_EQ(dump("closed.txt").find("NoticePopup"), std::string::npos);
    EXPECT_TRUE(hasLine(readLines(root_ / "host.txt"), kNet + "126 -1 0"));

    writeRecord(1, "10,4,0,");
    run = play(join({"wait 3", kHard, "frames 3", dumpCommand("open.txt")}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string open = dump("open.txt");
    EXPECT_NE(open.find("\n  StageSelectLayer "), std::string::npos) << open;
    EXPECT_NE(open.find("image=ingame/mode_hard.png"), std::string::npos);
}

TEST_F(WholePathRun, SavedGameAsksAtTheNextVisitAndBothAnswersDoWhatTheySay) {
    writeRecord(2, "20250615,0,");
    // A move in Easy stage 1, then out through the pause popup.
    const std::string level = readFile(kContent / "Level/Easy/Easy1").substr(0, 81);
    ASSERT_EQ(level.size(), 81u);
    const std::vector<std::string> keys = answerKeys(level);
    const auto firstDigit = std::find_if(
        keys.begin(), keys.end(), [](const std::string& k) { return k.size() == 5 && k[4] >= '1' && k[4] <= '9'; });
    ASSERT_NE(firstDigit, keys.end());
    std::vector<std::string> script = {"wait 3", kEasy, "frames 3", kStageOne, "wait 1"};
    script.insert(script.end(), keys.begin(), firstDigit + 1);
    const std::vector<std::string> rest = {
        "frames 2",
        "key back",
        "frames 3",
        kPauseMenu,
        "frames 3",
        kYes,
        "wait 1",
        kEasy,
        "frames 3",
        dumpCommand("asked.txt"),
        kYes,
        "wait 1",
        dumpCommand("resumed.txt"),
        "key back",
        "frames 3",
        kPauseMenu,
        "frames 3",
        kYes,
        "wait 1",
        kEasy,
        "frames 3",
        kNo,
        "frames 3",
        dumpCommand("declined.txt"),
    };
    script.insert(script.end(), rest.begin(), rest.end());
    const RunResult run = play(join(script));
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::string asked = dump("asked.txt");
    EXPECT_NE(asked.find("\n  MainMenu "), std::string::npos) << asked;
    EXPECT_NE(asked.find("NoticePopup"), std::string::npos) << asked;
    EXPECT_NE(asked.find("[Easy] - [Stage 1]"), std::string::npos) << asked;
    // Yes: the saved stage again, the entered digit in place.
    const std::string resumed = dump("resumed.txt");
    EXPECT_NE(resumed.find("\n  SudokuGame "), std::string::npos) << resumed;
    EXPECT_NE(resumed.find("image=ingame/mode_num1.png"), std::string::npos);
    // No: the saved game is gone and the stage select of Easy opens.
    const std::string declined = dump("declined.txt");
    EXPECT_NE(declined.find("\n  StageSelectLayer "), std::string::npos) << declined;
    EXPECT_NE(declined.find("image=ingame/mode_easy.png"), std::string::npos);
    EXPECT_FALSE(fs::exists(data() / "save_3.plist"));
}

TEST_F(WholePathRun, KeysAloneTakeAFreshPlayerFromTheMenuThroughStageOneToStageTwo) {
    const std::string level = readFile(kContent / "Level/Easy/Easy1").substr(0, 81);
    ASSERT_EQ(level.size(), 81u) << "no level pack in " << kContent;
    // Each screen's focus starts where its next step is: the gift's OK, the
    // menu's EASY, the next stage to play, the result's NEXT.
    std::vector<std::string> script = {"wait 3",     "key enter", "frames 10", "key enter", "frames 3",
                                       dumpCommand("select.txt"), "key enter", "wait 1",    dumpCommand("stage1.txt")};
    const std::vector<std::string> keys = answerKeys(level);
    script.insert(script.end(), keys.begin(), keys.end());
    for (const char* line : {"frames 3", "key enter", "wait 1"}) script.emplace_back(line);
    script.push_back(dumpCommand("stage2.txt"));
    const RunResult run = play(join(script));
    ASSERT_EQ(run.exitCode, 0) << run.err;

    EXPECT_NE(dump("select.txt").find("\n  StageSelectLayer "), std::string::npos) << dump("select.txt");
    EXPECT_NE(dump("stage1.txt").find("image=ingame/mode_num1.png"), std::string::npos) << dump("stage1.txt");
    EXPECT_EQ(record(10)[0], '1');
    const std::string stage2 = dump("stage2.txt");
    EXPECT_NE(stage2.find("\n  SudokuGame "), std::string::npos) << stage2;
    EXPECT_NE(stage2.find("image=ingame/mode_num2.png"), std::string::npos) << stage2;
    EXPECT_EQ(stage2.find("ResultLayer"), std::string::npos);
}

TEST_F(WholePathRun, KeysAloneGoThroughTheMenusPopupsAndThePausePopup) {
    const std::vector<std::string> script = {
        "wait 3", "key enter", "frames 10", dumpCommand("menu.txt"),  // the gift's OK
        // The exit question: Tab goes from its YES round to NO, Enter answers.
        "key back", "frames 10", dumpCommand("exit.txt"), "key tab", "key enter", "frames 10",
        dumpCommand("stayed.txt"),
        // The settings popup, above EASY's back button and right of it; Escape closes it.
        "key up", "key right", "key enter", "frames 10", dumpCommand("settings.txt"), "key back", "frames 20",
        dumpCommand("closed.txt"),
        // Into stage 1, its pause popup, and CONTINUE.
        "key enter", "frames 10", "key enter", "wait 1", "key back", "frames 10", dumpCommand("pause.txt"),
        "key enter", "frames 20", dumpCommand("continued.txt")};
    const RunResult run = play(join(script));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto shows = [&](const std::string& name, const std::string& what) {
        return dump(name).find(what) != std::string::npos;
    };
    EXPECT_TRUE(shows("menu.txt", "\n  MainMenu ") && !shows("menu.txt", "item/text_everyday.png"))
        << dump("menu.txt");
    EXPECT_TRUE(shows("exit.txt", "NoticePopup") && shows("exit.txt", "Are you sure")) << dump("exit.txt");
    EXPECT_TRUE(shows("stayed.txt", "\n  MainMenu ") && !shows("stayed.txt", "NoticePopup")) << dump("stayed.txt");
    EXPECT_TRUE(shows("settings.txt", "PopupLayer")) << dump("settings.txt");
    EXPECT_FALSE(shows("closed.txt", "PopupLayer")) << dump("closed.txt");
    EXPECT_TRUE(shows("pause.txt", "\n  SudokuGame ") && shows("pause.txt", "PopupLayer")) << dump("pause.txt");
    EXPECT_TRUE(shows("continued.txt", "\n  SudokuGame ") && !shows("continued.txt", "PopupLayer"))
        << dump("continued.txt");
}

TEST_F(WholePathRun, FOneShowsTheKeysHelpOverTheScreenAndAnyKeyClosesIt) {
    const std::vector<std::string> script = {
        "wait 3",          "key enter",     "frames 5",  shotCommand("menu.png"), "key f1",
        "frames 1",        shotCommand("help.png"), "key back", "frames 10",      shotCommand("closed.png"),
        dumpCommand("closed.txt"), "key f1", "frames 1", "tap 240 400", "frames 10", shotCommand("clicked.png")};
    const RunResult run = play(join(script));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string menu = readFile(root_ / "menu.png");
    ASSERT_FALSE(menu.empty());
    EXPECT_NE(readFile(root_ / "help.png"), menu);
    // Escape only closed the help: no exit question under it.
    EXPECT_EQ(readFile(root_ / "closed.png"), menu);
    EXPECT_EQ(dump("closed.txt").find("NoticePopup"), std::string::npos);
    // A click closes it too, and reaches no button below.
    EXPECT_EQ(readFile(root_ / "clicked.png"), menu);
}

TEST_F(WholePathRun, EndTakesTheStageListToItsLastStages) {
    // Once the list has glided to rest, Enter plays the focused stage there.
    const RunResult run = play(join({"wait 3", "key enter", "frames 10", "key enter", "frames 10", "key end",
                                     "wait 3", "key enter", "wait 1", dumpCommand("far.txt")}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string far = dump("far.txt");
    ASSERT_NE(far.find("\n  SudokuGame "), std::string::npos) << far;
    // A stage of four digits, 19xx, near the end of the 2000.
    std::size_t digits = 0;
    for (std::size_t at = far.find("image=ingame/mode_num"); at != std::string::npos;
         at = far.find("image=ingame/mode_num", at + 1)) {
        ++digits;
    }
    EXPECT_EQ(digits, 4u) << far;
    EXPECT_NE(far.find("image=ingame/mode_num1.png"), std::string::npos);
    EXPECT_NE(far.find("image=ingame/mode_num9.png"), std::string::npos);
}

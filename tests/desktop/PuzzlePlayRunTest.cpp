// The real `sudoku` binary plays real stages of the built-in pack from start
// to completion, by taps on the board and the keypad and by keys alone,
// using each level's own answers: what the dumps show at the cells as the
// game goes, undo and redo, the clock in virtual time, the record files and
// the sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RunnerHarness.h"
#include "game/BoardGeometry.h"

namespace fs = std::filesystem;
using namespace runner_harness;

namespace {

const fs::path kContent = SUDOKU_CONTENT_DIR;

// The board frame of the content pack: 452 x 452 at (240, 425).
const game::BoardGeometry kBoard = game::BoardGeometry::fromFrame(240.0f, 425.0f, 452.0f, 452.0f);

struct Cell {
    int x = 0;
    int y = 0;
    int answer = 0;  // 0 for a given
    int given = 0;   // the given digit, 0 for a cell to solve
};

std::vector<Cell> readLevel(int stage) {
    const std::string level = readFile(kContent / "Level/Easy" / ("Easy" + std::to_string(stage)));
    std::vector<Cell> cells;
    for (int i = 0; i < 81 && i < static_cast<int>(level.size()); ++i) {
        const char b = level[static_cast<std::size_t>(i)];
        Cell cell{i % 9, i / 9, 0, 0};
        if (b >= 'A' && b <= 'I') cell.answer = b - 'A' + 1;
        if (b >= '1' && b <= '9') cell.given = b - '0';
        cells.push_back(cell);
    }
    return cells;
}

std::string point(float x, float y) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f,%.1f", static_cast<double>(x), static_cast<double>(y));
    return text;
}

std::string centreOf(int x, int y) {
    const game::BoardPoint p = kBoard.cellCentre(x, y);
    return point(p.x, p.y);
}

std::string tapCell(int x, int y) {
    const game::BoardPoint p = kBoard.cellCentre(x, y);
    return "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

std::string tapKey(int digit) {
    const int k = digit - 1;
    return "tap " + std::to_string(146 + 95 * (k % 3)) + " " + std::to_string(147 - 58 * (k / 3)) + "\n";
}

// The images of the visible sprites at a cell's centre, sorted.
std::vector<std::string> imagesAt(const std::string& dump, int x, int y) {
    std::vector<std::string> images;
    const std::string at = centreOf(x, y);
    for (const DumpSprite& s : spritesOf(dump)) {
        if (s.field("world") == at && s.field("visible") == "1") images.push_back(s.field("image"));
    }
    std::sort(images.begin(), images.end());
    return images;
}

int countAt(const std::string& dump, int x, int y, const std::string& image) {
    const auto images = imagesAt(dump, x, y);
    return static_cast<int>(std::count(images.begin(), images.end(), image));
}

// The dump's lines as a sorted list, without the clock's digits (they count on)
// and, when asked, without the undo and redo buttons.
std::vector<std::string> sceneLines(const std::string& dump, bool withHistoryButtons = true) {
    std::vector<std::string> lines;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        if (line.find("ingame/time_num") != std::string::npos) continue;
        if (!withHistoryButtons &&
            (line.find("ingame/undo.png") != std::string::npos || line.find("ingame/redo.png") != std::string::npos)) {
            continue;
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The clock's eight sprites, right to left, as their pictures' digits ("00:00:03" reads "30:00:00").
std::string clockOf(const std::string& dump) {
    std::string shown;
    for (const DumpSprite& s : spritesOf(dump)) {
        const std::string image = s.field("image");
        if (image.rfind("ingame/time_num", 0) != 0) continue;
        const std::string digit = image.substr(15, image.size() - 19);
        shown += digit == "10" ? ":" : digit;
    }
    return shown;
}

// Whether `wanted` appears in `lines` in this order (other lines between).
bool inOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
    auto at = lines.begin();
    for (const std::string& w : wanted) {
        at = std::find(at, lines.end(), w);
        if (at == lines.end()) return false;
        ++at;
    }
    return true;
}

class PuzzlePlayRun : public testing::Test {
protected:
    RunResult play(int stage, const std::string& script) {
        return runHeadless(root_, script,
                           "--data " + (root_ / "data").string() + " --play 10 " + std::to_string(stage) +
                               " --now 1750000000 --audio-log " + (root_ / "audio.txt").string());
    }
    std::string dumpTo(const std::string& name) const { return "dump " + (root_ / name).string() + "\n"; }
    std::string dumped(const std::string& name) const { return readFile(root_ / name); }

    ScratchDir scratch_{"sudoku_puzzle_run"};
    const fs::path& root_ = scratch_.root();
};

}  // namespace

TEST_F(PuzzlePlayRun, ARealStagePlayedByTapsFromStartToCompletion) {
    const std::vector<Cell> cells = readLevel(1);
    ASSERT_EQ(cells.size(), 81u) << "no level pack in " << kContent;
    std::vector<Cell> blanks;
    for (const Cell& c : cells) {
        if (c.answer != 0) blanks.push_back(c);
    }
    ASSERT_GE(blanks.size(), 4u);
    const Cell memoCell = blanks[0];
    const Cell wrongCell = blanks[1];
    // A digit given in the wrong cell's row: a conflict with that given.
    Cell rowGiven{};
    for (const Cell& c : cells) {
        if (c.y == wrongCell.y && c.given != 0 && c.given != wrongCell.answer) rowGiven = c;
    }
    ASSERT_NE(rowGiven.given, 0);
    const int otherMemo = memoCell.answer % 9 + 1;

    std::string script = "wait 2\n" + dumpTo("clock.txt");
    // Memos: the memo button, two digits, the memo button again.
    script += tapCell(memoCell.x, memoCell.y) + "tap 50 44\n" + tapKey(memoCell.answer) + tapKey(otherMemo) +
              "tap 50 44\nwait 0.3\n" + dumpTo("memo.txt");
    // A conflict with a given of the row, then erased.
    script += tapCell(wrongCell.x, wrongCell.y) + tapKey(rowGiven.given) + "wait 0.3\n" + dumpTo("conflict.txt");
    script += "tap 431 89\nwait 0.3\n" + dumpTo("erased.txt");
    // The answers, with undo and redo around the third one.
    for (std::size_t i = 1; i < blanks.size(); ++i) {
        const Cell& c = blanks[i];
        script += tapCell(c.x, c.y) + tapKey(c.answer);
        if (i == 2) script += "wait 0.3\n" + dumpTo("a.txt");
        if (i == 3) {
            script += "wait 0.3\n" + dumpTo("b.txt");
            script += "tap 355 695\nwait 0.3\n" + dumpTo("undone.txt");
            script += "tap 405 695\nwait 0.3\n" + dumpTo("redone.txt");
        }
    }
    // The memo cell last: its memo of the answer gives way to the digit.
    script += tapCell(memoCell.x, memoCell.y) + tapKey(memoCell.answer) + "frames 2\n" + dumpTo("done.txt");
    script += "wait 2\n" + dumpTo("after.txt");

    const RunResult run = play(1, script);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // The clock counted two seconds of virtual time.
    EXPECT_EQ(clockOf(dumped("clock.txt")), "20:00:00");

    // Two memos in one container at the memo cell, its row, column and box highlighted.
    const std::string memo = dumped("memo.txt");
    EXPECT_EQ(countAt(memo, memoCell.x, memoCell.y, "ingame/cell_memo.png"), 1) << memo;
    EXPECT_EQ(countAt(memo, memoCell.x, memoCell.y, "ingame/cell_memo" + std::to_string(memoCell.answer) + ".png"), 1);
    EXPECT_EQ(countAt(memo, memoCell.x, memoCell.y, "ingame/cell_memo" + std::to_string(otherMemo) + ".png"), 1);
    EXPECT_EQ(countAt(memo, memoCell.x, memoCell.y, "ingame/cursor1.png"), 1);
    int area = 0;
    for (const DumpSprite& s : spritesOf(memo)) area += s.field("image") == "ingame/cursor2.png" ? 1 : 0;
    EXPECT_EQ(area, 20);

    // The wrong digit and the given it repeats both carry a warning; the same digits are marked.
    const std::string conflict = dumped("conflict.txt");
    EXPECT_EQ(countAt(conflict, wrongCell.x, wrongCell.y, "ingame/num" + std::to_string(rowGiven.given) + ".png"), 1);
    EXPECT_EQ(countAt(conflict, wrongCell.x, wrongCell.y, "ingame/cursor_warning.png"), 1) << conflict;
    EXPECT_EQ(countAt(conflict, rowGiven.x, rowGiven.y, "ingame/cursor_warning.png"), 1);
    EXPECT_EQ(countAt(conflict, rowGiven.x, rowGiven.y, "ingame/cursor_same.png"), 1);
    const std::string erased = dumped("erased.txt");
    EXPECT_EQ(countAt(erased, wrongCell.x, wrongCell.y, "ingame/cursor_warning.png"), 0);
    EXPECT_EQ(countAt(erased, rowGiven.x, rowGiven.y, "ingame/cursor_warning.png"), 0);
    EXPECT_TRUE(imagesAt(erased, wrongCell.x, wrongCell.y) == std::vector<std::string>{"ingame/cursor1.png"});

    // Undo brings back the earlier scene (the redo button now reacts), redo the later one exactly.
    EXPECT_EQ(sceneLines(dumped("undone.txt"), false), sceneLines(dumped("a.txt"), false));
    EXPECT_NE(sceneLines(dumped("undone.txt")), sceneLines(dumped("a.txt")));
    EXPECT_EQ(sceneLines(dumped("redone.txt")), sceneLines(dumped("b.txt")));

    // Completion: the result screen, the stars and the clear record; the clock stopped.
    const std::string done = dumped("done.txt");
    EXPECT_NE(done.find("ResultLayer"), std::string::npos) << done;
    EXPECT_EQ(clockOf(done), clockOf(dumped("after.txt")));
    const std::string record = readFile(root_ / "data" / "save_10.plist");
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(record[0], '1');
    EXPECT_EQ(readFile(root_ / "data" / "save_1.plist").rfind("1,", 0), 0u)
        << readFile(root_ / "data" / "save_1.plist");

    // The sounds in their order.
    const std::vector<std::string> audio = readLines(root_ / "audio.txt");
    EXPECT_TRUE(
        inOrder(audio, {"effect sound/cursor.ogg", "effect sound/button_common.ogg", "effect sound/memo.ogg",
                        "effect sound/memo.ogg", "effect sound/button_common.ogg", "effect sound/cursor.ogg",
                        "effect sound/d_check.ogg", "effect sound/button_numpad.ogg", "effect sound/erase.ogg",
                        "effect sound/button_numpad.ogg", "effect sound/button_common.ogg",
                        "effect sound/button_common.ogg", "effect sound/button_numpad.ogg", "effect sound/clear.ogg"}))
        << readFile(root_ / "audio.txt");
}

TEST_F(PuzzlePlayRun, ARealStagePlayedByKeysAlone) {
    const std::vector<Cell> cells = readLevel(2);
    ASSERT_EQ(cells.size(), 81u);
    std::vector<Cell> blanks;
    for (const Cell& c : cells) {
        if (c.answer != 0) blanks.push_back(c);
    }
    ASSERT_GE(blanks.size(), 3u);
    int x = 4;
    int y = 4;
    std::string script;
    const auto moveTo = [&](const Cell& c) {
        for (int i = 0; i < (c.x - x + 9) % 9; ++i) script += "key right\n";
        for (int i = 0; i < (y - c.y + 9) % 9; ++i) script += "key up\n";
        x = c.x;
        y = c.y;
    };
    // A memo by the space key, erased by backspace.
    moveTo(blanks[0]);
    script += "key space\nkey " + std::to_string(blanks[0].answer) + "\nkey space\nwait 0.3\n" + dumpTo("memo.txt");
    script += "key backspace\n";
    for (std::size_t i = 0; i < blanks.size(); ++i) {
        moveTo(blanks[i]);
        script += "key " + std::to_string(blanks[i].answer) + "\n";
        if (i == 0) script += "wait 0.3\n" + dumpTo("a.txt");
        if (i == 1) {
            script += "wait 0.3\n" + dumpTo("b.txt");
            script += "key q\nwait 0.3\n" + dumpTo("undone.txt") + "key e\nwait 0.3\n" + dumpTo("redone.txt");
        }
    }
    script += "frames 2\n" + dumpTo("done.txt");

    const RunResult run = play(2, script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string memo = dumped("memo.txt");
    EXPECT_EQ(countAt(memo, blanks[0].x, blanks[0].y, "ingame/cell_memo" + std::to_string(blanks[0].answer) + ".png"),
              1)
        << memo;
    EXPECT_EQ(
        countAt(dumped("a.txt"), blanks[0].x, blanks[0].y, "ingame/num" + std::to_string(blanks[0].answer) + ".png"),
        1);
    EXPECT_EQ(sceneLines(dumped("undone.txt"), false), sceneLines(dumped("a.txt"), false));
    EXPECT_EQ(sceneLines(dumped("redone.txt")), sceneLines(dumped("b.txt")));
    EXPECT_NE(dumped("done.txt").find("ResultLayer"), std::string::npos);
    EXPECT_EQ(readFile(root_ / "data" / "save_10.plist").substr(0, 2), "01");
    // Keys make no touch sounds; each digit key one entry sound.
    const std::vector<std::string> audio = readLines(root_ / "audio.txt");
    EXPECT_EQ(std::count(audio.begin(), audio.end(), "effect sound/cursor.ogg"), 0);
    EXPECT_EQ(std::count(audio.begin(), audio.end(), "effect sound/button_numpad.ogg"),
              static_cast<std::ptrdiff_t>(blanks.size()));
}

TEST_F(PuzzlePlayRun, TheClockStopsWhilePaused) {
    const RunResult run = play(1, "wait 3\n" + dumpTo("before.txt") + "tap 455 695\nwait 4\n" + dumpTo("paused.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(clockOf(dumped("before.txt")), "30:00:00");
    EXPECT_EQ(clockOf(dumped("paused.txt")), "30:00:00");
    EXPECT_NE(dumped("paused.txt").find("PopupLayer"), std::string::npos);
}

// A stage that cannot be loaded (no level file, or a damaged one) says so on
// its screen, sends and stores nothing, and a tap or the back key leads out.
struct RefusedCase {
    const char* name;
    int stage;
    const char* levelFile;  // written into an asset folder searched first; nullptr: none
    const char* wayOut;
};

class PuzzlePlayRefused : public PuzzlePlayRun, public testing::WithParamInterface<RefusedCase> {};

TEST_P(PuzzlePlayRefused, AStageThatCannotBeLoadedSaysSoAndLeadsOut) {
    const RefusedCase& c = GetParam();
    std::string options = "--data " + (root_ / "data").string() + " --play 10 " + std::to_string(c.stage) +
                          " --now 1750000000 --host-log " + (root_ / "host.txt").string();
    if (c.levelFile != nullptr) {
        const fs::path assets = root_ / "assets";
        fs::create_directories(assets / "Level/Easy");
        std::ofstream(assets / "Level/Easy" / ("Easy" + std::to_string(c.stage))) << c.levelFile;
        options += " --assets " + assets.string();
    }
    const fs::path shot = root_ / "refused.png";
    const RunResult run = runHeadless(root_,
                                      "frames 2\n" + dumpTo("refused.txt") + "shot " + shot.string() + "\n" +
                                          c.wayOut + "\nframes 3\n" + dumpTo("menu.txt"),
                                      options);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("stage " + std::to_string(c.stage) + " of mode 10 cannot be played"), std::string::npos)
        << run.err;
    const std::string refused = dumped("refused.txt");
    EXPECT_NE(refused.find("\n  RefusedStage "), std::string::npos) << refused;
    EXPECT_NE(refused.find("\n    Label text=\"This stage could not be loaded.\" pos=240.0,420.0 "), std::string::npos)
        << refused;
    EXPECT_NE(refused.find("\n    Label text=\"Tap or press back to return to the menu.\" pos=240.0,380.0 "),
              std::string::npos)
        << refused;
    EXPECT_EQ(pngDimensions(shot), std::make_pair(480, 800));
    EXPECT_NE(dumped("menu.txt").find("MainMenu"), std::string::npos);
    // The stage sent nothing ("puzzle created" is message 112) and kept no game.
    for (const std::string& line : readLines(root_ / "host.txt")) EXPECT_EQ(line.find(" 112 "), std::string::npos);
    EXPECT_FALSE(fs::exists(root_ / "data" / "GameSaveFile.plist"));
    EXPECT_FALSE(fs::exists(root_ / "data" / "undoData.dat"));
}

INSTANTIATE_TEST_SUITE_P(Table, PuzzlePlayRefused,
                         testing::Values(RefusedCase{"MissingByTheBackKey", 2001, nullptr, "key back"},
                                         RefusedCase{"DamagedByATap", 5, "12345678", "tap 240 600"}),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// A game in progress seen from outside: the real `sudoku` binary plays real
// stages of the built-in pack by keys, is ended or killed, and is started
// again on the same data folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "RunnerHarness.h"

namespace fs = std::filesystem;
using namespace runner_harness;

namespace {

const fs::path kContent = SUDOKU_CONTENT_DIR;
constexpr int kEasy = 10;

// The blank cells of an Easy stage, row-major, with their answers.
struct Blank {
    int x, y, answer;
};

std::vector<Blank> blanksOf(int stage) {
    const std::string level = readFile(kContent / "Level/Easy" / ("Easy" + std::to_string(stage)));
    std::vector<Blank> blanks;
    for (int i = 0; i < 81 && i < static_cast<int>(level.size()); ++i) {
        const char c = level[static_cast<std::size_t>(i)];
        if (c >= 'A' && c <= 'I') blanks.push_back({i % 9, i / 9, c - 'A' + 1});
    }
    return blanks;
}

bool centreIsBlank(int stage) {
    for (const Blank& blank : blanksOf(stage)) {
        if (blank.x == 4 && blank.y == 4) return true;
    }
    return false;
}

// A script of key presses; the cursor starts on the centre cell.
class Moves {
public:
    // Arrow keys from the cursor to the cell.
    Moves& go(int x, int y) {
        for (; curX_ < x; ++curX_) key("right");
        for (; curX_ > x; --curX_) key("left");
        for (; curY_ < y; ++curY_) key("down");
        for (; curY_ > y; --curY_) key("up");
        return *this;
    }
    Moves& go(const Blank& cell) { return go(cell.x, cell.y); }
    Moves& key(const std::string& name) {
        text_ += "key " + name + "\n";
        return *this;
    }
    // A key that changes the board (and so saves): a frame follows it.
    Moves& move(const std::string& name) {
        key(name);
        frames(2);
        ++count_;
        return *this;
    }
    Moves& frames(int n) {
        text_ += "frames " + std::to_string(n) + "\n";
        frames_ += n;
        return *this;
    }
    // Runs frames until the count of frames is `phase` past a whole second, so
    // that what follows within a few frames happens within one clock second.
    Moves& toSecondPhase(int phase) {
        const int pad = ((phase - frames_) % 60 + 60) % 60;
        return pad > 0 ? frames(pad) : *this;
    }
    Moves& line(const std::string& command) {
        text_ += command + "\n";
        return *this;
    }
    const std::string& text() const { return text_; }
    int count() const { return count_; }

private:
    std::string text_;
    int curX_ = 4;
    int curY_ = 4;
    int count_ = 0;
    int frames_ = 0;
};

// Frames for a digit's pop to end before a dump.
constexpr int kSettle = 12;

// A scene dump's lines in a fixed order: what is drawn, whatever the order in
// which the digits arrived (a resume draws them row by row).
std::multiset<std::string> sceneOf(const std::string& dump) {
    std::multiset<std::string> lines;
    std::size_t start = 0;
    while (start < dump.size()) {
        const std::size_t end = dump.find('\n', start);
        const std::string line = dump.substr(start, end - start);
        // A warning out of sight waits for its cell's next conflict; a resumed scene has made none yet.
        const bool hiddenWarning =
            line.find("ingame/cursor_warning.png") != std::string::npos && line.find(" visible=0 ") != std::string::npos;
        if (!hiddenWarning) lines.insert(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// The lines only one of two scenes has, "-" for the first, "+" for the second.
std::string sceneDifference(const std::string& first, const std::string& second) {
    const std::multiset<std::string> a = sceneOf(first);
    const std::multiset<std::string> b = sceneOf(second);
    std::vector<std::string> onlyA, onlyB;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyA));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyB));
    std::string text;
    for (const std::string& line : onlyA) text += "- " + line + "\n";
    for (const std::string& line : onlyB) text += "+ " + line + "\n";
    return text;
}

// The dump line of the undo or redo button at its x, with its opacity.
std::string historyButton(const std::string& name, int x, int opacity) {
    return "Sprite image=ingame/" + name + ".png pos=" + std::to_string(x) + ".0,695.0 world=" + std::to_string(x) +
           ".0,695.0 size=44.0,44.0 z=1 tag=-1 visible=1 opacity=" + std::to_string(opacity) + " scale=1.0,1.0";
}

std::string digit(int d) { return std::to_string(d); }
int wrong(int answer) { return answer % 9 + 1; }

// Entries, memos, an erase, undos by the keyboard shortcut (which save as the
// buttons do) and a redo, in a stage's first blank cells.
Moves playScript(int stage) {
    const std::vector<Blank> b = blanksOf(stage);
    Moves m;
    m.go(b[0]).move(digit(b[0].answer));
    m.go(b[1]).move(digit(wrong(b[1].answer)));
    m.key("space").go(b[2]).move("2").move("7").key("space");
    m.go(b[3]).move(digit(b[3].answer)).move("backspace");
    m.move("ctrl+z").move("ctrl+z").move("ctrl+shift+z");
    m.go(b[4]).move(digit(b[4].answer));
    m.key("space").go(b[5]).move("9").move("1").key("space");
    m.go(b[6]).move(digit(wrong(b[6].answer)));
    return m;
}

// Where the script's text after its first `moves` moves begins (each move
// ends with its two frames).
std::size_t movesEnd(const std::string& script, int moves) {
    std::size_t end = 0;
    for (int m = 0; m < moves; ++m) end = script.find("frames 2\n", end) + 9;
    return end;
}

class SaveRun : public testing::Test {
protected:
    fs::path data() const { return root_ / "data"; }
    std::string dumpPath(const std::string& name) const { return (root_ / name).string(); }

    // Runs headless to its end; the exit code.
    int run(const std::string& script, int stage, const std::string& extra = "") {
        const RunResult result = runHeadless(root_, script,
                                             "--data " + data().string() + " --now 1750000000 --play " +
                                                 std::to_string(kEasy) + " " + std::to_string(stage) + " " + extra);
        lastErr_ = result.err;
        return result.exitCode;
    }

    // The first Easy stage whose centre cell is blank, so that a game can end
    // with the cursor where a resume puts it.
    int stageWithBlankCentre() const {
        for (int stage = 1; stage <= 50; ++stage) {
            if (centreIsBlank(stage)) return stage;
        }
        return 0;
    }

    ScratchDir scratch_{"sudoku_save_run"};
    const fs::path& root_ = scratch_.root();
    std::string lastErr_;
};

}  // namespace

TEST_F(SaveRun, AnEndedGameResumesWithItsBoardClockAndHistory) {
    const int stage = stageWithBlankCentre();
    ASSERT_NE(stage, 0) << "no stage with a blank centre in " << kContent;
    Moves m = playScript(stage);
    // Play on for more than a minute of virtual time, so that the clock shows
    // it, then two digits in turn in the centre cell, where a resume puts the cursor.
    m.frames(65 * 60).go(4, 4).move("3").toSecondPhase(20);
    m.frames(kSettle).line("dump " + dumpPath("before.txt")).move("6");
    m.frames(kSettle).line("dump " + dumpPath("ended.txt"));
    ASSERT_EQ(run(m.text(), stage), 0) << lastErr_;
    ASSERT_TRUE(fs::exists(data() / "save_3.plist"));
    EXPECT_EQ(readFile(data() / "save_3.plist"), std::to_string(stage) + ",10,");
    EXPECT_EQ(fs::file_size(data() / "undoData.dat"), 98308u);
    EXPECT_GE(std::atoi(readFile(data() / "save_5.plist").c_str()), 65);

    Moves resume;
    resume.toSecondPhase(20).frames(kSettle).line("dump " + dumpPath("resumed.txt"));
    resume.move("ctrl+z").frames(kSettle).line("dump " + dumpPath("undone.txt"));
    ASSERT_EQ(run(resume.text(), stage), 0) << lastErr_;
    const std::string ended = readFile(root_ / "ended.txt");
    ASSERT_NE(ended.find("SudokuGame"), std::string::npos);
    EXPECT_NE(ended.find(historyButton("undo", 355, 255)), std::string::npos) << "undo is enabled";
    EXPECT_EQ(sceneDifference(ended, readFile(root_ / "resumed.txt")), "");
    // The one difference: redo now has the undone move to bring back.
    EXPECT_EQ(sceneDifference(readFile(root_ / "before.txt"), readFile(root_ / "undone.txt")),
              "-     " + historyButton("redo", 405, 100) + "\n+     " + historyButton("redo", 405, 255) + "\n");
}

namespace {

// What the data folder holds of a game in progress.
struct SavedFiles {
    std::string record, board, clock, history;
    bool operator==(const SavedFiles&) const = default;
};

SavedFiles savedFilesIn(const fs::path& dir) {
    return {readFile(dir / "save_3.plist"), readFile(dir / "GameSaveFile.plist"), readFile(dir / "save_5.plist"),
            readFile(dir / "undoData.dat")};
}

int recordedStage(const fs::path& dir) {
    const std::string record = readFile(dir / "save_3.plist");
    return record.empty() ? 0 : std::atoi(record.c_str());
}

// The states a stage's script goes through, as files after 0, 1, 2, ... moves.
struct StageStates {
    std::vector<SavedFiles> files;
};

void writeSavedFiles(const fs::path& dir, const SavedFiles& files) {
    fs::create_directories(dir);
    const std::pair<const char*, const std::string*> named[] = {{"save_3.plist", &files.record},
                                                                {"GameSaveFile.plist", &files.board},
                                                                {"save_5.plist", &files.clock},
                                                                {"undoData.dat", &files.history}};
    for (const auto& [name, bytes] : named) {
        if (!bytes->empty()) std::ofstream(dir / name, std::ios::binary) << *bytes;
    }
}

}  // namespace

// `--play` acts as the screens do: it resumes the saved game when the record
// names that mode and stage, drops the record before any other stage of the
// difficulties, and leaves it for Challenge, which never resumes.
TEST_F(SaveRun, PlayResumesOnlyTheStageTheRecordNames) {
    const struct {
        int mode, stage;
        bool recordKept;
    } cases[] = {
        {10, 7, true},
        {10, 8, false},
        {11, 7, false},
        {14, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.stage));
        fs::create_directories(data());
        std::ofstream(data() / "save_3.plist") << "7,10,";
        const RunResult result = runHeadless(
            root_, "frames 1\n",
            "--data " + data().string() + " --play " + std::to_string(c.mode) + " " + std::to_string(c.stage));
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(fs::exists(data() / "save_3.plist"), c.recordKept);
    }
}

// A disk that stays full for the game in progress (a file size limit far below
// the history's size, signal ignored, set by the shell that starts the
// runner): every move's save fails, the player is told once on stderr, and
// the game plays on.
TEST_F(SaveRun, AFullDiskIsSaidOnceAndTheGamePlaysOn) {
    const int stage = 3;
    const std::vector<Blank> blanks = blanksOf(stage);
    Moves m;
    for (int i = 0; i < 4; ++i) m.go(blanks[static_cast<std::size_t>(i)]).move(digit(blanks[static_cast<std::size_t>(i)].answer));
    m.frames(kSettle).line("dump " + dumpPath("played.txt"));
    std::ofstream(root_ / "script.txt") << m.text();
    // 160 blocks of 512 bytes: room for the records, the dump and the logs, not the history.
    const std::string command = "sh -c 'ulimit -f 160 && trap \"\" XFSZ && exec " + std::string(SUDOKU_RUNNER) +
                                " --headless --script " + (root_ / "script.txt").string() + " --data " +
                                data().string() + " --now 1750000000 --play 10 " + std::to_string(stage) + " >" +
                                (root_ / "out.txt").string() + " 2>" + (root_ / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    const std::string err = readFile(root_ / "err.txt");
    ASSERT_TRUE(WIFEXITED(status)) << err;
    ASSERT_EQ(WEXITSTATUS(status), 0) << err;

    const std::string said = "save: cannot write the game in progress in ";
    std::size_t count = 0;
    for (std::size_t at = err.find(said); at != std::string::npos; at = err.find(said, at + 1)) ++count;
    EXPECT_EQ(count, 1u) << err;
    EXPECT_FALSE(fs::exists(data() / "undoData.dat"));
    // Every move was played: the board shows the four entered digits.
    const std::string dump = readFile(root_ / "played.txt");
    ASSERT_NE(dump.find("SudokuGame"), std::string::npos);
    for (int i = 0; i < 4; ++i) {
        const std::string entered = "image=ingame/num" + digit(blanks[static_cast<std::size_t>(i)].answer) + ".png ";
        EXPECT_NE(dump.find(entered), std::string::npos) << entered;
    }
}

// Each damaged form of the two files, laid into a folder that holds a real
// saved game: every start resumes, the board as far as the file is sound, the
// history only when it is sound and fits the board, and the record files stay
// exactly as they were.
TEST_F(SaveRun, DamagedFilesResumeAsFarAsTheyAreSound) {
    const int stage = 3;
    const std::vector<Blank> blanks = blanksOf(stage);
    Moves m;
    m.go(blanks[0]).move(digit(blanks[0].answer)).key("space").go(blanks[1]).move("4").move("8").key("space");
    m.go(blanks[2]).move(digit(wrong(blanks[2].answer))).move("ctrl+z");
    ASSERT_EQ(run(m.text(), stage), 0) << lastErr_;
    const std::string board = readFile(data() / "GameSaveFile.plist");
    const std::string history = readFile(data() / "undoData.dat");
    const std::string record = readFile(data() / "save_3.plist");
    const std::string clock = readFile(data() / "save_5.plist");
    ASSERT_EQ(history.size(), 98308u);

    const std::string dumpFile = dumpPath("resumed.txt");
    const auto resumedDump = [&] {
        fs::remove(dumpFile);
        EXPECT_EQ(run("dump " + dumpFile + "\n", stage), 0) << lastErr_;
        return readFile(dumpFile);
    };
    const std::string good = resumedDump();
    ASSERT_NE(good.find("cell_memo4.png"), std::string::npos) << "the memo cell resumed";

    // A given cell: the first cell of the level that is not blank.
    const std::string level = readFile(kContent / "Level/Easy" / ("Easy" + std::to_string(stage)));
    const std::size_t given = level.find_first_of("123456789");
    std::string onGiven;
    for (std::size_t cell = 0, at = 0; cell < 81; ++cell) {
        const std::size_t comma = board.find(',', at);
        onGiven += cell == given ? std::string("5") : board.substr(at, comma - at);
        onGiven += ',';
        at = comma + 1;
    }
    const auto withU32 = [&history](std::size_t offset, std::uint32_t value) {
        std::string bytes = history;
        for (std::size_t k = 0; k < 4; ++k) bytes[offset + k] = static_cast<char>(value >> (8 * k));
        return bytes;
    };
    std::mt19937 random(5);
    std::string noise(history.size(), '\0');
    for (char& c : noise) c = static_cast<char>(random());

    enum class Answer { Whole, BoardWithoutHistory, Empty };
    const struct {
        const char* what;
        const char* file;
        std::string bytes;
        bool directory;
        Answer answer;
    } cases[] = {
        {"history truncated", "undoData.dat", history.substr(0, 98307), false, Answer::BoardWithoutHistory},
        {"history too long", "undoData.dat", history + '\0', false, Answer::BoardWithoutHistory},
        {"history of random bytes", "undoData.dat", noise, false, Answer::BoardWithoutHistory},
        {"history count of 101", "undoData.dat", withU32(0, 101), false, Answer::BoardWithoutHistory},
        {"history position of -1", "undoData.dat", withU32(4, 0xffffffffu), false, Answer::BoardWithoutHistory},
        {"history a directory", "undoData.dat", "", true, Answer::BoardWithoutHistory},
        {"board token past cell 81", "GameSaveFile.plist", board + "7,M12,", false, Answer::Whole},
        {"board digit on a given cell", "GameSaveFile.plist", onGiven, false, Answer::Whole},
        {"board a directory", "GameSaveFile.plist", "", true, Answer::Empty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data());
        writeSavedFiles(data(), {record, board, clock, history});
        fs::remove(data() / c.file);
        if (c.directory) {
            fs::create_directory(data() / c.file);
        } else {
            std::ofstream(data() / c.file, std::ios::binary) << c.bytes;
        }
        const std::string dump = resumedDump();
        ASSERT_NE(dump.find("SudokuGame"), std::string::npos);
        EXPECT_EQ(readFile(data() / "save_3.plist"), record);
        EXPECT_EQ(readFile(data() / "save_5.plist"), clock);
        const std::string difference = sceneDifference(good, dump);
        switch (c.answer) {
        case Answer::Whole: EXPECT_EQ(difference, ""); break;
        case Answer::BoardWithoutHistory:
            // Only the history buttons differ: undo and redo wait for new moves.
            EXPECT_EQ(difference, "-     " + historyButton("redo", 405, 255) + "\n-     " +
                                      historyButton("undo", 355, 255) + "\n+     " + historyButton("redo", 405, 100) +
                                      "\n+     " + historyButton("undo", 355, 100) + "\n");
            break;
        case Answer::Empty:
            EXPECT_EQ(dump.find("cell_memo4.png"), std::string::npos);
            EXPECT_NE(dump.find(historyButton("undo", 355, 100)), std::string::npos);
            break;
        }
    }
}

// Runs the runner from outside in one working folder of its own, so that two
// chains of kills can run side by side.
class KillChain {
public:
    KillChain(fs::path work, const std::map<int, StageStates>& states) : work_(std::move(work)), states_(states) {
        fs::create_directories(work_);
    }

    // `kills` times: plays the stage the record does not name (the runner drops
    // the record and starts it afresh), kills the runner at a random instant
    // after a random move of the script has been made, starts again and checks
    // what that start resumes: a state the script went through, no earlier than
    // the one that move left. The count of kills after which a saved game was
    // resumed.
    int run(int kills, unsigned seed) {
        std::mt19937 random(seed);
        const fs::path dir = work_ / "data";
        int resumed = 0;
        for (int kill = 0; kill < kills; ++kill) {
            SCOPED_TRACE(work_.filename().string() + " kill " + std::to_string(kill));
            const int recorded = recordedStage(dir);
            const int stage = recorded == kStages[0]   ? kStages[1]
                              : recorded == kStages[1] ? kStages[0]
                                                       : kStages[kill % 2];
            const StageStates& stageStates = states_.at(stage);
            const auto made = static_cast<std::size_t>(
                std::uniform_int_distribution<int>(0, static_cast<int>(stageStates.files.size()) - 1)(random));
            SCOPED_TRACE("killed after move " + std::to_string(made));
            killWhilePlaying(dir, stage, static_cast<int>(made), random);
            if (testing::Test::HasFatalFailure()) return resumed;
            if (fs::exists(dir / "GameSaveFile.pending")) ++halfRenamed_;
            if (fs::exists(dir / "undoData.dat.tmp") && !fs::exists(dir / "GameSaveFile.pending")) ++halfWritten_;
            const int resumedStage = recordedStage(dir);
            EXPECT_TRUE(resumedStage == 0 || resumedStage == stage)
                << "the record names stage " << resumedStage << " while stage " << stage << " was played";
            // A move saved before the kill is never lost.
            EXPECT_TRUE(resumedStage != 0 || stageStates.files[made].record.empty())
                << "nothing to resume although move " << made << " was saved";
            const std::string dump = startAndDump(dir, resumedStage == 0 ? stage : resumedStage);
            if (dump.empty() || testing::Test::HasFailure()) return resumed;
            if (resumedStage == 0) continue;  // nothing to resume; the start did not fail
            if (!checkResumed(dir, stage, dump, made)) return resumed;
            ++resumed;
        }
        return resumed;
    }

    static constexpr int kStages[2] = {1, 2};
    // Kills that fell between a save's renames, and while its temporaries were written.
    int halfRenamed() const { return halfRenamed_; }
    int halfWritten() const { return halfWritten_; }

private:
    // Plays the stage's script and kills the runner at a random instant after
    // it has made `made` moves (the dump it writes there tells), while it goes
    // on with the rest.
    void killWhilePlaying(const fs::path& dir, int stage, int made, std::mt19937& random) {
        const fs::path started = work_ / "started.txt";
        fs::remove(started);
        const std::string script = playScript(stage).text();
        const std::size_t rest = movesEnd(script, made);
        std::ofstream(work_ / "kill.txt") << script.substr(0, rest) << "dump " << started.string() << "\n"
                                          << script.substr(rest);
        const int pid = startRunner({"--headless", "--data", dir.string(), "--now", "1750000000", "--play", "10",
                                     std::to_string(stage), "--script", (work_ / "kill.txt").string()},
                                    work_ / "kill_out.txt", work_ / "kill_err.txt");
        ASSERT_GT(pid, 0);
        // From the dump to a little past the script's end.
        int status = 0;
        bool ended = false;
        while (!fs::exists(started)) {
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
            if (ended) break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // (It may have written the dump and ended between the two looks.)
        ASSERT_TRUE(fs::exists(started)) << "the run ended before its dump: " << readFile(work_ / "kill_err.txt");
        if (ended) return;
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60000)(random)));
        ::kill(pid, SIGKILL);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    }

    // The start finished what the kill left: the files are exactly one state
    // of the script, none before the state after the moves made before the
    // kill, and the board shows what a start on that state shows.
    bool checkResumed(const fs::path& dir, int stage, const std::string& dump, std::size_t made) {
        const SavedFiles files = savedFilesIn(dir);
        const StageStates& stageStates = states_.at(stage);
        const auto from = stageStates.files.begin() + static_cast<std::ptrdiff_t>(made);
        const auto match = std::find(from, stageStates.files.end(), files);
        if (match == stageStates.files.end()) {
            const bool older = std::find(stageStates.files.begin(), from, files) != from;
            ADD_FAILURE() << (older ? "files of a state before the kill's: board \"" : "files of no state: board \"")
                          << files.board << "\", record \"" << files.record << "\"," << describe(stageStates, files);
            return false;
        }
        const auto index = static_cast<std::size_t>(match - stageStates.files.begin());
        if (!dumps_.count({stage, index})) dumps_[{stage, index}] = dumpOf(stage, files);
        EXPECT_EQ(sceneDifference(dumps_[{stage, index}], dump), "") << "state after " << index << " moves";
        return !testing::Test::HasFailure();
    }

    // Which state has this board, and what else differs from it.
    static std::string describe(const StageStates& stageStates, const SavedFiles& files) {
        std::string detail;
        for (std::size_t k = 0; k < stageStates.files.size(); ++k) {
            const SavedFiles& state = stageStates.files[k];
            if (state.board != files.board) continue;
            detail += " board of state " + std::to_string(k) +
                      (state.record != files.record ? ", record differs" : "") +
                      (state.clock != files.clock ? ", clock differs" : "") +
                      (state.history != files.history ? ", history differs" : "") + ";";
        }
        return detail;
    }

    // The dump of a start on a copy of a state's files.
    std::string dumpOf(int stage, const SavedFiles& files) {
        const fs::path dir = work_ / "reference";
        fs::remove_all(dir);
        writeSavedFiles(dir, files);
        return startAndDump(dir, stage);
    }

    // Starts the stage on the folder and dumps the scene; empty when the start failed.
    std::string startAndDump(const fs::path& dir, int stage) {
        const fs::path dumpFile = work_ / "start.txt";
        fs::remove(dumpFile);
        const RunResult result =
            runHeadless(work_, "dump " + dumpFile.string() + "\n",
                        "--data " + dir.string() + " --now 1750000000 --play 10 " + std::to_string(stage));
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.exitCode == 0 ? readFile(dumpFile) : "";
    }

    fs::path work_;
    const std::map<int, StageStates>& states_;
    std::map<std::pair<int, std::size_t>, std::string> dumps_;
    int halfRenamed_ = 0;
    int halfWritten_ = 0;
};

class SaveKillRun : public SaveRun {
protected:
    // The files after the first `moves` moves of the stage's script, played on a fresh folder.
    SavedFiles filesAfter(const fs::path& work, int stage, int moves) {
        const fs::path dir = work / "data";
        fs::remove_all(dir);
        fs::create_directories(work);
        const RunResult result =
            runHeadless(work, prefix(stage, moves),
                        "--data " + dir.string() + " --now 1750000000 --play 10 " + std::to_string(stage));
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return savedFilesIn(dir);
    }

    // The script up to and including its `moves`-th move.
    static std::string prefix(int stage, int moves) {
        const std::string full = playScript(stage).text();
        return full.substr(0, movesEnd(full, moves));
    }
};

// A runner making moves is killed at 200 random instants, alternating between
// two stages, in two chains side by side; after each kill a start resumes
// exactly one state the script went through, of the stage the record names,
// with its record, board, clock and history from that one state.
TEST_F(SaveKillRun, EveryKillResumesAStateTheScriptWentThrough) {
    constexpr int kChains = 2;
    constexpr int kKillsPerChain = 100;
    std::map<int, StageStates> states;
    {
        std::vector<std::thread> stages;
        for (const int stage : KillChain::kStages) states[stage];
        for (const int stage : KillChain::kStages) {
            stages.emplace_back([&, stage] {
                const fs::path work = root_ / ("reference" + std::to_string(stage));
                for (int m = 0; m <= playScript(stage).count(); ++m)
                    states[stage].files.push_back(filesAfter(work, stage, m));
            });
        }
        for (std::thread& thread : stages) thread.join();
    }
    ASSERT_FALSE(HasFailure());

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::vector<int> resumed(kChains, 0);
    std::vector<std::thread> chains;
    for (int c = 0; c < kChains; ++c) {
        chains.emplace_back([&, c] {
            KillChain chain(root_ / ("chain" + std::to_string(c)), states);
            resumed[static_cast<std::size_t>(c)] = chain.run(kKillsPerChain, seed + static_cast<unsigned>(c));
            std::printf(
                "chain %d: %d kills resumed a saved game, %d fell between a save's renames, %d while it "
                "wrote its temporaries\n",
                c, resumed[static_cast<std::size_t>(c)], chain.halfRenamed(), chain.halfWritten());
        });
    }
    for (std::thread& thread : chains) thread.join();
}

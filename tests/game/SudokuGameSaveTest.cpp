// The puzzle scene saving and resuming its game in process: real level files,
// the real data folder, moves through the scene's buttons.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "GameSceneFixture.h"
#include "game/GameLevel.h"

namespace fs = std::filesystem;

namespace {

// Row 0 given 1..9, row 1 blank with answers 1..9, the rest given 5s.
constexpr int kRow = 1;

std::string blankTokens(int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += "0,";
    return text;
}

class SudokuGameSave : public GameSceneFixture {
protected:
    SudokuGame* play(int mode = LEVEL_EASY, int stage = 1) {
        writeAsset(game::levelFilePath(mode, stage), kLevel);
        game_ = start(mode, stage);
        return game_;
    }
    // The digit key or the eraser on cell (x, row 1), as a tap does it.
    void press(int x, int button) {
        game_->puzzle().player().selX = x;
        game_->puzzle().player().selY = kRow;
        game_->SudokuZoneTouch();
        game_->callback_btn(button);
    }
    void enter(int x, int digit) { press(x, digit - 1); }
    void memo(int x, std::initializer_list<int> digits) {
        game_->callback_btn(SudokuGame::BTN_MEMO);
        for (const int d : digits) press(x, d - 1);
        game_->callback_btn(SudokuGame::BTN_MEMO);
    }
    bool reacts(engine::Sprite* button) const { return game_->hasTouchObject(button) && button->getOpacity() == 255; }
    bool exists(const std::string& name) const { return fs::exists(dataDir() / name); }

    SudokuGame* game_ = nullptr;
};

}  // namespace

TEST_F(SudokuGameSave, TheFirstEntryWritesTheRecordAndBothFiles) {
    ASSERT_NE(play(LEVEL_HARD, 12), nullptr);
    EXPECT_FALSE(exists("save_3.plist"));
    playSeconds(83);
    enter(4, 5);
    EXPECT_EQ(readData("save_3.plist"), "12,12,");
    EXPECT_EQ(readData("GameSaveFile.plist"), blankTokens(13) + "5," + blankTokens(67));
    EXPECT_EQ(readData("save_5.plist"), "83,");
    EXPECT_EQ(fs::file_size(dataDir() / "undoData.dat"), 98308u);
    EXPECT_FALSE(exists("GameSaveFile.pending"));
}

TEST_F(SudokuGameSave, ErasingTheOnlyEntryDeletesTheRecordAndLeavesTheFiles) {
    ASSERT_NE(play(), nullptr);
    enter(2, 7);
    ASSERT_TRUE(exists("save_3.plist"));
    press(2, SudokuGame::BTN_ERASER);
    EXPECT_FALSE(exists("save_3.plist"));
    EXPECT_TRUE(exists("GameSaveFile.plist"));
    EXPECT_TRUE(exists("undoData.dat"));
}

TEST_F(SudokuGameSave, MemosAreWrittenInIncreasingOrder) {
    ASSERT_NE(play(), nullptr);
    memo(0, {9, 1});
    EXPECT_EQ(readData("GameSaveFile.plist"), blankTokens(9) + "M19," + blankTokens(71));
}

TEST_F(SudokuGameSave, ChallengeWritesNothing) {
    game_ = startChallenge(kLevel);
    ASSERT_NE(game_, nullptr);
    for (int x = 0; x < 9; ++x) enter(x, x % 9 + 1);
    game_->callback_btn(SudokuGame::BTN_UNDO);
    for (const char* name : {"save_3.plist", "save_5.plist", "GameSaveFile.plist", "undoData.dat"})
        EXPECT_FALSE(exists(name)) << name;
}

// Eleven moves and four undos by the button: a history of 12 entries shown at 7.
TEST_F(SudokuGameSave, AResumedGameHasItsBoardClockAndHistory) {
    ASSERT_NE(play(), nullptr);
    for (int x = 0; x < 8; ++x) enter(x, x + 1);
    memo(8, {2, 4, 6});
    for (int k = 0; k < 4; ++k) game_->callback_btn(SudokuGame::BTN_UNDO);
    playSeconds(600);
    game_->callback_btn(SudokuGame::BTN_UNDO);
    game_->callback_btn(SudokuGame::BTN_REDO);  // saves again, with the clock at 600
    ASSERT_EQ(game_->puzzle().history().count, 12);
    ASSERT_EQ(game_->puzzle().history().position, 7);

    ASSERT_NE(play(), nullptr);
    for (int x = 0; x < 7; ++x) {
        EXPECT_EQ(game_->puzzle().cells()[kRow][x].state, CELL_ENTERED) << x;
        EXPECT_EQ(game_->puzzle().cells()[kRow][x].num, x + 1) << x;
    }
    EXPECT_EQ(game_->puzzle().cells()[kRow][7].state, CELL_BLANK);
    EXPECT_EQ(game_->puzzle().history().count, 12);
    EXPECT_EQ(game_->puzzle().history().position, 7);
    EXPECT_EQ(game_->clockSeconds(), 600);
    EXPECT_TRUE(reacts(undoButton(game_)));
    EXPECT_TRUE(reacts(redoButton(game_)));

    game_->callback_btn(SudokuGame::BTN_UNDO);
    EXPECT_EQ(game_->puzzle().history().position, 6);
    EXPECT_EQ(game_->puzzle().cells()[kRow][6].state, CELL_BLANK);
    // Five redos bring back the memos of the last move.
    for (int k = 0; k < 5; ++k) game_->callback_btn(SudokuGame::BTN_REDO);
    EXPECT_EQ(game_->puzzle().cells()[kRow][8].state, CELL_MEMO);
    EXPECT_EQ(game_->puzzle().cells()[kRow][8].memo[3], 1);
    EXPECT_FALSE(reacts(redoButton(game_)));
}

TEST_F(SudokuGameSave, WithoutTheHistoryFileTheBoardAndClockResumeAndUndoWaits) {
    ASSERT_NE(play(), nullptr);
    enter(0, 1);
    memo(3, {7});
    playSeconds(95);
    enter(5, 6);
    fs::remove(dataDir() / "undoData.dat");

    ASSERT_NE(play(), nullptr);
    EXPECT_EQ(game_->puzzle().cells()[kRow][0].num, 1);
    EXPECT_EQ(game_->puzzle().cells()[kRow][3].state, CELL_MEMO);
    EXPECT_EQ(game_->puzzle().cells()[kRow][3].memo[6], 1);
    EXPECT_EQ(game_->puzzle().cells()[kRow][5].num, 6);
    EXPECT_EQ(game_->clockSeconds(), 95);
    EXPECT_EQ(game_->puzzle().history().count, 0);
    EXPECT_FALSE(reacts(undoButton(game_)));
    EXPECT_FALSE(reacts(redoButton(game_)));
    // The next move is entry 0; undo waits for a second one.
    enter(6, 7);
    EXPECT_FALSE(reacts(undoButton(game_)));
    enter(7, 8);
    EXPECT_TRUE(reacts(undoButton(game_)));
}

// Another stage's record is not resumed here; the first save drops it
// another stage's record before the files change, and names its own after.
TEST_F(SudokuGameSave, TheFirstSaveReplacesAnotherStagesRecord) {
    hDataManager::SharedInstance()->saveCurrentStage(2, LEVEL_EASY);
    ASSERT_NE(play(), nullptr);
    enter(1, 2);
    enter(2, 3);
    EXPECT_EQ(readData("save_3.plist"), "1,10,");
    EXPECT_EQ(readData("GameSaveFile.plist"), blankTokens(10) + "2,3," + blankTokens(69));
}

// A record left naming another stage (its delete failed, or a start that does
// not ask first): that stage's board, clock and history stay off this one, and
// stay saved for their own stage.
TEST_F(SudokuGameSave, AnotherStagesSavedGameIsNotLaidOntoThisBoard) {
    ASSERT_NE(play(LEVEL_EASY, 1), nullptr);
    playSeconds(40);
    enter(1, 2);
    enter(2, 3);
    ASSERT_EQ(readData("save_3.plist"), "1,10,");

    for (const auto& [mode, stage] : {std::pair{LEVEL_EASY, 2}, std::pair{LEVEL_NORMAL, 1}}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " stage " << stage);
        ASSERT_NE(play(mode, stage), nullptr);
        EXPECT_EQ(game_->puzzle().cells()[kRow][1].num, 0);
        EXPECT_EQ(game_->puzzle().cells()[kRow][2].num, 0);
        EXPECT_EQ(game_->clockSeconds(), 0);
        EXPECT_EQ(game_->puzzle().history().count, 1);  // its own fresh start only
        EXPECT_FALSE(reacts(undoButton(game_)));
    }

    ASSERT_NE(play(LEVEL_EASY, 1), nullptr);
    EXPECT_EQ(game_->puzzle().cells()[kRow][1].num, 2);
    EXPECT_EQ(game_->puzzle().cells()[kRow][2].num, 3);
    EXPECT_EQ(game_->clockSeconds(), 40);
    EXPECT_TRUE(reacts(undoButton(game_)));
}

// A history file that cannot be replaced (here a directory stands in its
// place) keeps the last good save whole, and the game plays on.
TEST_F(SudokuGameSave, AFileThatCannotBeWrittenKeepsTheLastGoodSave) {
    ASSERT_NE(play(), nullptr);
    enter(0, 1);
    const std::string board = readData("GameSaveFile.plist");
    const std::string history = readData("undoData.dat");
    fs::rename(dataDir() / "undoData.dat", dataDir() / "kept.dat");
    fs::create_directory(dataDir() / "undoData.dat");

    enter(1, 2);
    memo(2, {5});
    EXPECT_EQ(game_->puzzle().cells()[kRow][1].num, 2);
    EXPECT_EQ(game_->puzzle().history().count, 4);
    EXPECT_EQ(readData("GameSaveFile.plist"), board);
    EXPECT_EQ(readData("save_3.plist"), "1,10,");
    EXPECT_TRUE(fs::is_directory(dataDir() / "undoData.dat"));

    // Once the file can be written again, the next move saves everything.
    fs::remove(dataDir() / "undoData.dat");
    fs::rename(dataDir() / "kept.dat", dataDir() / "undoData.dat");
    EXPECT_EQ(readData("undoData.dat"), history);
    enter(3, 4);
    EXPECT_EQ(readData("GameSaveFile.plist"), "0,0,0,0,0,0,0,0,0,1,2,M5,4," + blankTokens(68));
}

// A disk that fills up (a file size limit the history runs into, in a child
// process): the save fails whole and the game goes on.
TEST_F(SudokuGameSave, AFullDiskKeepsTheLastGoodSaveAndTheGamePlays) {
    ASSERT_NE(play(), nullptr);
    enter(0, 1);
    const std::string board = readData("GameSaveFile.plist");
    const std::string history = readData("undoData.dat");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8192, 8192};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        enter(1, 2);
        enter(2, 3);
        const bool played = game_->puzzle().cells()[kRow][2].num == 3 && game_->puzzle().history().count == 4;
        ::_exit(played ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the game did not play on";
    EXPECT_EQ(readData("GameSaveFile.plist"), board);
    EXPECT_EQ(readData("undoData.dat"), history);
    EXPECT_EQ(readData("save_3.plist"), "1,10,");
    EXPECT_FALSE(exists("GameSaveFile.pending"));
}

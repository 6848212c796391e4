// The in-progress files in a real folder: written as one group, read back, and
// every damaged form of them answered with a defined resume while the record
// files stay as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "SaveTestStage.h"
#include "TempStore.h"
#include "game/InProgressSave.h"
#include "game/SudokuData.h"

namespace {

using game::CellSnapshot;
using game::History;
using game::SavedBoard;
using game::SavedCell;

// A game of `moves` entries (a digit in cells 10, 11, ..., a memo cell at 70)
// shown at `position`, and the board of the shown entry.
struct Game {
    History history;
    // Taken from the entry the history shows, because a resume drops a history whose shown entry
    // differs from the saved board.
    SavedBoard board{};
};

// The unplayed stage is itself the first entry, so `moves` entries hold moves - 1 digits: play(12,
// 7) fills cells 10 to 20. One entry object is carried through the loop, so a board also holds the
// digits entered before it. The undos come last and leave the later entries in the history, ready
// to redo.
Game play(int moves, int position) {
    Game game;
    game::HistoryEntry entry;
    entry.board = firstRowGivenStage();
    game.history.append(entry);
    for (int m = 1; m < moves; ++m) {
        CellSnapshot& cell = entry.board[static_cast<std::size_t>(9 + m)];
        cell.num = cell.answer;
        cell.state = CELL_ENTERED;
        entry.board[70].state = CELL_MEMO;
        // Bit 0 is digit 1: m = 7 gives 21, which is bits 0, 2 and 4, the digits 1, 3 and 5. The
        // mask keeps the nine digit bits.
        entry.board[70].memoBits = 0x1ffu & static_cast<std::uint32_t>(m * 3);
        // The index 9 + m split into column and row: m = 7 is cell 16, column 7 of row 1.
        entry.selX = static_cast<std::int8_t>((9 + m) % 9);
        entry.selY = static_cast<std::int8_t>((9 + m) / 9);
        game.history.append(entry);
    }
    while (game.history.position > position) game.history.undo();
    for (std::size_t i = 0; i < game.board.size(); ++i)
        game.board[i] = game::savedCellOf(game.history.current().board[i]);
    return game;
}

class InProgressSaveTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // Present before any save, so a test can check that neither saving nor resuming changed
        // it.
        writeRecord(SAVE_STAGE, "7,11,");
    }

    // A failed ASSERT_TRUE returns from this helper alone; the calling test is marked failed but
    // runs on.
    void save(const Game& game, int seconds = 95) const {
        ASSERT_TRUE(game::writeInProgress(dir_, game.board, game.history, seconds));
    }
    // Passes the stage play() starts from, since the history is resumed only for the stage it was
    // played on.
    game::ResumedGame resume() const { return game::readInProgress(dir_, firstRowGivenStage()); }

    // Binary mode keeps the bytes as stored, which the size check and the patches at fixed offsets
    // rely on. A file that cannot be opened reads as an empty string.
    std::string readBytes(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The temporary stream closes at the end of the statement, so the content is written out
    // before a resume reads it.
    void writeBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary | std::ios::trunc) << bytes;
    }
};

TEST_F(InProgressSaveTest, ASavedGameResumesWithItsBoardHistoryAndClock) {
    const Game game = play(12, 7);
    save(game, 3725);
    // Compares the whole listing, so a leftover .tmp or .pending file fails the test as well.
    EXPECT_EQ(fileNames(),
              (std::set<std::string>{"GameSaveFile.plist", "undoData.dat", "save_5.plist", "save_3.plist"}));
    EXPECT_EQ(readRecord(SAVE_STAGE_TIME), "3725,");
    EXPECT_EQ(readBytes("undoData.dat").size(), 98308u);

    const game::ResumedGame resumed = resume();
    EXPECT_EQ(resumed.board, game.board);
    ASSERT_TRUE(resumed.history.has_value());
    EXPECT_EQ(resumed.history->count, 12);
    EXPECT_EQ(resumed.history->position, 7);
    // Entry 6 was appended at m = 6, so cell 15 is its newest digit and cell 16 is filled one
    // entry later. This catches entries that come back shifted by one.
    EXPECT_EQ(resumed.history->entries[6].board[15].state, CELL_ENTERED);
    EXPECT_EQ(resumed.history->entries[6].board[16].state, CELL_BLANK);
}

TEST_F(InProgressSaveTest, AMissingHistoryResumesTheBoardAlone) {
    const Game game = play(5, 4);
    save(game);
    std::filesystem::remove(path("undoData.dat"));
    const game::ResumedGame resumed = resume();
    EXPECT_EQ(resumed.board, game.board);
    EXPECT_FALSE(resumed.history.has_value());
}

// Every damaged form of the two files: the board and history each resume gives,
// with the record files left exactly as they were.
TEST_F(InProgressSaveTest, DamagedFilesGiveADefinedResume) {
    const Game game = play(12, 7);
    // The save runs inside this initializer, so goodBoard can only be read after it.
    const std::string goodHistory = [&] {
        save(game);
        return readBytes("undoData.dat");
    }();
    const std::string goodBoard = readBytes("GameSaveFile.plist");
    // A fixed seed gives the same noise on every run. The noise has the length of a good file, so
    // it has to be refused for its content and not its size.
    std::mt19937 random(11);
    std::string noise(goodHistory.size(), '\0');
    for (char& c : noise) c = static_cast<char>(random());
    // Patches four bytes of a copy, lowest byte first: 101 becomes 65 00 00 00 in hex.
    const auto historyWith = [&](std::size_t offset, std::uint32_t value) {
        std::string bytes = goodHistory;
        for (std::size_t k = 0; k < 4; ++k) bytes[offset + k] = static_cast<char>(value >> (8 * k));
        return bytes;
    };
    // The digit on the given cell is passed over, so the board still equals the one the history
    // shows and both come back.
    std::string boardOnGiven = goodBoard;
    boardOnGiven.replace(0, 2, "5,");  // cell 0 is given
    std::string boardPast81 = goodBoard + "4,M12,";
    std::string boardDifferent = goodBoard;
    // Cell 70 is the only memo cell, so the last "M" is its token. The file still decodes, but to
    // a board the history does not show: the board is kept and the history dropped.
    boardDifferent.replace(boardDifferent.rfind("M"), 1, "9");  // the memo cell now holds digits

    SavedBoard noBoard{};
    const struct {
        const char* what;
        const char* file;   // the damaged file
        std::string bytes;  // its content, unless a directory takes its place
        bool directory;
        SavedBoard board;  // the board resumed
        bool history;      // whether the history comes back
    } cases[] = {
        {"history truncated", "undoData.dat", goodHistory.substr(0, 98307), false, game.board, false},
        {"history too long", "undoData.dat", goodHistory + "x", false, game.board, false},
        {"history of random bytes", "undoData.dat", noise, false, game.board, false},
        {"history count of 101", "undoData.dat", historyWith(0, 101), false, game.board, false},
        {"history position of -1", "undoData.dat", historyWith(4, 0xffffffffu), false, game.board, false},
        {"history cell state 9", "undoData.dat", historyWith(1108 + 12 * 20 + 4, 9), false, game.board, false},
        {"history a directory", "undoData.dat", "", true, game.board, false},
        {"board empty", "GameSaveFile.plist", "", false, noBoard, false},
        {"board a directory", "GameSaveFile.plist", "", true, noBoard, false},
        {"board token past cell 81", "GameSaveFile.plist", boardPast81, false, game.board, true},
        {"board digit on a given cell", "GameSaveFile.plist", boardOnGiven, false, game.board, true},
        {"board not the history's", "GameSaveFile.plist", boardDifferent, false,
         game::decodeBoardFile(boardDifferent, {}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Renews both files, so a case starts with exactly one of them damaged.
        save(game);
        // The file has to go first, as a directory cannot be created under a name a file holds.
        std::filesystem::remove(path(c.file));
        if (c.directory) {
            std::filesystem::create_directory(path(c.file));
        } else {
            writeBytes(c.file, c.bytes);
        }
        const game::ResumedGame resumed = resume();
        EXPECT_EQ(resumed.board, c.board);
        EXPECT_EQ(resumed.history.has_value(), c.history);
        EXPECT_EQ(readRecord(SAVE_STAGE), "7,11,");
        EXPECT_EQ(readRecord(SAVE_STAGE_TIME), "95,");
        // Clears the damage, file or directory, so that the next save can put its own file under
        // this name.
        std::filesystem::remove_all(path(c.file));
    }
}

TEST_F(InProgressSaveTest, AHistoryOfAnotherStageIsNotResumed) {
    save(play(6, 5));
    game::StageCells other = firstRowGivenStage();
    // Yields a different digit within 1 to 9: 4 becomes 5, and 9 wraps round to 1. A single
    // changed answer is enough to make it another stage.
    other[40].answer = static_cast<std::int8_t>(other[40].answer % 9 + 1);
    EXPECT_FALSE(game::readInProgress(dir_, other).history.has_value());
    // The same files still resume on their own stage, so the refusal above did not remove or alter
    // the history.
    EXPECT_TRUE(resume().history.has_value());
}

// A kill between the renames of a save: the next read finishes it.
TEST_F(InProgressSaveTest, AnInterruptedSaveIsFinishedBeforeReading) {
    save(play(3, 2));
    const Game later = play(4, 3);
    save(later, 120);
    const std::string board = readBytes("GameSaveFile.plist");
    const std::string history = readBytes("undoData.dat");
    // Puts the older game back under the final names: three entries and the default 95 seconds.
    // Whatever the resume shows of the later game beyond its board must then come from the .tmp
    // files.
    save(play(3, 2));
    // As a kill after the first rename leaves it.
    writeBytes("GameSaveFile.plist", board);
    writeBytes("save_5.plist.tmp", "120,");
    writeBytes("undoData.dat.tmp", history);
    writeBytes("GameSaveFile.pending", "");

    const game::ResumedGame resumed = resume();
    EXPECT_EQ(resumed.board, later.board);
    ASSERT_TRUE(resumed.history.has_value());
    EXPECT_EQ(resumed.history->count, 4);
    EXPECT_EQ(readRecord(SAVE_STAGE_TIME), "120,");
    // Finishing the save also uses up the .tmp files and the .pending file.
    EXPECT_EQ(fileNames(),
              (std::set<std::string>{"GameSaveFile.plist", "undoData.dat", "save_5.plist", "save_3.plist"}));
}

}  // namespace

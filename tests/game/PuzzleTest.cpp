// The puzzle model on its own: every move through apply(), read back as the
// board's text, the player's state and what the move reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardText.h"
#include "data/GameMode.h"
#include "game/Puzzle.h"

namespace {

using game::Move;
using Kind = game::Move::Kind;

// The solution as a level with the cells at the indices (9 * row + column) to solve.
game::LevelBoard levelWithBlanks(std::initializer_list<int> blanks) {
    std::string text = solvedBoard();
    for (const int i : blanks)
        text[static_cast<std::size_t>(i)] = static_cast<char>('A' + (text[static_cast<std::size_t>(i)] - '1'));
    const auto level = game::parseLevel(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    EXPECT_TRUE(level.has_value());
    return *level;
}

// Row 0 and row 4 to solve (answers 534678912 and 426853791).
game::LevelBoard rowsZeroAndFour() {
    return levelWithBlanks({0, 1, 2, 3, 4, 5, 6, 7, 8, 36, 37, 38, 39, 40, 41, 42, 43, 44});
}

// One character a cell, row by row: a given '1'..'9', an entry 'a'..'i', a
// versus judgement 'R' or 'W', a memo cell 'm', a blank '.'.
std::string boardText(const game::Puzzle& puzzle, int row) {
    std::string text;
    for (int c = 0; c < 9; ++c) {
        const SudokuData& cell = puzzle.cell(c, row);
        switch (cell.state) {
        case CELL_GIVEN: text += static_cast<char>('0' + cell.num); break;
        case CELL_ENTERED: text += static_cast<char>('a' + cell.num - 1); break;
        case CELL_MULTI_RIGHT: text += 'R'; break;
        case CELL_MULTI_WRONG: text += 'W'; break;
        case CELL_MEMO: text += 'm'; break;
        default: text += '.'; break;
        }
    }
    return text;
}

std::vector<std::pair<int, int>> cellsOf(const game::CellList& list) {
    std::vector<std::pair<int, int>> cells;
    for (const game::CellRef c : list) cells.emplace_back(c.x, c.y);
    return cells;
}

game::Puzzle loaded(int mode, const game::LevelBoard& level = rowsZeroAndFour()) {
    game::Puzzle puzzle(game::rulesFor(mode));
    puzzle.load(level);
    puzzle.markLoadedComplete();
    puzzle.record();
    return puzzle;
}

struct ApplyCase {
    const char* name;
    int mode;
    std::vector<Move> before;  // moves played first
    Move move;
    // After the move: rows 0 and 4, and what the move said.
    std::string row0, row4;
    bool done;
    int placed = 0;
    int replaced = 0;
    int conflictPairs = 0;
    int blanks = -1;  // -1: not checked
    bool recorded = false;
};

void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }

Move sel(int x, int y) { return Move::select(x, y); }
Move key(int d) { return Move::digitKey(d); }
Move of(Kind kind) { return Move::of(kind); }

// clang-format off
const ApplyCase kApplyCases[] = {
    {"AnEntryFillsTheSelectedBlank", LEVEL_EASY, {sel(0, 0)}, key(5), "e........", ".........", true, 5, 0, 0, 17, true},
    {"AGivenCellRefusesADigit", LEVEL_EASY, {sel(0, 1)}, key(5), ".........", ".........", false},
    {"AnEntryReplacesTheOldDigit", LEVEL_EASY, {sel(0, 0), key(2)}, key(5), "e........", ".........", true, 5, 2, 0, 17, true},
    // A repeat of a given is found from the entry only.
    {"ARepeatedGivenMakesOneConflictPair", LEVEL_EASY, {sel(0, 0)}, key(6), "f........", ".........", true, 6, 0, 1, 17, true},
    {"AnEntryOfTheSameDigitReplacesIt", LEVEL_EASY, {sel(0, 0), key(5)}, key(5), "e........", ".........", true, 5, 5, 0, 17, true},
    // Two entries repeating each other in the row are paired from both sides;
    // the first 7 also repeats the given 7s of its column and box.
    {"EntriesRepeatingEachOtherArePairedFromBothSides", LEVEL_EASY, {sel(0, 0), key(7), sel(4, 0)}, key(7), "g...g....", ".........", true, 7, 0, 4, 16, true},
    {"AnEntryTakesItsDigitFromThePeersMemos", LEVEL_EASY, {sel(0, 4), of(Kind::MemoMode), key(4), sel(1, 4), key(4), key(2), of(Kind::MemoMode), sel(0, 4)}, key(4), ".........", "dm.......", true, 4, 0, 0, 17, true},
    {"AMemoIsPencilledInMemoMode", LEVEL_EASY, {sel(3, 0), of(Kind::MemoMode)}, key(7), "...m.....", ".........", true, 7, 0, 0, 18, true},
    {"TheLastMemoTakenOutLeavesABlank", LEVEL_EASY, {sel(3, 0), of(Kind::MemoMode), key(7)}, key(7), ".........", ".........", true, 7, 0, 0, 18, true},
    {"AnEnteredCellTakesNoMemo", LEVEL_EASY, {sel(3, 0), key(6), of(Kind::MemoMode)}, key(7), "...f.....", ".........", false},
    {"AnEntryOnAMemoCellClearsItsMemos", LEVEL_EASY, {sel(3, 0), of(Kind::MemoMode), key(7), of(Kind::MemoMode)}, key(6), "...f.....", ".........", true, 6, 0, 0, 17, true},
    {"EraseTakesTheDigitAway", LEVEL_EASY, {sel(2, 4), key(6)}, of(Kind::Erase), ".........", ".........", true, 0, 6, 0, 18, true},
    {"EraseClearsAMemoCell", LEVEL_EASY, {sel(2, 4), of(Kind::MemoMode), key(6), key(1)}, of(Kind::Erase), ".........", ".........", true, 0, 0, 0, 18, true},
    {"EraseOfABlankDoesNothing", LEVEL_EASY, {sel(2, 4)}, of(Kind::Erase), ".........", ".........", false},
    {"EraseOfAGivenDoesNothing", LEVEL_EASY, {sel(2, 5)}, of(Kind::Erase), ".........", ".........", false},
    {"AHintFillsTheAnswer", LEVEL_EASY, {sel(4, 4)}, of(Kind::Hint), ".........", "....e....", true, 5, 0, 0, 17, true},
    {"AHintFillsAMemoCell", LEVEL_EASY, {sel(4, 4), of(Kind::MemoMode), key(1)}, of(Kind::Hint), ".........", "....e....", true, 5, 0, 0, 17, true},
    {"AHintRefusesAnEnteredCell", LEVEL_EASY, {sel(4, 4), key(1)}, of(Kind::Hint), ".........", "....a....", false},
    {"ChallengeSpendsNoHints", LEVEL_CHALLENGE, {sel(4, 4)}, of(Kind::Hint), ".........", ".........", false},
    {"VersusJudgesARightEntry", LEVEL_MULTI, {sel(0, 0)}, key(5), "R........", ".........", true, 5, 0, 0, 17, true},
    {"VersusJudgesAWrongEntry", LEVEL_MULTI, {sel(0, 0)}, key(6), "W........", ".........", true, 6, 0, 1, 17, true},
    {"VersusCorrectsAJudgedEntry", LEVEL_MULTI, {sel(0, 0), key(6)}, key(5), "R........", ".........", true, 5, 6, 0, 17, true},
    {"VersusErasesAJudgedEntry", LEVEL_MULTI, {sel(0, 0), key(5)}, of(Kind::Erase), ".........", ".........", true, 0, 5, 0, 18, true},
    {"UndoBringsBackTheBoardBeforeTheMove", LEVEL_EASY, {sel(0, 0), key(5), key(3)}, of(Kind::Undo), "e........", ".........", true},
    {"UndoAtTheStartDoesNothing", LEVEL_EASY, {sel(0, 0)}, of(Kind::Undo), ".........", ".........", false},
    {"RedoBringsBackTheUndoneMove", LEVEL_EASY, {sel(0, 0), key(5), key(3), of(Kind::Undo)}, of(Kind::Redo), "c........", ".........", true, 0, 0, 1},
    // The undo also brings back the selection of the board it shows: the centre.
    {"AnEntryAfterAnUndoLeavesNothingToRedo", LEVEL_EASY, {sel(0, 0), key(5), of(Kind::Undo), key(6)}, of(Kind::Redo), ".........", "....f....", false},
    {"AKeyOutsideOneToNineIsRefused", LEVEL_EASY, {sel(0, 0)}, key(0), ".........", ".........", false},
};
// clang-format on

class PuzzleApply : public testing::TestWithParam<ApplyCase> {};

TEST_P(PuzzleApply, MovesChangeTheBoardAsTheRulesSay) {
    const ApplyCase& c = GetParam();
    game::Puzzle puzzle = loaded(c.mode);
    for (const Move& m : c.before) puzzle.apply(m);
    const int historyBefore = puzzle.history().count;
    const game::MoveResult result = puzzle.apply(c.move);
    EXPECT_EQ(result.done, c.done);
    EXPECT_EQ(boardText(puzzle, 0), c.row0);
    EXPECT_EQ(boardText(puzzle, 4), c.row4);
    EXPECT_EQ(result.recorded, c.recorded);
    EXPECT_EQ(puzzle.history().count, historyBefore + (c.recorded ? 1 : 0));
    if (!c.done) return;
    EXPECT_EQ(result.placed, c.placed);
    EXPECT_EQ(result.replaced, c.replaced);
    EXPECT_EQ(result.conflictPairs, c.conflictPairs);
    EXPECT_EQ(result.conflictPairs, puzzle.conflicts().count);
    if (c.blanks >= 0) {
        EXPECT_EQ(result.blanks, c.blanks);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PuzzleApply, testing::ValuesIn(kApplyCases),
                         [](const testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.name); });

TEST(Puzzle, PeersLoseTheirMemoOfAPlacedDigitAndAPeerWithoutMemosIsBlank) {
    game::Puzzle puzzle = loaded(LEVEL_EASY);
    puzzle.apply(of(Kind::MemoMode));
    for (const auto& [x, y] : {std::pair{1, 0}, std::pair{0, 4}, std::pair{8, 4}}) {
        puzzle.apply(sel(x, y));
        puzzle.apply(key(4));
    }
    puzzle.apply(sel(0, 4));
    puzzle.apply(key(9));  // (0, 4) keeps memo 9
    puzzle.apply(of(Kind::MemoMode));
    puzzle.apply(sel(2, 4));
    const game::MoveResult result = puzzle.apply(key(4));  // (1, 0) is no peer of (2, 4)
    EXPECT_EQ(cellsOf(result.memoPeers), (std::vector<std::pair<int, int>>{{0, 4}, {8, 4}}));
    EXPECT_EQ(boardText(puzzle, 4), "m.d......");
    EXPECT_EQ(boardText(puzzle, 0), ".m.......");
    EXPECT_EQ(puzzle.cell(0, 4).memo[8], 1);
    EXPECT_EQ(puzzle.cell(0, 4).memo[3], 0);
}

// The ninth copy of a digit marks its key complete; taking one away unmarks it.
TEST(Puzzle, TheNinthCopyOfADigitCompletesItsKey) {
    game::Puzzle puzzle = loaded(LEVEL_EASY, levelWithBlanks({0}));  // eight 5s given
    EXPECT_EQ(puzzle.player().full[4], 0);
    puzzle.apply(sel(0, 0));
    game::MoveResult result = puzzle.apply(key(5));
    EXPECT_EQ(result.placedFull, game::FullChange::Complete);
    EXPECT_EQ(puzzle.player().full[4], 1);
    EXPECT_EQ(puzzle.player().keys[4], NUMKEY_FULL);
    EXPECT_EQ(result.blanks, 0);
    result = puzzle.apply(of(Kind::Erase));
    EXPECT_EQ(result.replacedFull, game::FullChange::NotComplete);
    EXPECT_EQ(puzzle.player().full[4], 0);
    EXPECT_EQ(puzzle.player().keys[4], NUMKEY_NORMAL);
}

// A digit complete at load looks complete from the start.
TEST(Puzzle, DigitsCompleteAtLoadAreMarked) {
    game::Puzzle puzzle(game::rulesFor(LEVEL_EASY));
    puzzle.load(levelWithBlanks({0}));
    EXPECT_EQ(puzzle.markLoadedComplete(), 0x1FFu & ~(1u << 4));
    EXPECT_EQ(puzzle.player().keys[2], NUMKEY_FULL);
    EXPECT_EQ(puzzle.player().keys[4], NUMKEY_NORMAL);
}

// Memo mode's key looks: memo looks on a cell with a digit, pressed for the
// pencilled digits of a memo cell, and back to normal (complete ones complete) after.
TEST(Puzzle, MemoModeKeyLooksFollowTheSelection) {
    game::Puzzle puzzle = loaded(LEVEL_EASY, levelWithBlanks({0, 1}));
    puzzle.apply(sel(0, 0));
    puzzle.apply(of(Kind::MemoMode));
    for (int k = 0; k < 9; ++k) EXPECT_EQ(puzzle.player().keys[k], NUMKEY_MEMO) << k;
    puzzle.apply(key(2));
    puzzle.apply(sel(5, 5));  // a given
    puzzle.apply(sel(0, 0));
    EXPECT_EQ(puzzle.player().keys[1], NUMKEY_PRESS);
    EXPECT_EQ(puzzle.player().keys[0], NUMKEY_MEMO);
    puzzle.apply(of(Kind::MemoMode));
    EXPECT_FALSE(puzzle.player().memoMode);
    EXPECT_EQ(puzzle.player().keys[0], NUMKEY_FULL);  // nine 1s given
    EXPECT_EQ(puzzle.player().keys[1], NUMKEY_FULL);
    EXPECT_EQ(puzzle.player().keys[2], NUMKEY_NORMAL);  // a 3 to solve
}

TEST(Puzzle, ASelectionOffTheBoardIsRefused) {
    game::Puzzle puzzle = loaded(LEVEL_EASY);
    EXPECT_FALSE(puzzle.apply(sel(9, 0)).done);
    EXPECT_FALSE(puzzle.apply(sel(0, -1)).done);
    EXPECT_TRUE(puzzle.apply(sel(8, 8)).done);
    EXPECT_EQ(puzzle.player().selX, 8);
    EXPECT_EQ(puzzle.player().selY, 8);
}

// Versus keeps the entry in its history as entered; the judgement is the count's.
TEST(Puzzle, VersusCountsRightEntries) {
    game::Puzzle puzzle = loaded(LEVEL_MULTI);
    puzzle.apply(sel(0, 0));
    EXPECT_EQ(puzzle.apply(key(5)).rightCount, 1);
    puzzle.apply(sel(1, 0));
    game::MoveResult result = puzzle.apply(key(1));
    EXPECT_TRUE(result.judged);
    EXPECT_FALSE(result.right);
    EXPECT_EQ(result.rightCount, 1);
    EXPECT_EQ(puzzle.history().current().board[1].state, CELL_ENTERED);
    puzzle.apply(sel(0, 0));
    EXPECT_EQ(puzzle.apply(of(Kind::Erase)).rightCount, 0);
}

// Undo redraws only the cells that changed, and a digit it brings back takes
// its memo from the peers restored before it.
TEST(Puzzle, UndoNamesTheCellsToRedraw) {
    game::Puzzle puzzle = loaded(LEVEL_EASY);
    puzzle.apply(sel(0, 0));
    puzzle.apply(key(5));
    puzzle.apply(sel(3, 0));
    puzzle.apply(key(6));
    const game::MoveResult result = puzzle.apply(of(Kind::Undo));
    ASSERT_TRUE(result.restored);
    ASSERT_EQ(result.cells.size(), 1u);
    EXPECT_EQ(result.cells[0].kind, game::CellEvent::Kind::Redraw);
    EXPECT_EQ(result.cells[0].x, 3);
    EXPECT_EQ(puzzle.player().selX, 0);  // the selection of the entry
    EXPECT_EQ(boardText(puzzle, 0), "e........");
}

TEST(Puzzle, UndoOfADigitRestoredAfterAMemoOfItInAPeerTakesThatMemo) {
    game::Puzzle puzzle = loaded(LEVEL_EASY);
    puzzle.apply(sel(8, 0));
    puzzle.apply(key(2));  // an entered 2 at the end of row 0
    puzzle.apply(sel(0, 0));
    puzzle.apply(of(Kind::MemoMode));
    puzzle.apply(key(2));  // memo 2 in a peer before it
    puzzle.apply(of(Kind::MemoMode));
    puzzle.apply(sel(8, 0));
    puzzle.apply(of(Kind::Erase));
    const game::MoveResult result = puzzle.apply(of(Kind::Undo));
    ASSERT_EQ(result.cells.size(), 2u);
    EXPECT_EQ(result.cells[1].kind, game::CellEvent::Kind::DropMemo);
    EXPECT_EQ(result.cells[1].x, 0);
    EXPECT_EQ(result.cells[1].digit, 2);
    EXPECT_EQ(boardText(puzzle, 0), "........b");
}

// A damaged history entry moves the position but changes nothing drawn.
TEST(Puzzle, AnInconsistentHistoryIsNotShown) {
    game::Puzzle puzzle = loaded(LEVEL_EASY);
    puzzle.apply(sel(0, 0));
    puzzle.apply(key(5));
    puzzle.history().count = 500;
    const game::MoveResult result = puzzle.apply(of(Kind::Undo));
    EXPECT_TRUE(result.done);
    EXPECT_FALSE(result.restored);
    EXPECT_EQ(boardText(puzzle, 0), "e........");
}

// A memo cell brought back shows no digit, whatever its entry held.
TEST(Puzzle, AMemoCellRestoredShowsNoDigit) {
    game::Puzzle puzzle = loaded(LEVEL_EASY);
    game::HistoryEntry entry = puzzle.snapshot();
    entry.board[3].state = CELL_MEMO;
    entry.board[3].num = 7;
    entry.board[3].memoBits = 1u << 6;
    puzzle.history().append(entry);
    puzzle.history().append(puzzle.snapshot());
    puzzle.apply(of(Kind::Undo));
    EXPECT_EQ(boardText(puzzle, 0), "...m.....");
    EXPECT_EQ(puzzle.cell(3, 0).num, 0);
    EXPECT_EQ(puzzle.cell(3, 0).memo[6], 1);
}

// The save codec: the board as saved is the board resumed, history included.
TEST(Puzzle, ASavedBoardResumesOnTheSameStage) {
    game::Puzzle played = loaded(LEVEL_EASY);
    played.apply(sel(0, 0));
    played.apply(key(5));
    played.apply(sel(4, 4));
    played.apply(of(Kind::MemoMode));
    played.apply(key(3));
    played.apply(key(8));
    game::Puzzle resumed(game::rulesFor(LEVEL_EASY));
    resumed.load(rowsZeroAndFour());
    const game::CellList set = resumed.resume({played.savedBoard(), played.history()});
    EXPECT_EQ(cellsOf(set), (std::vector<std::pair<int, int>>{{0, 0}, {4, 4}}));
    EXPECT_EQ(resumed.savedBoard(), played.savedBoard());
    EXPECT_EQ(game::memoBits(resumed.cell(4, 4)), (1u << 2) | (1u << 7));
    EXPECT_EQ(resumed.history().count, played.history().count);

    game::Puzzle fresh(game::rulesFor(LEVEL_EASY));
    fresh.load(rowsZeroAndFour());
    fresh.resume({played.savedBoard(), std::nullopt});
    EXPECT_EQ(fresh.history().count, 0);
}

TEST(Puzzle, RulesOfEachMode) {
    struct Case {
        int mode;
        bool keepsGame, hints, conflictSound, judges;
    };
    for (const Case& c :
         {Case{LEVEL_EASY, true, true, true, false}, Case{LEVEL_MASTER, true, true, true, false},
          Case{LEVEL_CHALLENGE, false, false, true, false}, Case{LEVEL_MULTI, false, false, false, true}}) {
        const game::PuzzleRules rules = game::rulesFor(c.mode);
        EXPECT_EQ(rules.keepsGame, c.keepsGame) << c.mode;
        EXPECT_EQ(rules.hints, c.hints) << c.mode;
        EXPECT_EQ(rules.conflictSound, c.conflictSound) << c.mode;
        EXPECT_EQ(rules.judgesEntries, c.judges) << c.mode;
    }
}

}  // namespace

/*
 * Checks the puzzle's rules on boards typed as text: conflicts, digit counts, memo peers,
 * highlights, selection, key looks, hints and snapshots. Boards go through BoardText, which turns
 * the characters into a grid that the rule functions read. Small helpers turn the resulting lists
 * into vectors and sets, so that a test can compare a whole result at once. Cells are named (x, y)
 * with x the column, while a place in the text is 9 * y + x, and the tests move between the two.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "BoardText.h"
#include "game/BoardRules.h"

namespace {

using Pair = std::tuple<int, int, int, int>;  // first x, y, second x, y

// Returns the pairs in the order findConflicts stored them, so comparing the vectors checks the
// order too. Each call also checks that hasConflict agrees with the list about whether there is a
// conflict.
std::vector<Pair> conflictsOf(const std::string& text) {
    BoardText board(text);
    game::ConflictList list;
    game::findConflicts(board.grid, list);
    std::vector<Pair> pairs;
    for (int i = 0; i < list.count; ++i) {
        const auto& p = list.pairs[static_cast<std::size_t>(i)];
        pairs.emplace_back(p.first.x, p.first.y, p.second.x, p.second.y);
    }
    EXPECT_EQ(game::hasConflict(board.grid), !pairs.empty());
    return pairs;
}

// Takes the board by value, so the caller's text stays as it was. The index is 9 * row + column,
// as in 2 + 9 * 7 = 65 for column 2, row 7. This holds only for a text without spaces, since
// BoardText skips them.
std::string withCells(std::string board, std::initializer_list<std::pair<int, char>> cells) {
    for (const auto& [index, ch] : cells) board[static_cast<std::size_t>(index)] = ch;
    return board;
}

// A set hides the order and any cell listed twice, so tests that care about duplicates must check
// the list's count as well.
std::set<std::pair<int, int>> cellSet(const game::CellList& list) {
    std::set<std::pair<int, int>> cells;
    for (const game::CellRef c : list) cells.emplace(c.x, c.y);
    return cells;
}

}  // namespace

struct ConflictCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    std::string board;
    std::vector<Pair> pairs;
};

class Conflicts : public ::testing::TestWithParam<ConflictCase> {};

TEST_P(Conflicts, PairsInTheOrderFound) { EXPECT_EQ(conflictsOf(GetParam().board), GetParam().pairs); }

INSTANTIATE_TEST_SUITE_P(
    Table, Conflicts,
    ::testing::Values(
        ConflictCase{"EmptyBoard", emptyBoard(), {}}, ConflictCase{"SolvedBoard", solvedBoard(), {}},
        // A given repeated by a player's digit: found from the player's cell only.
        ConflictCase{"EnteredRepeatsAGivenInTheRow", withCells(emptyBoard(), {{0, '5'}, {4, 'e'}}), {{4, 0, 0, 0}}},
        ConflictCase{"GivensNeverConflictWithEachOther", withCells(emptyBoard(), {{0, '5'}, {4, '5'}}), {}},
        // Two player digits: found from both sides.
        ConflictCase{
            "TwoEnteredInAColumn", withCells(emptyBoard(), {{2, 'c'}, {2 + 9 * 7, 'c'}}), {{2, 0, 2, 7}, {2, 7, 2, 0}}},
        // Box rule for cells off each other's row and column.
        ConflictCase{
            "TwoEnteredInABoxDiagonal", withCells(emptyBoard(), {{0, 'e'}, {10, 'e'}}), {{0, 0, 1, 1}, {1, 1, 0, 0}}},
        // Same row inside a box: the row rule alone reports it.
        ConflictCase{
            "SameRowInsideABoxCountsOnce", withCells(emptyBoard(), {{0, 'e'}, {1, 'e'}}), {{0, 0, 1, 0}, {1, 0, 0, 0}}},
        ConflictCase{"MemoCellsNeverConflict", withCells(emptyBoard(), {{0, 'm'}, {1, 'm'}}), {}},
        ConflictCase{"DifferentDigitsNoConflict", withCells(emptyBoard(), {{0, 'a'}, {1, 'b'}}), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Conflicts, AWrongDigitInASolvedBoardIsFoundInRowColumnAndBox) {
    // Cell (1, 0) holds an entered 1 instead of 3: it repeats the given 1s
    // of its row, column and box, found from the entered cell only.
    std::string board = solvedBoard();
    board[1] = 'a';
    const auto pairs = conflictsOf(board);
    ASSERT_FALSE(pairs.empty());
    for (const auto& [x1, y1, x2, y2] : pairs) {
        EXPECT_EQ(x1, 1);
        EXPECT_EQ(y1, 0);
        // The entered cell (1, 0) lies in the top left box, so a partner must be in row 0, in
        // column 1, or in columns 0 to 2 and rows 0 to 2.
        EXPECT_TRUE(y2 == 0 || x2 == 1 || (x2 < 3 && y2 < 3)) << x2 << "," << y2;
    }
}

TEST(Conflicts, AFullBoardOfEnteredDigitsNeverOverflowsTheBuffer) {
    const auto pairs = conflictsOf(std::string(81, 'e'));
    // A cell has 8 others in its row, 8 in its column and 4 more in its box, which makes 20. All
    // 81 cells are entered, so a pair is found from both sides: 81 * 20 = 1620 pairs, the most a
    // board can give.
    EXPECT_EQ(static_cast<int>(pairs.size()), 81 * 20);
}

TEST(Conflicts, ListsCompareByTheirPairs) {
    BoardText a(withCells(emptyBoard(), {{0, 'e'}, {1, 'e'}}));
    BoardText b(withCells(emptyBoard(), {{0, 'e'}, {2, 'e'}}));
    // Both boards give two pairs, (0, 0) with (1, 0) on one and (0, 0) with (2, 0) on the other.
    // The counts are equal, so only comparing the cells themselves can tell la from lb.
    game::ConflictList la, la2, lb;
    game::findConflicts(a.grid, la);
    game::findConflicts(a.grid, la2);
    game::findConflicts(b.grid, lb);
    EXPECT_TRUE(la.sameAs(la2));
    EXPECT_FALSE(la.sameAs(lb));
}

// Each cell of the pairs once, however many pairs it is in; nothing off the board.
TEST(Conflicts, WarnedCellsMarkEachCellOfThePairsOnce) {
    struct Case {
        std::vector<Pair> pairs;
        std::set<int> cells;  // 9 * row + column
    };
    // The pairs are written x first, so {0, 0, 0, 8} ends at column 0, row 8, which is 9 * 8 + 0 =
    // 72. In the last case (9, 0) must be dropped before it becomes an index: 9 * 0 + 9 = 9 would
    // mark column 0 of row 1. The other one, (0, 9), would give 81, one past the last cell.
    const Case cases[] = {
        {{}, {}},
        {{{0, 0, 1, 0}}, {0, 1}},
        {{{0, 0, 1, 0}, {0, 0, 0, 8}, {1, 0, 0, 0}}, {0, 1, 72}},
        {{{8, 8, 4, 4}, {9, 0, 0, 9}}, {80, 40}},
    };
    for (const Case& c : cases) {
        game::ConflictList list;
        for (const auto& [x1, y1, x2, y2] : c.pairs) {
            // The list is filled by hand, which allows cells off the board that findConflicts
            // would not be given by a grid.
            list.pairs[static_cast<std::size_t>(list.count++)] = {
                {static_cast<std::int8_t>(x1), static_cast<std::int8_t>(y1)},
                {static_cast<std::int8_t>(x2), static_cast<std::int8_t>(y2)}};
        }
        const game::CellMarks marks = game::warnedCells(list);
        std::set<int> cells;
        for (int i = 0; i < 81; ++i) {
            if (marks.test(static_cast<std::size_t>(i))) cells.insert(i);
        }
        EXPECT_EQ(cells, c.cells) << c.pairs.size() << " pairs";
    }
}

TEST(Counts, BlankAndTouchedCells) {
    struct Case {
        std::string board;
        int blank;
        int touched;
    };
    // In the last case the memo cell counts on both sides: '.' and 'm' are the two blanks, 'm' and
    // 'd' the two touched cells.
    for (const Case& c : {Case{emptyBoard(), 81, 0}, Case{solvedBoard(), 0, 0},
                          Case{withCells(solvedBoard(), {{0, '.'}, {1, 'm'}, {2, 'd'}}), 2, 2}}) {
        BoardText board(c.board);
        EXPECT_EQ(game::blankCount(board.grid), c.blank) << c.board;
        EXPECT_EQ(game::touchedCount(board.grid), c.touched) << c.board;
    }
}

TEST(CompleteDigits, ChangeAfterAnEntryOrAnErase) {
    // Column 0 of the solved board holds each digit once; make the 4s count.
    const std::string solved = solvedBoard();
    struct Case {
        const char* name;
        std::string board;
        int x, y;
        std::int32_t stateAfter;  // the changed cell's state when checked
        game::FullChange change;
    };
    std::string entered4 = solved;
    // The digit stays the same and only its state turns from given to entered, so the board still
    // has nine 4s.
    entered4[9 * 4 + 0] = 'd';  // (0, 4) is a 4 of the solved board
    std::string tenFours = entered4;
    // Cell (1, 0) changes from 3 to 4, which makes ten 4s.
    tenFours[1] = 'd';
    const std::vector<Case> cases = {
        {"NinthCopyEntered", entered4, 0, 4, CELL_ENTERED, game::FullChange::Complete},
        {"TenCopiesStillComplete", tenFours, 1, 0, CELL_ENTERED, game::FullChange::Complete},
        {"OneOfNineErased", entered4, 0, 4, CELL_BLANK, game::FullChange::NotComplete},
        {"OneOfTenErased", tenFours, 1, 0, CELL_BLANK, game::FullChange::Complete},
    };
    for (const Case& c : cases) {
        BoardText board(c.board);
        // An erased cell is blank by its state but still holds the 4 in num, which tells
        // fullNumChange the digit to count. The blank cell itself must not count: nine 4s less one
        // are eight, so NotComplete, while ten less one are nine, still Complete.
        board.at(c.x, c.y).state = c.stateAfter;
        EXPECT_EQ(game::fullNumChange(board.grid, board.at(c.x, c.y)), c.change) << c.name;
    }
    // A single 4 is far from nine copies, so placing it changes nothing about complete digits. A
    // default cell gives None as well.
    BoardText fewer(withCells(emptyBoard(), {{0, 'd'}}));
    EXPECT_EQ(game::fullNumChange(fewer.grid, fewer.at(0, 0)), game::FullChange::None);
    SudokuData none;
    EXPECT_EQ(game::fullNumChange(fewer.grid, none), game::FullChange::None);
}

TEST(CompleteDigits, AtLoadExactlyNineCopies) {
    BoardText solved(solvedBoard());
    for (int d = 1; d <= 9; ++d) EXPECT_TRUE(game::loadedComplete(solved.grid, d)) << d;
    // The board then has ten 4s and eight 5s, and neither is nine. This is stricter than
    // fullNumChange, for which ten copies are still complete.
    BoardText ten(withCells(solvedBoard(), {{0, '4'}}));  // 5 becomes a tenth 4
    EXPECT_FALSE(game::loadedComplete(ten.grid, 4));
    EXPECT_FALSE(game::loadedComplete(ten.grid, 5));
}

TEST(MemoPeers, PlacingAFiveClearsMemoFiveFromRowColumnAndBoxOnly) {
    BoardText board(emptyBoard());
    board.setMemos(0, 2, {5});     // row 2
    board.setMemos(8, 2, {5, 1});  // row 2
    board.setMemos(4, 8, {5});     // column 4
    board.setMemos(3, 1, {5});     // box 1, other row and column
    board.setMemos(5, 2, {4});     // row 2 but no 5
    board.setMemos(0, 0, {5});     // not a peer
    board.setMemos(3, 2, {5});     // row 2 and box 1: listed once
    // The digit goes into the cell before the call, because memoPeers takes it from the cell it is
    // given. Column 4, row 2 lies in box 1, which covers columns 3 to 5 and rows 0 to 2.
    SudokuData& placed = board.at(4, 2);
    placed.num = 5;
    placed.state = CELL_ENTERED;
    const auto peers = cellSet(game::memoPeers(board.grid, placed));
    const std::set<std::pair<int, int>> expected = {{0, 2}, {8, 2}, {4, 8}, {3, 1}, {3, 2}};
    EXPECT_EQ(peers, expected);
    // The set above would hide a second entry for (3, 2), which is a peer by row and by box; the
    // count shows that it is listed once.
    EXPECT_EQ(game::memoPeers(board.grid, placed).count, 5);
}

TEST(Highlights, AreaOfTheTopLeftCell) {
    const auto cells = game::areaCells(0, 0);
    EXPECT_EQ(cells.count, 20);
    std::set<std::pair<int, int>> expected;
    for (int i = 1; i < 9; ++i) {
        expected.emplace(i, 0);
        expected.emplace(0, i);
    }
    // The box cells outside row 0 and column 0; the loop has added the others. In all 8 + 8 + 4 =
    // 20, without the cell itself.
    for (const auto& p : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}}) expected.insert(p);
    EXPECT_EQ(cellSet(cells), expected);
}

TEST(Highlights, AreaHasTwentyDistinctPeersEverywhere) {
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const auto cells = game::areaCells(x, y);
            EXPECT_EQ(cells.count, 20);
            const auto set = cellSet(cells);
            // Twenty entries and twenty different cells together mean that no peer is listed
            // twice, wherever the cell lies in its box.
            EXPECT_EQ(set.size(), 20u);
            EXPECT_EQ(set.count({x, y}), 0u);
        }
    }
}

TEST(Highlights, SameDigitIncludesTheSelectedCell) {
    // Index 40 is (4, 4) and 80 is (8, 8). Both hold an entered 5 and match just like the given
    // one at (0, 0); the entered 3 at index 1 must stay out.
    BoardText board(withCells(emptyBoard(), {{0, '5'}, {40, 'e'}, {80, 'e'}, {1, 'c'}}));
    const auto cells = game::sameNumCells(board.grid, 5);
    EXPECT_EQ(cellSet(cells), (std::set<std::pair<int, int>>{{0, 0}, {4, 4}, {8, 8}}));
}

TEST(Selection, TouchPointsToCells) {
    game::BoardGeometry g;
    g.origin = {10.0f, 500.0f};
    g.cellWidth = 40.0f;
    g.cellHeight = 40.0f;
    struct Case {
        float tx, ty;
        int x, y;
    };
    // Rows are counted down from the origin's y. The point (50, 460) is 40 right and 40 down,
    // exactly on a cell edge, and belongs to the next cell, (1, 1). The frame's corner is 362
    // away, and 362 / 40 is just over 9, so the result is held at 8. Points outside the board go
    // to the nearest cell in the same way.
    for (const Case c : {Case{11, 499, 0, 0}, Case{49.9f, 460.1f, 0, 0}, Case{50, 460, 1, 1},
                         Case{10 + 40 * 9 + 2, 500 - 40 * 9 - 2, 8, 8},  // the frame's lower-right corner
                         Case{5, 505, 0, 0}, Case{1000, -1000, 8, 8}}) {
        const game::CellRef cell = game::cellAtTouch(g, c.tx, c.ty);
        EXPECT_EQ(cell.x, c.x) << c.tx;
        EXPECT_EQ(cell.y, c.y) << c.ty;
    }
}

TEST(Selection, ArrowsWrapAround) {
    struct Case {
        int x, y, dx, dy, toX, toY;
    };
    for (const Case c : {Case{0, 3, -1, 0, 8, 3}, Case{8, 3, 1, 0, 0, 3}, Case{4, 0, 0, -1, 4, 8},
                         Case{4, 8, 0, 1, 4, 0}, Case{4, 4, 1, 0, 5, 4}}) {
        const game::CellRef to =
            game::moveSelection({static_cast<std::int8_t>(c.x), static_cast<std::int8_t>(c.y)}, c.dx, c.dy);
        EXPECT_EQ(to, (game::CellRef{static_cast<std::int8_t>(c.toX), static_cast<std::int8_t>(c.toY)}));
    }
}

TEST(KeyLooks, MemoModeFollowsTheSelectedCell) {
    BoardText board(withCells(emptyBoard(), {{1, '3'}, {2, 'c'}}));
    board.setMemos(0, 0, {2, 7});
    NumKeyType types[9] = {};
    ASSERT_TRUE(game::memoKeyTypes(board.at(0, 0), types));
    // Key k stands for digit k + 1, so the memos 2 and 7 show as pressed keys 1 and 6.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(types[k], (k == 1 || k == 6) ? NUMKEY_PRESS : NUMKEY_MEMO) << k;
    ASSERT_TRUE(game::memoKeyTypes(board.at(3, 0), types));  // blank: all memo looks
    for (int k = 0; k < 9; ++k) EXPECT_EQ(types[k], NUMKEY_MEMO);
    // A look that the memo calls above did not set, so a write by either refused call would show.
    types[0] = NUMKEY_FULL;
    EXPECT_FALSE(game::memoKeyTypes(board.at(1, 0), types));  // given: untouched
    EXPECT_FALSE(game::memoKeyTypes(board.at(2, 0), types));  // entered: untouched
    EXPECT_EQ(types[0], NUMKEY_FULL);
}

TEST(Hint, FillsOnlyCellsWithoutADigit) {
    struct Case {
        std::int32_t state;
        bool fills;
        bool button;
    };
    // Filling and the button are separate questions: a CELL_MULTI_RIGHT cell allows the button
    // although the hint does not fill it.
    for (const Case c : {Case{CELL_BLANK, true, true}, Case{CELL_MEMO, true, true}, Case{CELL_GIVEN, false, false},
                         Case{CELL_ENTERED, false, false}, Case{CELL_MULTI_RIGHT, false, true}}) {
        EXPECT_EQ(game::hintFills(c.state), c.fills) << c.state;
        EXPECT_EQ(game::hintAllowedOn(c.state), c.button) << c.state;
    }
}

TEST(Snapshot, RoundTripsThroughAnEntry) {
    BoardText board(withCells(emptyBoard(), {{0, '5'}, {1, 'c'}}));
    board.setMemos(2, 0, {1, 9});
    board.at(1, 0).answer = 3;
    const int full[9] = {0, 0, 1, 0, 0, 0, 0, 0, 0};
    const NumKeyType keys[9] = {NUMKEY_NORMAL, NUMKEY_NORMAL, NUMKEY_FULL};
    const game::HistoryEntry e = game::snapshot(board.grid, 2, 0, full, keys, false);
    EXPECT_EQ(e.selX, 2);
    EXPECT_EQ(e.fullFlags, 0b100);
    EXPECT_EQ(e.keyTypes, 0b100);
    EXPECT_EQ(e.memoMode, 0);
    // Digit d is bit d - 1, so memos 1 and 9 give 0x001 + 0x100 = 0x101.
    EXPECT_EQ(e.board[2].memoBits, 0x101u);
    EXPECT_EQ(e.board[0].memoBits, 0u);  // a given has no flags
    EXPECT_EQ(e.board[1].num, 3);
    EXPECT_EQ(e.board[1].state, CELL_ENTERED);

    BoardText other(emptyBoard());
    // Makes the cell equal to the saved given, without memo flags as BoardText leaves a given, so
    // restoreCell has nothing to change and returns false.
    other.at(0, 0).deletememo();
    other.at(0, 0).num = 5;
    other.at(0, 0).state = CELL_GIVEN;
    EXPECT_FALSE(game::restoreCell(other.at(0, 0), e.board[0]));  // given, unchanged
    EXPECT_TRUE(game::restoreCell(other.at(1, 0), e.board[1]));
    EXPECT_EQ(other.at(1, 0).num, 3);
    // BoardText sets no answers, so this 3 can only come from the snapshot.
    EXPECT_EQ(other.at(1, 0).answer, 3);
    EXPECT_TRUE(game::restoreCell(other.at(2, 0), e.board[2]));
    EXPECT_EQ(other.at(2, 0).state, CELL_MEMO);
    EXPECT_EQ(other.at(2, 0).memo[0], 1);
    EXPECT_EQ(other.at(2, 0).memo[8], 1);
    EXPECT_EQ(other.at(2, 0).memo[4], 0);
    EXPECT_FALSE(game::restoreCell(other.at(2, 0), e.board[2]));  // again: nothing changes
}

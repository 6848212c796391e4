#pragma once
// The rules of the board, on the scene's 81 cell records: conflicts by the
// rules of Sudoku, the blank and touched counts, complete digits, the peers
// that lose a memo when a digit is placed, the cells the highlights mark,
// selection by touch and by arrow keys, the keypad's memo looks, the cell a
// hint fills, and the snapshot of a history entry. Plain functions: no
// drawing, no sound, no files.
#include <array>
#include <bitset>
#include <cstdint>

#include "game/BoardGeometry.h"
#include "game/History.h"
#include "game/NumKeyType.h"
#include "game/SudokuData.h"

namespace game {

using Grid = SudokuData[9][9];  // [row][column]

struct CellRef {
    std::int8_t x = 0;  // column
    std::int8_t y = 0;  // row
    bool operator==(const CellRef&) const = default;
};

// Up to 81 cells in a fixed order, without allocation.
struct CellList {
    int count = 0;
    std::array<CellRef, 81> cells{};
    void push(int x, int y) {
        cells[static_cast<std::size_t>(count++)] = {static_cast<std::int8_t>(x), static_cast<std::int8_t>(y)};
    }
    const CellRef* begin() const { return cells.data(); }
    const CellRef* end() const { return cells.data() + count; }
};

// A digit that repeats in a row, column or box: the player's cell and the
// other one. Each pair marks both cells with a warning.
struct ConflictPair {
    CellRef first;
    CellRef second;
    bool operator==(const ConflictPair&) const = default;
};

// Every pair the check finds, in the order it finds them; a fixed buffer so a
// check allocates nothing. Each of the 81 cells can repeat at most 20 peers.
struct ConflictList {
    static constexpr int kCapacity = 81 * 20;
    int count = 0;
    std::array<ConflictPair, kCapacity> pairs{};
    bool sameAs(const ConflictList& other) const;
};

// Row, column and box pairs, found from every cell that is not given: a
// repeat between two player digits is found from both sides, a repeat of a
// given only from the player's cell. Box cells in the same row or column are
// left to the row and column rules.
void findConflicts(const Grid& grid, ConflictList& out);
// The cells a list of pairs marks, each once: bit 9 * row + column.
using CellMarks = std::bitset<81>;
CellMarks warnedCells(const ConflictList& conflicts);
// Whether there is any conflict (stops at the first).
bool hasConflict(const Grid& grid);

// Cells without a digit: state blank or memo.
int blankCount(const Grid& grid);
// Cells the player has touched: state entered or memo.
int touchedCount(const Grid& grid);

// What a change of `cell` does to the complete mark of its digit (the old
// digit when the cell was just cleared).
enum class FullChange { None, Complete, NotComplete };
FullChange fullNumChange(const Grid& grid, const SudokuData& cell);
// After loading: digit d (1..9) shows exactly nine times.
bool loadedComplete(const Grid& grid, int d);

// The peers of `cell` (row, column, box) that carry memo `cell.num`, each once,
// in the order row, column, box.
CellList memoPeers(const Grid& grid, const SudokuData& cell);
// The 20 peers of the selected cell that the area highlight marks, in drawing order.
CellList areaCells(int selX, int selY);
// Every cell, row by row, showing `num`.
CellList sameNumCells(const Grid& grid, int num);

// The cell under a touch point of the board frame (layer coordinates).
CellRef cellAtTouch(const BoardGeometry& geometry, float tx, float ty);
// The selection moved by one column or row, wrapping around the board.
CellRef moveSelection(CellRef from, int dx, int dy);

// Memo-mode key looks for the selected cell: pressed for its pencilled
// digits, memo for the others. False (types untouched) for a cell with a digit.
bool memoKeyTypes(const SudokuData& cell, NumKeyType (&types)[9]);
// Memo flags as bits: bit k = flag k; 0 without a flag array.
std::uint32_t memoBits(const SudokuData& cell);

// A hint fills only a cell without a digit.
constexpr bool hintFills(std::int32_t state) { return state == CELL_BLANK || state == CELL_MEMO; }
// The hint button reacts unless the selected cell shows a given or entered digit.
constexpr bool hintAllowedOn(std::int32_t state) { return state != CELL_GIVEN && state != CELL_ENTERED; }

// The history entry of the board as it stands.
HistoryEntry snapshot(const Grid& grid, int selX, int selY, const int (&full)[9], const NumKeyType (&keys)[9],
                      bool memoMode);
// Copies num, answer and state of an entry's cell into `cell` and sets its
// memo flags from the entry; true when anything the cell shows changed.
bool restoreCell(SudokuData& cell, const CellSnapshot& from);

}  // namespace game

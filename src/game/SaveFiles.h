#pragma once
// The two files of a game in progress, as bytes: "GameSaveFile.plist", the
// player's digits and memos as text, and "undoData.dat", the whole undo
// history in its fixed binary layout. Plain values in, plain values out; the
// puzzle scene reads and writes the files (SudokuGameSave.cpp).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

inline constexpr const char* kBoardFileName = "GameSaveFile.plist";
inline constexpr const char* kHistoryFileName = "undoData.dat";
// Present only while the in-progress files are being replaced together.
inline constexpr const char* kPendingSaveMarkerName = "GameSaveFile.pending";

inline constexpr int kBoardCells = 81;

// What the board file says of one cell: nothing (a blank or given cell), an
// entered digit or a memo cell with its pencilled digits.
struct SavedCell {
    std::int32_t state = 0;       // CELL_BLANK, CELL_ENTERED or CELL_MEMO
    std::int8_t num = 0;          // the entered digit 1-9
    std::uint32_t memoBits = 0;   // bit k: digit k + 1 pencilled in
    bool operator==(const SavedCell&) const = default;
};
// Cells in row-major order: index 9 * row + column.
using SavedBoard = std::array<SavedCell, kBoardCells>;
// The cells the level gives, in the same order.
using GivenCells = std::array<bool, kBoardCells>;

// One token a cell, each ending with ',': "0," for a blank, given or versus
// cell, the digit for an entered one ("5,"), "M" and the pencilled digits in
// increasing order for a memo cell ("M27,").
std::string encodeBoardFile(const SavedBoard& board);

// The board a file describes. Reading stops after the 81st cell; only '1'-'9'
// make a digit or a memo, any other byte but ',' and 'M' is passed over, and a
// given cell keeps nothing the file says of it.
SavedBoard decodeBoardFile(std::string_view text, const GivenCells& given);

// More than any board file holds (81 tokens of at most 11 bytes); reading
// takes no more than this many bytes.
inline constexpr std::size_t kBoardFileReadLimit = 4096;

}  // namespace game

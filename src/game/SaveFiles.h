#pragma once
// The two files of a game in progress, as bytes: "GameSaveFile.plist", the
// player's digits and memos as text, and "undoData.dat", the whole undo
// history in its fixed binary layout. Plain values in, plain values out; the
// puzzle scene reads and writes the files (SudokuGameSave.cpp).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <optional>
#include <string_view>

#include "game/History.h"

namespace game {

inline constexpr const char* kBoardFileName = "GameSaveFile.plist";
inline constexpr const char* kHistoryFileName = "undoData.dat";
// Present only while the in-progress files are being replaced together.
inline constexpr const char* kPendingSaveMarkerName = "GameSaveFile.pending";

inline constexpr int kBoardCells = 81;

// What the board file says of one cell: nothing (a blank or given cell), an
// entered digit or a memo cell with its pencilled digits.
struct SavedCell {
    std::int32_t state = 0;      // CELL_BLANK, CELL_ENTERED or CELL_MEMO
    std::int8_t num = 0;         // the entered digit 1-9
    std::uint32_t memoBits = 0;  // bit k: digit k + 1 pencilled in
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
// make a digit or a memo, any other byte but ',' and 'M' is passed over, a
// memo cell without memos reads as blank, and a given cell keeps nothing the
// file says of it.
SavedBoard decodeBoardFile(std::string_view text, const GivenCells& given);

// More than any board file holds (81 tokens of at most 11 bytes); reading
// takes no more than this many bytes.
inline constexpr std::size_t kBoardFileReadLimit = 4096;

// "undoData.dat": little-endian, every one of the 100 entries, also those at
// or past the count.
inline constexpr std::size_t kHistoryFileSize = 98308;
std::string encodeHistoryFile(const History& history);

// The history a file holds, or nothing when it cannot be one: not exactly
// 98308 bytes, a count outside 0-100, a position outside the entries (0 with
// none), or an entry within the count with a selection outside the board or
// a cell outside its ranges (column and row 0-8, digits 0-9, state 0-5, memo
// bits 0-8). Entries past the count are kept as read; nothing reaches them.
std::optional<History> decodeHistoryFile(std::string_view bytes);

// What the board file holds of a cell snapshot: its entered digit or its memos.
SavedCell savedCellOf(const CellSnapshot& cell);

// Whether a history read from a file belongs to the stage `stage` (the fresh
// board as its level file gives it): every entry within the count has each
// cell at its own column and row, the level's given digits on exactly the
// given cells and the level's answer on the others.
bool historyFitsStage(const History& history, const std::array<CellSnapshot, kBoardCells>& stage);

// Whether the entry the history shows holds the same digits and memos as the
// board file, so that the first undo after a resume steps back from the board
// the player sees. An empty history fits every board.
bool historyShowsBoard(const History& history, const SavedBoard& board);

}  // namespace game

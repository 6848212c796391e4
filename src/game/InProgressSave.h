#pragma once
// The files of a game in progress in the writable directory: the board text,
// the clock record and the undo history, always replaced together so that a
// kill at any instant leaves the state before or after one move, and read back
// only as far as they are sound and agree with each other.
#include <optional>
#include <string>

#include "game/History.h"
#include "game/SaveFiles.h"

namespace game {

// The stage as its level file gives it, cell by cell in row-major order: the
// given digits with state CELL_GIVEN, the other cells blank with their answers.
using StageCells = std::array<CellSnapshot, kBoardCells>;

// Replaces the three files as one. False, with the last saved game left
// whole, when they could not be written (said once on stderr until a save
// succeeds again).
bool writeInProgress(const std::string& directory, const SavedBoard& board, const History& history, int seconds);

// Completes a save that a killed process left half renamed.
void finishInterruptedSave(const std::string& directory);

struct ResumedGame {
    SavedBoard board{};              // the player's digits and memos; none on given cells
    std::optional<History> history;  // none when missing, damaged, of another stage or of another board
};

// The saved board over the stage (a missing file reads as an empty board) and
// its history when the history is sound, belongs to this stage and shows this
// board.
ResumedGame readInProgress(const std::string& directory, const StageCells& stage);

}  // namespace game

#pragma once
// The puzzle as a value: the board (digits, givens, answers, memos), the
// player's state (selection, memo mode, the keypad's looks) and the undo
// history, changed only by apply(move), which says what happened. What
// differs between Easy to Master, Challenge and versus is the rules the
// puzzle is given. No drawing, no sound, no files: the scene draws from this
// state and turns input into moves.
#include <cstdint>
#include <vector>

#include "game/BoardRules.h"
#include "game/History.h"
#include "game/InProgressSave.h"
#include "game/LevelFile.h"
#include "game/NumKeyType.h"
#include "game/SaveFiles.h"
#include "game/SudokuData.h"

namespace game {

struct PuzzleRules {
    bool keepsGame = false;      // the game in progress is saved after every move and resumed
    bool hints = false;          // hints can be spent on the selected cell
    bool conflictSound = false;  // an entry that makes a conflict is warned by sound
    bool judgesEntries = false;  // versus: every entry is judged at once against its answer and counted
};
// The rules of a game mode (data/GameMode.h); an unknown mode plays as Easy.
PuzzleRules rulesFor(int mode);

struct PlayerState {
    int selX = 4;  // selected column
    int selY = 4;  // selected row
    bool memoMode = false;
    NumKeyType keys[9] = {};  // the looks of the digit keys
    int full[9] = {};          // 1 while digit k+1 shows nine times
};

struct Move {
    enum class Kind {
        Select,    // the cell (x, y) by touch or the arrow keys
        Digit,     // digit key `digit`: an entry, or a memo in memo mode
        Erase,     // the selected cell's digit or memos
        Hint,      // the selected cell filled with its answer
        MemoMode,  // memo mode on or off
        Undo,
        Redo,
    };
    Kind kind = Kind::Select;
    int x = 0;
    int y = 0;
    int digit = 0;

    static Move select(int x, int y) { return {Kind::Select, x, y, 0}; }
    static Move digitKey(int d) { return {Kind::Digit, 0, 0, d}; }
    static Move of(Kind kind) { return {kind, 0, 0, 0}; }
};

// What a move did to a drawn cell, in the order the scene redraws it.
struct CellEvent {
    enum class Kind {
        Redraw,    // draw the cell anew from its state
        DropMemo,  // memo `digit` went from the cell
    };
    Kind kind = Kind::Redraw;
    std::int8_t x = 0;
    std::int8_t y = 0;
    std::int8_t digit = 0;
};

struct MoveResult {
    // False when the move could not act (a given cell, an erase of a blank,
    // an undo at the start): nothing changed.
    bool done = false;
    // Digit and hint: the digit placed; memo: the memo turned on or off.
    int placed = 0;
    bool memoAdded = false;
    bool memoRemoved = false;
    // The digit an entry replaced or the erase took away, and what the change
    // did to the complete marks of it and of the placed digit.
    int replaced = 0;
    FullChange replacedFull = FullChange::None;
    FullChange placedFull = FullChange::None;
    // The cleared memos of the selected cell (an entry or hint on a memo cell, an erase).
    bool memosCleared = false;
    // The peers that lost memo `placed`, in order.
    CellList memoPeers;
    // A history entry was recorded.
    bool recorded = false;
    // After the move: the conflict pairs (conflicts() lists them), and the cells without a digit.
    int conflictPairs = 0;
    int blanks = 0;
    // Versus: the entry's judgement and the player's right cells.
    bool judged = false;
    bool right = false;
    int rightCount = 0;
    // Undo and redo: whether the entry could be shown, the cells to redraw and
    // memos to drop, in order.
    bool restored = false;
    std::vector<CellEvent> cells;
};

class Puzzle {
public:
    explicit Puzzle(PuzzleRules rules = {}) : rules_(rules) {}

    const PuzzleRules& rules() const { return rules_; }
    void setRules(const PuzzleRules& rules) { rules_ = rules; }

    // The stage's cells: givens, and blanks with their answers and memo flags.
    void load(const LevelBoard& level);
    // Digits 1..9 that show nine times at load: their keys look complete.
    // Returns the digits marked, bit k for digit k+1.
    std::uint32_t markLoadedComplete();
    // A saved game over the loaded stage: its entries and memos, its history
    // (none: the history starts empty). Returns the cells it set, row by row.
    CellList resume(const ResumedGame& saved);
    // The board as the save file keeps it.
    SavedBoard savedBoard() const;

    MoveResult apply(const Move& move);
    // Records the board as a history entry (a fresh game's first).
    void record();

    Grid& cells() { return cells_; }
    const Grid& cells() const { return cells_; }
    SudokuData& cell(int x, int y) { return cells_[y][x]; }
    const SudokuData& cell(int x, int y) const { return cells_[y][x]; }
    SudokuData& selected() { return cells_[player_.selY][player_.selX]; }
    const SudokuData& selected() const { return cells_[player_.selY][player_.selX]; }
    PlayerState& player() { return player_; }
    const PlayerState& player() const { return player_; }
    History& history() { return history_; }
    const History& history() const { return history_; }
    // The history entry of the board as it stands.
    HistoryEntry snapshot() const;
    int blanks() const { return blankCount(cells_); }
    // The conflict pairs as the last move left them, and found anew.
    const ConflictList& conflicts() const { return conflicts_; }
    const ConflictList& checkConflicts();
    int rightCount() const;

private:
    MoveResult select(int x, int y);
    MoveResult enter(int d);
    MoveResult memo(int d);
    MoveResult erase();
    MoveResult hint();
    MoveResult toggleMemoMode();
    MoveResult restore();
    // The complete mark of the cell's digit after a change of the cell.
    FullChange checkFull(const SudokuData& cell);
    // Memo `cell.num` taken from the peers; the peers it was taken from.
    CellList clearPeerMemos(const SudokuData& cell);
    // The memo keys of the selected cell, or all memo looks, as a selection in memo mode sets them.
    void selectionKeys();
    // Out of memo mode every complete digit's key looks complete.
    void completeKeys();
    // A move that changed the board: its history entry.
    void recordMove(MoveResult& result);
    void finish(MoveResult& result);

    PuzzleRules rules_;
    Grid cells_{};
    PlayerState player_;
    History history_;
    ConflictList conflicts_;
};

}  // namespace game

/*
 * Holds one puzzle's cells, player state and undo history and plays moves on them. load comes
 * first, then resume on top of it for a saved game. apply takes a move and picks the handler,
 * which changes the state and fills a MoveResult; finish then adds the conflict, blank and right
 * counts. Handlers that edit a cell append a snapshot of the board after the move, while undo and
 * redo shift the history position and let restore write that entry back. The first move can
 * therefore be undone only if the starting board was recorded before it.
 */
#include "game/Puzzle.h"

#include <algorithm>

#include "data/GameMode.h"

namespace game {

namespace {

bool onBoard(int x, int y) { return x >= 0 && x <= 8 && y >= 0 && y <= 8; }

bool hasDigitState(std::int32_t state) {
    return state == CELL_ENTERED || state == CELL_MULTI_RIGHT || state == CELL_MULTI_WRONG;
}

bool anyMemo(const SudokuData& cell) { return memoBits(cell) != 0; }

}  // namespace

// Versus only judges entries. Challenge gets the conflict sound but neither keepsGame nor hints;
// any other value, an unknown mode included, gets all three.
PuzzleRules rulesFor(int mode) {
    PuzzleRules rules;
    if (mode == LEVEL_MULTI) {
        rules.judgesEntries = true;
        return rules;
    }
    rules.conflictSound = true;
    if (mode == LEVEL_CHALLENGE) return rules;
    rules.keepsGame = true;
    rules.hints = true;
    return rules;
}

void Puzzle::load(const LevelBoard& level) {
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const LevelCell& source = level[static_cast<std::size_t>(9 * r + c)];
            SudokuData& cell = cells_[r][c];
            cell.x = static_cast<std::int8_t>(c);
            cell.y = static_cast<std::int8_t>(r);
            if (source.given) {
                cell.num = source.num;
                cell.state = CELL_GIVEN;
            } else {
                cell.num = 0;
                cell.state = CELL_BLANK;
                // Only cells to solve get memo flags and an answer here, so code that may meet a
                // given has to test cell.memo first.
                cell.createMemo();
                cell.answer = source.answer;
            }
        }
    }
}

// With digits 1 and 5 complete it returns bits 0 and 4, which is 17. Marks of the other digits are
// left alone, so it suits a board just loaded.
std::uint32_t Puzzle::markLoadedComplete() {
    std::uint32_t marked = 0;
    for (int d = 1; d <= 9; ++d) {
        if (!loadedComplete(cells_, d)) continue;
        player_.keys[d - 1] = NUMKEY_FULL;
        player_.full[d - 1] = 1;
        marked |= 1u << (d - 1);
    }
    return marked;
}

// Expects a board fresh from load: only entered and memo cells are taken from the save, the rest
// stay as the level set them, and memo flags are set but not cleared. Returns the cells it filled.
CellList Puzzle::resume(const ResumedGame& saved) {
    CellList set;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            SudokuData& cell = cells_[r][c];
            const SavedCell& from = saved.board[static_cast<std::size_t>(9 * r + c)];
            if (from.state == CELL_ENTERED) {
                cell.num = from.num;
                cell.state = CELL_ENTERED;
                set.push(c, r);
            } else if (from.state == CELL_MEMO) {
                cell.state = CELL_MEMO;
                for (int k = 0; k < 9; ++k) {
                    if ((from.memoBits & (1u << k)) != 0 && cell.memo) cell.memo[k] = 1;
                }
                set.push(c, r);
            }
        }
    }
    if (saved.history) {
        history_ = *saved.history;
    } else {
        history_.clear();
    }
    return set;
}

SavedBoard Puzzle::savedBoard() const {
    SavedBoard board{};
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const SudokuData& cell = cells_[r][c];
            CellSnapshot snapshot;
            snapshot.num = cell.num;
            snapshot.state = cell.state;
            snapshot.memoBits = memoBits(cell);
            board[static_cast<std::size_t>(9 * r + c)] = savedCellOf(snapshot);
        }
    }
    return board;
}

HistoryEntry Puzzle::snapshot() const {
    return game::snapshot(cells_, player_.selX, player_.selY, player_.full, player_.keys, player_.memoMode);
}

void Puzzle::record() { history_.append(snapshot()); }

void Puzzle::recordMove(MoveResult& result) {
    record();
    result.recorded = true;
    result.done = true;
}

int Puzzle::rightCount() const {
    int right = 0;
    for (const auto& row : cells_) {
        for (const SudokuData& cell : row) right += cell.state == CELL_MULTI_RIGHT ? 1 : 0;
    }
    return right;
}

MoveResult Puzzle::apply(const Move& move) {
    MoveResult result;
    switch (move.kind) {
    case Move::Kind::Select: result = select(move.x, move.y); break;
    case Move::Kind::Digit:
        // The range test protects the arrays indexed with digit - 1. A given cell refuses both
        // entry and memo.
        if (move.digit < 1 || move.digit > 9 || selected().state == CELL_GIVEN) break;
        result = player_.memoMode ? memo(move.digit) : enter(move.digit);
        break;
    case Move::Kind::Erase: result = erase(); break;
    case Move::Kind::Hint: result = hint(); break;
    case Move::Kind::MemoMode: result = toggleMemoMode(); break;
    case Move::Kind::Undo:
        if (history_.undo()) result = restore();
        break;
    case Move::Kind::Redo:
        if (history_.redo()) result = restore();
        break;
    }
    // Runs for refused moves too, so the counts in the result match the board in each case.
    finish(result);
    return result;
}

const ConflictList& Puzzle::checkConflicts() {
    findConflicts(cells_, conflicts_);
    return conflicts_;
}

void Puzzle::finish(MoveResult& result) {
    result.conflictPairs = checkConflicts().count;
    result.blanks = blankCount(cells_);
    result.rightCount = rightCount();
}

// cell.num must still hold the digit that was placed or taken away, so callers blank the state
// first and clear num only afterwards. In memo mode the keys show pencil marks, so just the full
// flag changes; completeKeys brings the look back when the mode ends.
FullChange Puzzle::checkFull(const SudokuData& cell) {
    const FullChange change = fullNumChange(cells_, cell);
    if (change == FullChange::None) return change;
    const int k = cell.num - 1;
    const bool complete = change == FullChange::Complete;
    if (!player_.memoMode) player_.keys[k] = complete ? NUMKEY_FULL : NUMKEY_NORMAL;
    player_.full[k] = complete ? 1 : 0;
    return change;
}

CellList Puzzle::clearPeerMemos(const SudokuData& cell) {
    const CellList peers = memoPeers(cells_, cell);
    const int k = cell.num - 1;
    for (const CellRef at : peers) {
        SudokuData& peer = cells_[at.y][at.x];
        peer.memo[k] = 0;
        // A cell whose last memo goes is blank again.
        if (!anyMemo(peer)) peer.state = CELL_BLANK;
    }
    return peers;
}

void Puzzle::selectionKeys() {
    if (!player_.memoMode) return;
    const std::int32_t state = selected().state;
    if (state == CELL_BLANK || state == CELL_MEMO) {
        memoKeyTypes(selected(), player_.keys);
    } else {
        // memoKeyTypes refuses a cell with a digit and leaves the keys as they were, so all of
        // them are set to memo here.
        std::fill(std::begin(player_.keys), std::end(player_.keys), NUMKEY_MEMO);
    }
}

void Puzzle::completeKeys() {
    if (player_.memoMode) return;
    for (int k = 0; k < 9; ++k) {
        if (player_.full[k] == 1) player_.keys[k] = NUMKEY_FULL;
    }
}

MoveResult Puzzle::select(int x, int y) {
    MoveResult result;
    if (!onBoard(x, y)) return result;
    player_.selX = x;
    player_.selY = y;
    selectionKeys();
    result.done = true;
    return result;
}

MoveResult Puzzle::enter(int d) {
    MoveResult result;
    SudokuData& cell = selected();
    if (hasDigitState(cell.state)) {
        result.replaced = cell.num;
        // The old digit is withdrawn before the new one goes in: with the state blank and num
        // unchanged, checkFull finds eight left of a full nine and clears the mark. Entering the
        // same digit again takes this path too.
        cell.state = CELL_BLANK;
        result.replacedFull = checkFull(cell);
    }
    if (cell.state == CELL_MEMO) {
        cell.initMemo();
        result.memosCleared = true;
    }
    cell.num = static_cast<std::int8_t>(d);
    cell.state = CELL_ENTERED;
    result.placed = d;
    result.placedFull = checkFull(cell);
    result.memoPeers = clearPeerMemos(cell);
    // The entry is taken before the judging below, so it holds the digit as CELL_ENTERED, not as
    // right or wrong.
    record();
    result.recorded = true;
    if (rules_.judgesEntries) {
        result.judged = true;
        result.right = cell.num == cell.answer;
        cell.state = result.right ? CELL_MULTI_RIGHT : CELL_MULTI_WRONG;
    }
    result.done = true;
    return result;
}

MoveResult Puzzle::memo(int d) {
    MoveResult result;
    SudokuData& cell = selected();
    if (hasDigitState(cell.state) || !cell.memo) return result;
    const int k = d - 1;
    // The key is a toggle; a cell that loses its last memo turns blank. placed carries the digit
    // in both cases.
    if (cell.memo[k] == 1) {
        cell.memo[k] = 0;
        if (!anyMemo(cell)) cell.state = CELL_BLANK;
        result.memoRemoved = true;
    } else if (cell.memo[k] == 0) {
        cell.state = CELL_MEMO;
        cell.memo[k] = 1;
        result.memoAdded = true;
    }
    result.placed = d;
    cell.num = 0;
    recordMove(result);
    return result;
}

MoveResult Puzzle::erase() {
    MoveResult result;
    SudokuData& cell = selected();
    // Depends on the numeric order of the cell states: those below CELL_ENTERED are refused, the
    // others are erased.
    if (cell.state < CELL_ENTERED) return result;
    if (cell.state == CELL_MEMO) {
        cell.initMemo();
        result.memosCleared = true;
        if (player_.memoMode) memoKeyTypes(cell, player_.keys);
    }
    result.replaced = cell.num;
    cell.state = CELL_BLANK;
    result.replacedFull = checkFull(cell);
    // Cleared only now, because checkFull needed the old digit; a memo cell has num 0 and gets
    // None there.
    cell.num = 0;
    recordMove(result);
    return result;
}

MoveResult Puzzle::hint() {
    MoveResult result;
    SudokuData& cell = selected();
    if (!rules_.hints || !hintFills(cell.state)) return result;
    result.memosCleared = cell.state == CELL_MEMO;
    cell.initMemo();
    cell.num = cell.answer;
    cell.state = CELL_ENTERED;
    result.placed = cell.num;
    result.placedFull = checkFull(cell);
    result.memoPeers = clearPeerMemos(cell);
    recordMove(result);
    return result;
}

MoveResult Puzzle::toggleMemoMode() {
    MoveResult result;
    player_.memoMode = !player_.memoMode;
    const bool onMemoCell = selected().state == CELL_MEMO;
    if (player_.memoMode && onMemoCell) memoKeyTypes(selected(), player_.keys);
    if (!player_.memoMode) {
        // All keys go to normal first; completeKeys then marks the full digits again, including
        // those that checkFull noted only in full while memo mode was on.
        std::fill(std::begin(player_.keys), std::end(player_.keys), NUMKEY_NORMAL);
    } else if (!onMemoCell) {
        std::fill(std::begin(player_.keys), std::end(player_.keys), NUMKEY_MEMO);
    }
    completeKeys();
    result.done = true;
    return result;
}

MoveResult Puzzle::restore() {
    MoveResult result;
    result.done = true;  // the history moved, also when its entry cannot be shown
    if (history_.count <= 0 || !history_.consistent()) return result;
    const HistoryEntry& entry = history_.current();
    result.restored = true;
    // A selection outside the board (a damaged file) keeps the current one.
    if (onBoard(entry.selX, entry.selY)) {
        player_.selX = entry.selX;
        player_.selY = entry.selY;
    }
    for (int k = 0; k < 9; ++k) {
        player_.full[k] = fullFlag(entry.fullFlags, k) ? 1 : 0;
        player_.keys[k] = static_cast<NumKeyType>(keyTypeOf(entry.keyTypes, k));
    }
    // Set before the cells are restored, because checkFull reads it to decide whether to touch the
    // keys.
    player_.memoMode = entry.memoMode != 0;
    // Cell by cell as the entry has it; a digit brought back takes its memo
    // from the peers restored before it (those after it get theirs back).
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            SudokuData& cell = cells_[r][c];
            // A cell that already matches the entry is skipped and yields no Redraw event.
            if (!restoreCell(cell, entry.board[static_cast<std::size_t>(9 * r + c)])) continue;
            if (cell.state == CELL_GIVEN) continue;
            result.cells.push_back(
                {CellEvent::Kind::Redraw, static_cast<std::int8_t>(c), static_cast<std::int8_t>(r), 0});
            if (cell.state == CELL_ENTERED) {
                checkFull(cell);
                for (const CellRef at : clearPeerMemos(cell)) {
                    result.cells.push_back({CellEvent::Kind::DropMemo, at.x, at.y, cell.num});
                }
            } else if (cell.state == CELL_MEMO && cell.memo) {
                cell.num = 0;  // a memo cell shows no digit
            }
        }
    }
    // The packed key types overlap for the memo looks, so in memo mode they are worked out anew
    // from the selected cell; that needs the selection and all cells restored first.
    if (player_.memoMode && selected().state == CELL_MEMO) memoKeyTypes(selected(), player_.keys);
    selectionKeys();
    completeKeys();
    return result;
}

}  // namespace game

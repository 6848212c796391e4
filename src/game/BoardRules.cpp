/*
 * Answers questions about a 9x9 board that is handed in with each call; nothing is kept between
 * calls. Conflicts and memo peers come from private scans that pass what they find to a callback,
 * so one conflict scan serves both the full list and the stop at the first hit. Cells are stored
 * as grid[row][column], while coordinates travel as (x, y), column first. snapshot and restoreCell
 * are the two halves of undo: copying the board out and writing one cell back.
 */
#include "game/BoardRules.h"

#include <algorithm>

namespace game {

namespace {

bool hasMemo(const SudokuData& cell, int k) { return cell.memo && cell.memo[k] != 0; }

// Calls visit(column, row) for each peer of (x, y) in row, column, box order;
// a box cell in the same row or column is visited again.
template <typename Visit>
void forEachPeerVisit(int x, int y, Visit visit) {
    // One i steps through row, column and box at once; i % 3 and i / 3 are the offsets inside the
    // box. For x = 4, y = 7 the box starts at (3, 6), so i = 5 visits the box cell (5, 7), which
    // the row has just visited too.
    for (int i = 0; i < 9; ++i) {
        if (i != x) visit(i, y);
        if (i != y) visit(x, i);
        const int bx = x - x % 3 + i % 3;
        const int by = y - y % 3 + i / 3;
        if (bx != x || by != y) visit(bx, by);
    }
}

// Scans like the checker; report(first, second) returns false to stop.
template <typename Report>
void scanConflicts(const Grid& grid, Report report) {
    for (int j = 0; j < 9; ++j) {
        for (int k = 0; k < 9; ++k) {
            const SudokuData& cell = grid[j][k];
            const int n = cell.num;
            if (cell.state == CELL_GIVEN || n == 0) continue;
            for (int t = 0; t < 9; ++t) {
                if (t != k && grid[j][t].num == n && !report(k, j, t, j)) return;
                if (t != j && grid[t][k].num == n && !report(k, j, k, t)) return;
                const int r = j / 3 * 3 + t / 3;
                const int c = k / 3 * 3 + t % 3;
                // Only the four box cells outside the row and the column are tested, so one cell
                // reports at most 8 + 8 + 4 = 20 pairs and none twice.
                if (r != j && c != k && grid[r][c].num == n && !report(k, j, c, r)) return;
            }
        }
    }
}

CellRef ref(int x, int y) { return {static_cast<std::int8_t>(x), static_cast<std::int8_t>(y)}; }

}  // namespace

bool ConflictList::sameAs(const ConflictList& other) const {
    if (count != other.count) return false;
    // Order counts: the same pairs in another order compare as different. Only the first count
    // pairs are read, since findConflicts leaves old ones behind them.
    return std::equal(pairs.begin(), pairs.begin() + count, other.pairs.begin());
}

void findConflicts(const Grid& grid, ConflictList& out) {
    out.count = 0;
    scanConflicts(grid, [&out](int x1, int y1, int x2, int y2) {
        if (out.count >= ConflictList::kCapacity) return false;
        out.pairs[static_cast<std::size_t>(out.count++)] = {ref(x1, y1), ref(x2, y2)};
        return true;
    });
}

CellMarks warnedCells(const ConflictList& conflicts) {
    CellMarks marks;
    for (int i = 0; i < conflicts.count; ++i) {
        const ConflictPair& pair = conflicts.pairs[static_cast<std::size_t>(i)];
        for (const CellRef cell : {pair.first, pair.second}) {
            if (cell.x >= 0 && cell.x <= 8 && cell.y >= 0 && cell.y <= 8) marks.set(static_cast<std::size_t>(9 * cell.y + cell.x));
        }
    }
    return marks;
}

bool hasConflict(const Grid& grid) {
    bool found = false;
    scanConflicts(grid, [&found](int, int, int, int) {
        found = true;
        return false;
    });
    return found;
}

int blankCount(const Grid& grid) {
    int count = 0;
    for (const auto& row : grid) {
        for (const SudokuData& cell : row) count += (cell.state == CELL_BLANK || cell.state == CELL_MEMO) ? 1 : 0;
    }
    return count;
}

int touchedCount(const Grid& grid) {
    int count = 0;
    for (const auto& row : grid) {
        for (const SudokuData& cell : row) count += (cell.state == CELL_ENTERED || cell.state == CELL_MEMO) ? 1 : 0;
    }
    return count;
}

// Counts the cells that show the digit. A caller that removes one sets the state to blank but
// leaves num until after this call, so nine shown before leave eight and give NotComplete; with
// ten shown before, nine are left and the digit stays Complete.
FullChange fullNumChange(const Grid& grid, const SudokuData& cell) {
    const int n = cell.num;
    if (n < 1 || n > 9) return FullChange::None;
    int placed = 0;
    for (const auto& row : grid) {
        for (const SudokuData& c : row) {
            if (c.state != CELL_BLANK && c.state != CELL_MEMO && c.num == n) ++placed;
        }
    }
    if (placed >= 9) return FullChange::Complete;
    if (placed == 8 && cell.state == CELL_BLANK) return FullChange::NotComplete;
    return FullChange::None;
}

bool loadedComplete(const Grid& grid, int d) {
    int count = 0;
    for (const auto& row : grid) {
        for (const SudokuData& c : row) count += (c.state != CELL_BLANK && c.num == d) ? 1 : 0;
    }
    return count == 9;
}

CellList memoPeers(const Grid& grid, const SudokuData& cell) {
    CellList peers;
    const int n = cell.num;
    if (n < 1 || n > 9 || cell.x < 0 || cell.x > 8 || cell.y < 0 || cell.y > 8) return peers;
    bool seen[9][9] = {};
    forEachPeerVisit(cell.x, cell.y, [&](int x, int y) {
        const SudokuData& peer = grid[y][x];
        // seen keeps out the second visit of a box cell that shares the row or column.
        if (seen[y][x] || peer.state != CELL_MEMO || !hasMemo(peer, n - 1)) return;
        seen[y][x] = true;
        peers.push(x, y);
    });
    return peers;
}

CellList areaCells(int selX, int selY) {
    CellList cells;
    for (int i = 0; i < 9; ++i) {
        if (i != selX) cells.push(i, selY);
        if (i != selY) cells.push(selX, i);
        // i / 3 and i % 3 are the row and column inside the box; leaving out the selected ones
        // keeps four cells, which makes 8 + 8 + 4 = 20 in total.
        if (i / 3 != selY % 3 && i % 3 != selX % 3) cells.push(selX / 3 * 3 + i % 3, selY / 3 * 3 + i / 3);
    }
    return cells;
}

CellList sameNumCells(const Grid& grid, int num) {
    CellList cells;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            if (grid[r][c].num == num) cells.push(c, r);
        }
    }
    return cells;
}

CellRef cellAtTouch(const BoardGeometry& geometry, float tx, float ty) {
    const auto index = [](float offset, float size) {
        // Written as negated tests so that NaN also gives index 0, as do a zero size and a point
        // left of or above the grid.
        if (!(size > 0.0f) || !(offset > 0.0f)) return 0;
        // The quotient is capped at 9 before the cast, because converting a float too large for
        // int is undefined; 9 then becomes 8, the last cell.
        return std::min(static_cast<int>(std::min(offset / size, 9.0f)), 8);
    };
    return ref(index(tx - geometry.origin.x, geometry.cellWidth), index(geometry.origin.y - ty, geometry.cellHeight));
}

CellRef moveSelection(CellRef from, int dx, int dy) {
    // Meant for steps of one: -1 becomes 8 and 9 becomes 0. A larger overshoot lands on the same
    // two values instead of wrapping by its size.
    const auto wrap = [](int v) { return v < 0 ? 8 : (v > 8 ? 0 : v); };
    return ref(wrap(from.x + dx), wrap(from.y + dy));
}

bool memoKeyTypes(const SudokuData& cell, NumKeyType (&types)[9]) {
    if (cell.state != CELL_BLANK && cell.state != CELL_MEMO) return false;
    for (int k = 0; k < 9; ++k) types[k] = hasMemo(cell, k) ? NUMKEY_PRESS : NUMKEY_MEMO;
    return true;
}

std::uint32_t memoBits(const SudokuData& cell) {
    std::uint32_t bits = 0;
    for (int k = 0; k < 9; ++k) {
        if (hasMemo(cell, k)) bits |= 1u << k;
    }
    return bits;
}

HistoryEntry snapshot(const Grid& grid, int selX, int selY, const int (&full)[9], const NumKeyType (&keys)[9],
                      bool memoMode) {
    HistoryEntry e;
    e.selX = static_cast<std::int8_t>(selX);
    e.selY = static_cast<std::int8_t>(selY);
    e.fullFlags = packFullFlags(full);
    e.keyTypes = packKeyTypes(keys);
    e.memoMode = memoMode ? 1 : 0;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const SudokuData& cell = grid[r][c];
            CellSnapshot& s = e.board[static_cast<std::size_t>(9 * r + c)];
            s.x = cell.x;
            s.y = cell.y;
            s.num = cell.num;
            s.answer = cell.answer;
            s.state = cell.state;
            s.memoBits = memoBits(cell);
        }
    }
    return e;
}

bool restoreCell(SudokuData& cell, const CellSnapshot& from) {
    bool changed = cell.num != from.num || cell.answer != from.answer || cell.state != from.state;
    cell.num = from.num;
    cell.answer = from.answer;
    cell.state = from.state;
    if (cell.memo) {
        for (int k = 0; k < 9; ++k) {
            const std::int32_t flag = ((from.memoBits >> k) & 1u) != 0 ? 1 : 0;
            // The flag is compared before it is overwritten, and the write stands outside the test
            // so that each flag is copied even once a change is known.
            changed = changed || cell.memo[k] != flag;
            cell.memo[k] = flag;
        }
    }
    return changed;
}

}  // namespace game

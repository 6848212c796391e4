/*
 * Solves a grid by filling in forced digits until nothing more follows, then guessing in the cell
 * with the fewest candidates and recursing. The public functions load the puzzle into a Board,
 * which refuses clashing digits, and hand it to a Search that counts solutions up to a limit, or
 * to propagate alone when no guessing is wanted. A Search serves one query: its count carries
 * across the recursion, and a ban has to be set before run.
 */
#include "levelgen/ExactSolver.h"

#include <bit>

namespace levelgen {

namespace {

// Holds no pointers, so a plain copy is a full snapshot; the search copies it for each guess and
// never has to undo a placement.
struct Board {
    Grid value{};
    std::array<std::uint16_t, kUnits> used{};  // digits already placed in each unit
    int filled = 0;

    std::uint16_t candidates(int cell) const {
        const auto& u = tables().cellUnits[cell];
        return static_cast<std::uint16_t>(kAllDigits & ~(used[u[0]] | used[u[1]] | used[u[2]]));
    }

    // False when the digit is already in one of the cell's units.
    bool place(int cell, int digit) {
        const std::uint16_t bit = digitBit(digit);
        const auto& u = tables().cellUnits[cell];
        if ((used[u[0]] | used[u[1]] | used[u[2]]) & bit) return false;
        used[u[0]] |= bit;
        used[u[1]] |= bit;
        used[u[2]] |= bit;
        value[cell] = static_cast<std::uint8_t>(digit);
        ++filled;
        return true;
    }
};

enum class Outcome { Solved, Contradiction, Stuck };

// Naked and hidden singles until none is left. When stuck, `cand` holds the
// candidates of the empty cells and `best` the one with the fewest.
Outcome propagate(Board& board, std::array<std::uint16_t, kCells>& cand, int& best, int banCell = -1,
                  std::uint16_t banBit = 0) {
    const Tables& t = tables();
    for (;;) {
        if (board.filled == kCells) return Outcome::Solved;
        // Naked singles, and the cell with the fewest candidates for branching.
        bool progress = false;
        int bestCount = 10;
        best = -1;
        for (int c = 0; c < kCells; ++c) {
            if (board.value[c]) continue;
            const std::uint16_t m = c == banCell ? board.candidates(c) & ~banBit : board.candidates(c);
            if (m == 0) return Outcome::Contradiction;
            // One bit left means a forced digit: 0x010 has four trailing zeros, giving digit 5.
            // Placing it at once updates the masks that later cells in this pass read.
            if ((m & (m - 1)) == 0) {
                board.place(c, std::countr_zero(m) + 1);
                progress = true;
                continue;
            }
            cand[c] = m;
            const int n = digitCount(m);
            if (n < bestCount) {
                bestCount = n;
                best = c;
            }
        }
        // A placement can leave the cand entries of cells visited earlier out of date, so the
        // hidden pass waits for a round that placed nothing here.
        if (progress) continue;
        // Hidden singles; the masks are from before this pass, so a clash means no solution.
        for (int u = 0; u < kUnits; ++u) {
            std::uint16_t once = 0, twice = 0;
            for (int c : t.unitCells[u]) {
                if (board.value[c]) continue;
                // twice has to be updated before once: masks 0x3 then 0x6 give twice 0x2 and once
                // 0x7, leaving digits 1 and 3 with a single cell each.
                twice |= once & cand[c];
                once |= cand[c];
            }
            // A digit neither placed in the unit nor open in one of its cells has nowhere to go.
            if ((once | board.used[u]) != kAllDigits) return Outcome::Contradiction;
            std::uint16_t hidden = once & ~twice & ~board.used[u];
            while (hidden) {
                const int digit = std::countr_zero(hidden) + 1;
                hidden &= hidden - 1;
                if (board.used[u] & digitBit(digit)) continue;
                for (int c : t.unitCells[u]) {
                    if (board.value[c] == 0 && (cand[c] & digitBit(digit))) {
                        if (!board.place(c, digit)) return Outcome::Contradiction;
                        progress = true;
                        break;
                    }
                }
            }
        }
        if (!progress) return Outcome::Stuck;
    }
}

class Search {
public:
    Search(int limit, Grid* first, Rng* rng) : limit_(limit), first_(first), rng_(rng) {}

    // Rules one digit out of one cell.
    void ban(int cell, int digit) {
        banCell_ = cell;
        banBit_ = digitBit(digit);
    }

    int found() const { return found_; }

    void run(Board board) {
        std::array<std::uint16_t, kCells> cand{};
        int best = -1;
        switch (propagate(board, cand, best, banCell_, banBit_)) {
        case Outcome::Contradiction: return;
        case Outcome::Solved:
            if (found_ == 0 && first_) *first_ = board.value;
            ++found_;
            return;
        case Outcome::Stuck: break;
        }

        // Stuck means the last round placed nothing, so cand matches the board, best is a real
        // cell, and placing any of these digits cannot clash.
        std::uint16_t m = cand[best];
        std::array<int, 9> digits{};
        int n = 0;
        for (; m; m &= m - 1) digits[n++] = std::countr_zero(m) + 1;
        if (rng_) rng_->shuffle(std::span<int>(digits.data(), n));
        for (int i = 0; i < n; ++i) {
            Board next = board;
            next.place(best, digits[i]);
            run(next);
            // Tested after each branch, so the count stops exactly at the limit, which has to be
            // at least 1.
            if (found_ >= limit_) return;
        }
    }

private:
    int limit_;
    Grid* first_;
    Rng* rng_;
    int found_ = 0;
    int banCell_ = -1;
    std::uint16_t banBit_ = 0;
};

// Digits above 9 are turned away before place, whose masks cover only 1 to 9. On false the board
// may be partly filled.
bool loadBoard(const Grid& puzzle, Board& board) {
    for (int c = 0; c < kCells; ++c) {
        if (puzzle[c] > 9) return false;
        if (puzzle[c] && !board.place(c, puzzle[c])) return false;
    }
    return true;
}

}  // namespace

int countSolutions(const Grid& puzzle, int limit, Grid* firstSolution) {
    Board board;
    if (limit <= 0 || !loadBoard(puzzle, board)) return 0;
    Search search(limit, firstSolution, nullptr);
    search.run(board);
    return search.found();
}

bool hasSolutionAvoiding(const Grid& puzzle, int cell, int digit) {
    Board board;
    if (!loadBoard(puzzle, board)) return false;
    if (board.value[cell] != 0) return board.value[cell] != digit && countSolutions(puzzle, 1) > 0;
    Search search(1, nullptr, nullptr);
    search.ban(cell, digit);
    search.run(board);
    return search.found() > 0;
}

bool solvedBySingles(const Grid& puzzle) {
    Board board;
    if (!loadBoard(puzzle, board)) return false;
    std::array<std::uint16_t, kCells> cand{};
    int best = -1;
    return propagate(board, cand, best) == Outcome::Solved;
}

// An empty board always has a solution, so the first one found fills the grid; the randomness
// comes from the order in which digits are tried.
Grid randomSolvedGrid(Rng& rng) {
    Grid solution{};
    Search search(1, &solution, &rng);
    search.run(Board{});
    return solution;
}

}  // namespace levelgen

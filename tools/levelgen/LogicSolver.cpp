/*
 * Solves a grid by elimination on pencil marks: one bit mask of possible digits per unsolved cell,
 * and a zero mask once the cell is filled. The techniques find a pattern in those masks and change
 * the board through two primitives, one that fills a cell and one that strikes candidates, and
 * both raise the broken flag when an open cell runs out of digits. Each successful step fills a
 * cell or removes a candidate, so a solving loop must end. The rating loop builds a solver from
 * the givens, alternates bulk naked singles with single steps of the easiest technique that works,
 * and tallies what was used.
 */
#include "levelgen/LogicSolver.h"

#include <algorithm>
#include <bit>
#include <span>

namespace levelgen {

namespace {

// Calls fn with each k-element subset of [0, n), in lexicographic order, until fn returns true.
template <typename Fn>
bool anyCombination(int n, int k, Fn&& fn) {
    // With k above n the starting subset 0..k-1 would already hold indices outside the range, so
    // no call to fn is made. Callers rely on this when a unit has too few candidates for the
    // subset.
    if (k > n || k <= 0) return false;
    std::array<int, 9> idx{};
    for (int i = 0; i < k; ++i) idx[i] = i;
    for (;;) {
        if (fn(std::span<const int>(idx.data(), static_cast<std::size_t>(k)))) return true;
        // Find the rightmost index that can still grow; position i tops out at n - k + i. With n =
        // 4 and k = 2, {0, 3} has its last index at the top, so index 0 becomes 1 and the tail
        // restarts right after it, giving {1, 2}.
        int i = k - 1;
        while (i >= 0 && idx[i] == n - k + i) --i;
        if (i < 0) return false;
        ++idx[i];
        for (int j = i + 1; j < k; ++j) idx[j] = idx[j - 1] + 1;
    }
}

}  // namespace

std::string_view techniqueName(Technique technique) {
    switch (technique) {
    case Technique::NakedSingle: return "naked single";
    case Technique::HiddenSingle: return "hidden single";
    case Technique::Pointing: return "pointing";
    case Technique::Claiming: return "claiming";
    case Technique::NakedPair: return "naked pair";
    case Technique::HiddenPair: return "hidden pair";
    case Technique::NakedTriple: return "naked triple";
    case Technique::HiddenTriple: return "hidden triple";
    case Technique::XWing: return "x-wing";
    case Technique::XYWing: return "xy-wing";
    case Technique::Swordfish: return "swordfish";
    case Technique::XYZWing: return "xyz-wing";
    case Technique::Jellyfish: return "jellyfish";
    }
    // Reached only by a value that matches no enumerator.
    return "?";
}

// The comparisons lean on the declaration order of the enum, so a new technique must be inserted
// at its place in the difficulty order. HiddenTriple still gives 1, and XWing, the next one, gives
// 2.
int techniqueTier(Technique technique) {
    if (technique <= kHardestSingle) return 0;
    if (technique <= kHardestSubset) return 1;
    return 2;
}

// Givens are placed one by one, and each placement strikes its digit from the peers. A second 5 in
// the same row therefore finds its bit already gone and marks the position broken. The remaining
// givens are then left unplaced, so a broken solver's board may be partial.
LogicSolver::LogicSolver(const Grid& puzzle) {
    cand_.fill(kAllDigits);
    for (int c = 0; c < kCells; ++c) {
        const int d = puzzle[c];
        if (d == 0) continue;
        if (d > 9 || !(cand_[c] & digitBit(d))) {
            broken_ = true;
            return;
        }
        place(c, d);
    }
}

// Nothing is propagated here: a cell with one candidate stays unsolved and its peers keep that
// digit until a technique acts. Bits outside the nine digits are dropped, and a cell left with
// none makes the position broken.
LogicSolver LogicSolver::fromCandidates(const std::array<std::uint16_t, kCells>& candidates) {
    LogicSolver s;
    for (int c = 0; c < kCells; ++c) {
        s.cand_[c] = candidates[c] & kAllDigits;
        if (s.cand_[c] == 0) s.broken_ = true;
    }
    return s;
}

void LogicSolver::place(int cell, int digit) {
    value_[cell] = static_cast<std::uint8_t>(digit);
    // The zero mask takes a filled cell out of the candidate scans below, which is why several of
    // them never look at value_. It also means an empty mask signals a contradiction only when the
    // cell is still open.
    cand_[cell] = 0;
    --unsolved_;
    const std::uint16_t bit = digitBit(digit);
    for (int p : tables().peers[cell]) {
        if (value_[p] == 0 && (cand_[p] & bit)) {
            cand_[p] &= ~bit;
            if (cand_[p] == 0) broken_ = true;
        }
    }
}

// Returns true only if a candidate really disappeared. The techniques pass this result on as
// progress, so a pattern that removes nothing must not count as a step, or the solving loop would
// repeat it forever.
bool LogicSolver::eliminate(int cell, std::uint16_t digits) {
    if (value_[cell] != 0 || !(cand_[cell] & digits)) return false;
    cand_[cell] &= ~digits;
    if (cand_[cell] == 0) broken_ = true;
    return true;
}

bool LogicSolver::apply(Technique technique) {
    if (broken_) return false;
    switch (technique) {
    case Technique::NakedSingle: return nakedSingle();
    case Technique::HiddenSingle: return hiddenSingle();
    case Technique::Pointing: return pointing();
    case Technique::Claiming: return claiming();
    case Technique::NakedPair: return nakedSubset(2);
    case Technique::HiddenPair: return hiddenSubset(2);
    case Technique::NakedTriple: return nakedSubset(3);
    case Technique::HiddenTriple: return hiddenSubset(3);
    case Technique::XWing: return fish(2);
    case Technique::XYWing: return xyWing();
    case Technique::Swordfish: return fish(3);
    case Technique::XYZWing: return xyzWing();
    case Technique::Jellyfish: return fish(4);
    }
    return false;
}

// Stops after one success so that the caller starts again from the easiest technique. Breaking at
// the first harder entry is right because kAllTechniques is listed in enum order.
std::optional<Technique> LogicSolver::step(Technique hardestAllowed) {
    for (Technique t : kAllTechniques) {
        if (t > hardestAllowed) break;
        if (apply(t)) return t;
    }
    return std::nullopt;
}

bool LogicSolver::nakedSingle() {
    for (int c = 0; c < kCells; ++c) {
        // m & (m - 1) clears the lowest set bit, so zero means at most one candidate, and the
        // separate cand_[c] test rules out none. Bit 0 stands for digit 1: the mask 0b10000 has
        // four trailing zeros and places a 5.
        if (value_[c] == 0 && cand_[c] && !(cand_[c] & (cand_[c] - 1))) {
            place(c, std::countr_zero(cand_[c]) + 1);
            return true;
        }
    }
    return false;
}

// A placement can create a new single at an index the sweep has already passed, so sweeps repeat
// until one places nothing. The broken flag is read between sweeps only; a sweep that causes a
// contradiction still runs to its end and its placements are counted.
int LogicSolver::placeNakedSingles() {
    int placed = 0;
    for (bool again = true; again && !broken_;) {
        again = false;
        for (int c = 0; c < kCells; ++c) {
            const std::uint16_t m = cand_[c];
            if (value_[c] == 0 && m && !(m & (m - 1))) {
                place(c, std::countr_zero(m) + 1);
                ++placed;
                again = true;
            }
        }
    }
    return placed;
}

bool LogicSolver::hiddenSingle() {
    const Tables& t = tables();
    // Boxes first: that is where people look for them.
    for (int k = 0; k < kUnits; ++k) {
        // Units are numbered rows 0-8, columns 9-17, boxes 18-26, so k = 0 gives unit 18 and k = 9
        // wraps round to row 0.
        const int u = (k + 18) % kUnits;
        std::uint16_t once = 0, twice = 0;
        for (int c : t.unitCells[u]) {
            // twice must be updated before once, or every digit would count as seen twice straight
            // away. For the masks 0b011 and 0b110, once ends as 0b111 and twice as 0b010, leaving
            // digits 1 and 3 as hidden; the lowest one, 1, is placed.
            twice |= once & cand_[c];
            once |= cand_[c];
        }
        const std::uint16_t hidden = once & ~twice;
        if (!hidden) continue;
        const std::uint16_t bit = hidden & -hidden;
        for (int c : t.unitCells[u]) {
            if (cand_[c] & bit) {
                place(c, std::countr_zero(bit) + 1);
                return true;
            }
        }
    }
    return false;
}

bool LogicSolver::pointing() {
    const Tables& t = tables();
    for (int b = 18; b < kUnits; ++b) {
        for (int d = 1; d <= 9; ++d) {
            const std::uint16_t bit = digitBit(d);
            int rows = 0, cols = 0, n = 0;
            for (int c : t.unitCells[b]) {
                if (cand_[c] & bit) {
                    rows |= 1 << rowOf(c);
                    cols |= 1 << colOf(c);
                    ++n;
                }
            }
            // A digit with a single spot in the box is a hidden single, and one with no spot is
            // already placed. From two spots on, the digit cannot lie in one row and one column at
            // once, so the order of the two tests below does not matter.
            if (n < 2) continue;
            int line = -1;
            if (digitCount(static_cast<std::uint16_t>(rows)) == 1)
                line = std::countr_zero(static_cast<unsigned>(rows));
            else if (digitCount(static_cast<std::uint16_t>(cols)) == 1)
                line = 9 + std::countr_zero(static_cast<unsigned>(cols));
            if (line < 0) continue;
            bool changed = false;
            // The digit must fall inside this box on that line, so the rest of the line loses it.
            // If box 0 has its 7s only in cells 0 and 2, rows is 0b1 and line is 0, and cells 3 to
            // 8 lose the 7.
            for (int c : t.unitCells[line]) {
                if (boxOf(c) != b - 18) changed |= eliminate(c, bit);
            }
            if (changed) return true;
        }
    }
    return false;
}

bool LogicSolver::claiming() {
    const Tables& t = tables();
    for (int line = 0; line < 18; ++line) {
        for (int d = 1; d <= 9; ++d) {
            const std::uint16_t bit = digitBit(d);
            int boxes = 0, n = 0;
            for (int c : t.unitCells[line]) {
                if (cand_[c] & bit) {
                    boxes |= 1 << boxOf(c);
                    ++n;
                }
            }
            // The mirror image of pointing: all spots of the line lie in one box, so the digit's
            // place in that box is on the line and the box's other cells can drop it.
            if (n < 2 || digitCount(static_cast<std::uint16_t>(boxes)) != 1) continue;
            const int box = 18 + std::countr_zero(static_cast<unsigned>(boxes));
            bool changed = false;
            for (int c : t.unitCells[box]) {
                const bool onLine = line < 9 ? rowOf(c) == line : colOf(c) == line - 9;
                if (!onLine) changed |= eliminate(c, bit);
            }
            if (changed) return true;
        }
    }
    return false;
}

// When size cells of a unit hold only size digits between them, those digits are used up there and
// leave the unit's other cells. The cells need not share all the digits: {1,2}, {2,3} and {1,3}
// form a triple with the union {1,2,3}.
bool LogicSolver::nakedSubset(int size) {
    const Tables& t = tables();
    for (int u = 0; u < kUnits; ++u) {
        std::array<int, 9> cells{};
        int n = 0;
        for (int c : t.unitCells[u]) {
            const int k = digitCount(cand_[c]);
            if (value_[c] == 0 && k >= 2 && k <= size) cells[n++] = c;
        }
        const bool found = anyCombination(n, size, [&](std::span<const int> pick) {
            std::uint16_t digits = 0;
            for (int i : pick) digits |= cand_[cells[i]];
            if (digitCount(digits) != size) return false;
            bool changed = false;
            for (int c : t.unitCells[u]) {
                const bool inSubset = std::any_of(pick.begin(), pick.end(), [&](int i) { return cells[i] == c; });
                if (!inSubset) changed |= eliminate(c, digits);
            }
            // Returning false for a subset that removes nothing makes anyCombination go on to the
            // next one, so an exhausted subset does not hide a useful one later.
            return changed;
        });
        if (found) return true;
    }
    return false;
}

// Works on digits where nakedSubset works on cells: size digits confined to the same size
// positions own those cells. If 4 and 7 both have where equal to 0b100100, the cells at positions
// 2 and 5 lose everything except 4 and 7.
bool LogicSolver::hiddenSubset(int size) {
    const Tables& t = tables();
    for (int u = 0; u < kUnits; ++u) {
        std::array<std::uint16_t, 10> where{};  // positions (0-8 in the unit) holding each digit
        for (int j = 0; j < 9; ++j) {
            const std::uint16_t m = cand_[t.unitCells[u][j]];
            for (int d = 1; d <= 9; ++d) {
                if (m & digitBit(d)) where[d] |= static_cast<std::uint16_t>(1u << j);
            }
        }
        std::array<int, 9> digits{};
        int n = 0;
        for (int d = 1; d <= 9; ++d) {
            const int k = digitCount(where[d]);
            // Digits already placed in the unit have no positions and drop out here; those with
            // one position are hidden singles.
            if (k >= 2 && k <= size) digits[n++] = d;
        }
        const bool found = anyCombination(n, size, [&](std::span<const int> pick) {
            std::uint16_t positions = 0, keep = 0;
            for (int i : pick) {
                positions |= where[digits[i]];
                keep |= digitBit(digits[i]);
            }
            if (digitCount(positions) != size) return false;
            bool changed = false;
            for (int j = 0; j < 9; ++j) {
                if (positions & (1u << j)) {
                    changed |= eliminate(t.unitCells[u][j], static_cast<std::uint16_t>(kAllDigits & ~keep));
                }
            }
            return changed;
        });
        if (found) return true;
    }
    return false;
}

// Looks for size lines whose spots for one digit all fall in the same size crossing lines. If 5
// fits rows 1 and 4 only at columns 2 and 7, cover is 0b10000100, and both columns lose 5 in the
// other rows. The second pass swaps rows and columns through cellAt, so the same code covers both
// directions.
bool LogicSolver::fish(int size) {
    for (int d = 1; d <= 9; ++d) {
        const std::uint16_t bit = digitBit(d);
        for (int byColumns = 0; byColumns < 2; ++byColumns) {
            auto cellAt = [byColumns](int line, int pos) { return byColumns ? pos * 9 + line : line * 9 + pos; };
            std::array<std::uint16_t, 9> spots{};
            std::array<int, 9> lines{};
            int n = 0;
            for (int line = 0; line < 9; ++line) {
                for (int pos = 0; pos < 9; ++pos) {
                    if (cand_[cellAt(line, pos)] & bit) spots[line] |= static_cast<std::uint16_t>(1u << pos);
                }
                const int k = digitCount(spots[line]);
                if (k >= 2 && k <= size) lines[n++] = line;
            }
            const bool found = anyCombination(n, size, [&](std::span<const int> pick) {
                std::uint16_t cover = 0;
                int baseLines = 0;
                for (int i : pick) {
                    cover |= spots[lines[i]];
                    baseLines |= 1 << lines[i];
                }
                if (digitCount(cover) != size) return false;
                bool changed = false;
                for (int line = 0; line < 9; ++line) {
                    if (baseLines & (1 << line)) continue;
                    for (int pos = 0; pos < 9; ++pos) {
                        if (cover & (1u << pos)) changed |= eliminate(cellAt(line, pos), bit);
                    }
                }
                return changed;
            });
            if (found) return true;
        }
    }
    return false;
}

// The pivot holds two digits, and each wing shares a different one of them plus a common digit z.
// With pivot {1,2} and wings {1,3} and {2,3}, either value of the pivot forces a 3 into one wing,
// so a cell that sees both wings cannot be 3.
bool LogicSolver::xyWing() {
    const Tables& t = tables();
    for (int pivot = 0; pivot < kCells; ++pivot) {
        const std::uint16_t pm = cand_[pivot];
        if (value_[pivot] != 0 || digitCount(pm) != 2) continue;
        for (int a : t.peers[pivot]) {
            const std::uint16_t am = cand_[a];
            if (value_[a] != 0 || digitCount(am) != 2 || digitCount(am & pm) != 1) continue;
            const std::uint16_t z = am & ~pm;
            const std::uint16_t y = pm & ~am;
            for (int b : t.peers[pivot]) {
                if (b == a || value_[b] != 0 || cand_[b] != (y | z)) continue;
                bool changed = false;
                (t.peerSet[a] & t.peerSet[b]).forEach([&](int c) {
                    if (c != pivot) changed |= eliminate(c, z);
                });
                if (changed) return true;
            }
        }
    }
    return false;
}

// Like xyWing, but the pivot also holds z, as in {1,2,3} with wings {1,3} and {2,3}. The 3 may
// then sit in the pivot itself, so a cell loses it only if it sees all three.
bool LogicSolver::xyzWing() {
    const Tables& t = tables();
    for (int pivot = 0; pivot < kCells; ++pivot) {
        const std::uint16_t pm = cand_[pivot];
        if (value_[pivot] != 0 || digitCount(pm) != 3) continue;
        for (int a : t.peers[pivot]) {
            const std::uint16_t am = cand_[a];
            if (value_[a] != 0 || digitCount(am) != 2 || (am & ~pm)) continue;
            for (int b : t.peers[pivot]) {
                const std::uint16_t bm = cand_[b];
                // Wings are interchangeable, so b <= a skips the swapped pair. Two different pairs
                // out of the pivot's three digits share exactly one digit, which makes z a single
                // bit.
                if (b <= a || value_[b] != 0 || digitCount(bm) != 2 || (bm & ~pm) || bm == am) continue;
                const std::uint16_t z = am & bm;
                bool changed = false;
                (t.peerSet[pivot] & t.peerSet[a] & t.peerSet[b]).forEach([&](int c) { changed |= eliminate(c, z); });
                if (changed) return true;
            }
        }
    }
    return false;
}

// Stops at a solution, a contradiction, or the first position where no allowed technique helps. In
// the last two cases solved stays false, but the uses and the hardest tier reached so far are
// still reported.
Rating rate(const Grid& puzzle, Technique hardestAllowed) {
    LogicSolver solver(puzzle);
    Rating rating;
    while (!solver.solved() && !solver.broken()) {
        // Naked singles in bulk: they come first anyway, and the order in which they
        // are placed does not change where they lead.
        if (const int placed = solver.placeNakedSingles()) {
            rating.uses[static_cast<int>(Technique::NakedSingle)] += placed;
            rating.hardestTier = std::max(rating.hardestTier, 0);
            continue;
        }
        const auto used = solver.step(hardestAllowed);
        if (!used) break;
        ++rating.uses[static_cast<int>(*used)];
        rating.hardestTier = std::max(rating.hardestTier, techniqueTier(*used));
    }
    // The finished board is checked once more as a whole, and solution is filled in only when it
    // passes; otherwise it stays all zeros.
    rating.solved = solver.solved() && isCompleteSolution(solver.values());
    if (rating.solved) rating.solution = solver.values();
    return rating;
}

}  // namespace levelgen

#include "levelgen/Canonical.h"

#include <algorithm>
#include <vector>

#include "levelgen/Rng.h"

namespace levelgen {

namespace {

// Rows become columns.
Grid transposed(const Grid& puzzle) {
    Grid out{};
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) out[c * 9 + r] = puzzle[r * 9 + c];
    return out;
}

using ColumnOrder = std::array<std::uint8_t, 9>;

// All 1296 column orders: a stack order and an order within each stack.
const std::vector<ColumnOrder>& columnOrders() {
    static const std::vector<ColumnOrder> orders = [] {
        std::vector<ColumnOrder> out;
        std::array<int, 3> stacks{0, 1, 2};
        std::array<std::array<int, 3>, 6> perms{};
        std::array<int, 3> p{0, 1, 2};
        for (int i = 0; i < 6; ++i) {
            perms[i] = p;
            std::next_permutation(p.begin(), p.end());
        }
        do {
            for (const auto& a : perms)
                for (const auto& b : perms)
                    for (const auto& c : perms) {
                        const std::array<const std::array<int, 3>*, 3> inner{&a, &b, &c};
                        ColumnOrder order{};
                        for (int s = 0; s < 3; ++s)
                            for (int k = 0; k < 3; ++k)
                                order[s * 3 + k] = static_cast<std::uint8_t>(stacks[s] * 3 + (*inner[s])[k]);
                        out.push_back(order);
                    }
        } while (std::next_permutation(stacks.begin(), stacks.end()));
        return out;
    }();
    return orders;
}

struct Labels {
    std::array<std::uint8_t, 10> map{};
    std::uint8_t next = 1;

    std::uint8_t of(std::uint8_t digit) {
        if (digit == 0) return 0;
        if (map[digit] == 0) map[digit] = next++;
        return map[digit];
    }
};

// Row r read in the given column order, its digits renamed by `labels` as they come.
std::array<std::uint8_t, 9> labelledRow(const Grid& grid, int r, const ColumnOrder& order, Labels& labels) {
    std::array<std::uint8_t, 9> row;
    for (int j = 0; j < 9; ++j) row[j] = labels.of(grid[r * 9 + order[j]]);
    return row;
}

class Canonicaliser {
public:
    explicit Canonicaliser(const Grid& puzzle) : source_{puzzle, transposed(puzzle)} { best_.fill(0xFF); }

    CanonicalForm run() {
        const auto& orders = columnOrders();
        // The first row decides most: find its minimum first, then search below only those
        // starting points that reach it.
        std::array<std::uint8_t, 9> firstRow;
        firstRow.fill(0xFF);
        for (int t = 0; t < 2; ++t) {
            for (int r = 0; r < 9; ++r) {
                for (const auto& order : orders) {
                    Labels labels;
                    firstRow = std::min(firstRow, labelledRow(source_[t], r, order, labels));
                }
            }
        }
        for (int t = 0; t < 2; ++t) {
            grid_ = &source_[t];
            for (int r = 0; r < 9; ++r) {
                for (const auto& order : orders) {
                    Labels labels;
                    const auto row = labelledRow(*grid_, r, order, labels);
                    if (row != firstRow) continue;
                    order_ = &order;
                    rows_[0] = r;
                    if (best_[0] == 0xFF) std::copy(row.begin(), row.end(), best_.begin());
                    descend(1, labels);
                }
            }
        }
        return best_;
    }

private:
    // Output rows 1..8: rows 1-2 from the first row's band, then any row of another
    // band opens the second band, and the remaining band comes last.
    void descend(int depth, const Labels& labels) {
        if (depth == 9) return;
        const int band = depth / 3;
        const int firstBand = rows_[0] / 3;
        for (int r = 0; r < 9; ++r) {
            if (std::find(rows_.begin(), rows_.begin() + depth, r) != rows_.begin() + depth) continue;
            const int rb = r / 3;
            if (depth % 3 != 0) {
                if (rb != rows_[band * 3] / 3) continue;
            } else if (band == 1) {
                if (rb == firstBand) continue;
            } else {  // band 2: the band used by neither of the first two
                if (rb == firstBand || rb == rows_[3] / 3) continue;
            }
            Labels next = labels;
            if (!tryRow(depth, r, next)) continue;
            rows_[depth] = r;
            descend(depth + 1, next);
        }
    }

    // Compares the row against the best so far (whose earlier rows equal ours); false
    // when it is larger. When it is smaller it becomes the new best from here on.
    bool tryRow(int depth, int r, Labels& labels) {
        std::uint8_t* best = best_.data() + depth * 9;
        bool smaller = false;
        for (int j = 0; j < 9; ++j) {
            const std::uint8_t v = labels.of((*grid_)[r * 9 + (*order_)[j]]);
            if (smaller) {
                best[j] = v;
            } else if (v < best[j]) {
                smaller = true;
                best[j] = v;
            } else if (v > best[j]) {
                return false;
            }
        }
        if (smaller) std::fill(best_.begin() + (depth + 1) * 9, best_.end(), std::uint8_t{0xFF});
        return true;
    }

    std::array<Grid, 2> source_{};
    const Grid* grid_ = nullptr;
    const ColumnOrder* order_ = nullptr;
    std::array<int, 9> rows_{};
    CanonicalForm best_{};
};

}  // namespace

CanonicalForm canonicalForm(const Grid& puzzle) { return Canonicaliser(puzzle).run(); }

namespace {

// One splitmix64 step from x: a well-spread hash of a single word.
constexpr std::uint64_t mix(std::uint64_t x) { return splitmix64(x); }

constexpr std::uint64_t combine(std::uint64_t a, std::uint64_t b) { return mix(a * 31 + mix(b)); }

// Invariant under row, column, band and stack permutations and relabelling (but not
// transposition): every cell's colour is refined from commutative sums over its row,
// column, box, band, stack and digit class, whose identities are never used.
std::uint64_t orientedInvariant(const Grid& g) {
    std::array<std::uint64_t, kCells> colour{};
    for (int c = 0; c < kCells; ++c) colour[c] = g[c] ? 1 : 2;
    for (int round = 0; round < 3; ++round) {
        std::array<std::uint64_t, 9> row{}, col{}, box{};
        std::array<std::uint64_t, 10> digit{};
        for (int c = 0; c < kCells; ++c) {
            const std::uint64_t m = mix(colour[c]);
            row[rowOf(c)] += m;
            col[colOf(c)] += m;
            box[boxOf(c)] += m;
            digit[g[c]] += m;
        }
        std::array<std::uint64_t, 3> band{}, stack{};
        for (int i = 0; i < 9; ++i) {
            band[i / 3] += mix(row[i] ^ 0xB);
            stack[i / 3] += mix(col[i] ^ 0x5);
        }
        for (int c = 0; c < kCells; ++c) {
            std::uint64_t h = combine(colour[c], row[rowOf(c)]);
            h = combine(h, col[colOf(c)]);
            h = combine(h, box[boxOf(c)]);
            h = combine(h, g[c] ? digit[g[c]] : 0);
            h = combine(h, band[rowOf(c) / 3]);
            h = combine(h, stack[colOf(c) / 3]);
            colour[c] = h;
        }
    }
    std::uint64_t sum = 0;
    for (auto h : colour) sum += mix(h);
    return sum;
}

}  // namespace

std::uint64_t symmetryInvariant(const Grid& puzzle) {
    return std::min(orientedInvariant(puzzle), orientedInvariant(transposed(puzzle)));
}

std::optional<int> CopyFinder::add(const Grid& puzzle, int id) {
    auto& bucket = byInvariant_[symmetryInvariant(puzzle)];
    if (bucket.empty()) {
        bucket.push_back({puzzle, id, std::nullopt});
        return std::nullopt;
    }
    const CanonicalForm form = canonicalForm(puzzle);
    for (auto& seen : bucket) {
        if (!seen.form) seen.form = canonicalForm(seen.puzzle);
        if (*seen.form == form) return seen.id;
    }
    bucket.push_back({puzzle, id, form});
    return std::nullopt;
}

Grid applySymmetry(const Grid& puzzle, const Symmetry& s) {
    const Grid in = s.transpose ? transposed(puzzle) : puzzle;
    Grid out{};
    for (int r = 0; r < 9; ++r) {
        const int sr = s.bandOrder[r / 3] * 3 + s.rowsInBand[r / 3][r % 3];
        for (int c = 0; c < 9; ++c) {
            const int sc = s.stackOrder[c / 3] * 3 + s.colsInStack[c / 3][c % 3];
            out[r * 9 + c] = s.relabel[in[sr * 9 + sc]];
        }
    }
    return out;
}

}  // namespace levelgen

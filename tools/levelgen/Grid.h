#pragma once
// The 9x9 board as the generator sees it: 81 cells in row-major order, 0 for a
// blank cell, 1-9 for a digit; plus the unit and peer tables every solver uses.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace levelgen {

using Grid = std::array<std::uint8_t, 81>;

constexpr int kCells = 81;
constexpr int kUnits = 27;                   // 9 rows, 9 columns, 9 boxes
constexpr std::uint16_t kAllDigits = 0x1FF;  // bit d-1 stands for digit d

constexpr int rowOf(int cell) { return cell / 9; }
constexpr int colOf(int cell) { return cell % 9; }
constexpr int boxOf(int cell) { return (cell / 27) * 3 + (cell % 9) / 3; }
constexpr std::uint16_t digitBit(int digit) { return static_cast<std::uint16_t>(1u << (digit - 1)); }

// A set of cells as two 64-bit words.
struct CellSet {
    std::uint64_t lo = 0;  // cells 0..63
    std::uint64_t hi = 0;  // cells 64..80

    constexpr void add(int cell) {
        if (cell < 64)
            lo |= 1ull << cell;
        else
            hi |= 1ull << (cell - 64);
    }
    constexpr bool has(int cell) const { return cell < 64 ? (lo >> cell) & 1 : (hi >> (cell - 64)) & 1; }
    constexpr bool empty() const { return lo == 0 && hi == 0; }
    friend constexpr CellSet operator&(CellSet a, CellSet b) { return {a.lo & b.lo, a.hi & b.hi}; }
    friend constexpr CellSet operator|(CellSet a, CellSet b) { return {a.lo | b.lo, a.hi | b.hi}; }
    // Calls fn(cell) for each member in increasing order.
    template <typename Fn>
    constexpr void forEach(Fn&& fn) const {
        for (std::uint64_t w = lo; w; w &= w - 1) fn(__builtin_ctzll(w));
        for (std::uint64_t w = hi; w; w &= w - 1) fn(64 + __builtin_ctzll(w));
    }
};

struct Tables {
    std::array<std::array<std::uint8_t, 9>, kUnits> unitCells{};  // units 0-8 rows, 9-17 columns, 18-26 boxes
    std::array<std::array<std::uint8_t, 3>, kCells> cellUnits{};  // row, column and box unit of a cell
    std::array<std::array<std::uint8_t, 20>, kCells> peers{};
    std::array<CellSet, kCells> peerSet{};
    std::array<CellSet, kUnits> unitSet{};
};

constexpr Tables buildTables() {
    Tables t;
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) {
            t.unitCells[i][j] = static_cast<std::uint8_t>(i * 9 + j);
            t.unitCells[9 + i][j] = static_cast<std::uint8_t>(j * 9 + i);
            t.unitCells[18 + i][j] = static_cast<std::uint8_t>((i / 3) * 27 + (i % 3) * 3 + (j / 3) * 9 + j % 3);
        }
    }
    for (int u = 0; u < kUnits; ++u) {
        for (int c : t.unitCells[u]) t.unitSet[u].add(c);
    }
    for (int c = 0; c < kCells; ++c) {
        t.cellUnits[c] = {static_cast<std::uint8_t>(rowOf(c)), static_cast<std::uint8_t>(9 + colOf(c)),
                          static_cast<std::uint8_t>(18 + boxOf(c))};
        int n = 0;
        for (int o = 0; o < kCells; ++o) {
            if (o != c && (rowOf(o) == rowOf(c) || colOf(o) == colOf(c) || boxOf(o) == boxOf(c))) {
                t.peers[c][n++] = static_cast<std::uint8_t>(o);
                t.peerSet[c].add(o);
            }
        }
    }
    return t;
}

inline constexpr Tables kTables = buildTables();
constexpr const Tables& tables() { return kTables; }

// Number of digits in a 9-bit mask (a table: no popcount instruction is assumed).
inline constexpr std::array<std::uint8_t, 512> kDigitCount = [] {
    std::array<std::uint8_t, 512> n{};
    for (int m = 1; m < 512; ++m) n[m] = static_cast<std::uint8_t>(n[m & (m - 1)] + 1);
    return n;
}();
constexpr int digitCount(std::uint16_t mask) { return kDigitCount[mask & kAllDigits]; }

int countGivens(const Grid& grid);

// True when every filled cell differs from its filled peers.
bool isConsistent(const Grid& grid);
// True when every cell is filled and no unit repeats a digit.
bool isCompleteSolution(const Grid& grid);

// Reads 81 characters of '1'-'9' / '0' / '.' (tests and tools write puzzles like this).
std::optional<Grid> parseGrid(std::string_view text);
std::string formatGrid(const Grid& grid);  // 81 characters, '.' for blanks

// One level file: the givens as digits, every blank as a letter 'A'-'I'
// carrying its solution digit.
std::string encodeLevel(const Grid& puzzle, const Grid& solution);

struct DecodedLevel {
    Grid puzzle{};   // givens, 0 for blanks
    Grid answers{};  // every cell: the given digit or the digit its letter carries
};
// Accepts exactly 81 bytes of '1'-'9' and 'A'-'I'; anything else is rejected.
std::optional<DecodedLevel> decodeLevel(std::string_view bytes);

}  // namespace levelgen

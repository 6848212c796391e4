#include "levelgen/Grid.h"

namespace levelgen {

namespace {

Tables buildTables() {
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

}  // namespace

const Tables& tables() {
    static const Tables instance = buildTables();
    return instance;
}

int countGivens(const Grid& grid) {
    int n = 0;
    for (auto v : grid) n += v != 0;
    return n;
}

bool isConsistent(const Grid& grid) {
    const Tables& t = tables();
    for (int c = 0; c < kCells; ++c) {
        if (grid[c] > 9) return false;
        if (grid[c] == 0) continue;
        for (int p : t.peers[c]) {
            if (grid[p] == grid[c]) return false;
        }
    }
    return true;
}

bool isCompleteSolution(const Grid& grid) {
    for (auto v : grid) {
        if (v < 1 || v > 9) return false;
    }
    return isConsistent(grid);
}

std::optional<Grid> parseGrid(std::string_view text) {
    if (text.size() != kCells) return std::nullopt;
    Grid g{};
    for (int i = 0; i < kCells; ++i) {
        const char ch = text[i];
        if (ch >= '1' && ch <= '9') g[i] = static_cast<std::uint8_t>(ch - '0');
        else if (ch == '0' || ch == '.') g[i] = 0;
        else return std::nullopt;
    }
    return g;
}

std::string formatGrid(const Grid& grid) {
    std::string s(kCells, '.');
    for (int i = 0; i < kCells; ++i) {
        if (grid[i]) s[i] = static_cast<char>('0' + grid[i]);
    }
    return s;
}

std::string encodeLevel(const Grid& puzzle, const Grid& solution) {
    std::string s(kCells, '?');
    for (int i = 0; i < kCells; ++i) {
        s[i] = puzzle[i] ? static_cast<char>('0' + puzzle[i]) : static_cast<char>('@' + solution[i]);
    }
    return s;
}

std::optional<DecodedLevel> decodeLevel(std::string_view bytes) {
    if (bytes.size() != kCells) return std::nullopt;
    DecodedLevel level;
    for (int i = 0; i < kCells; ++i) {
        const char ch = bytes[i];
        if (ch >= '1' && ch <= '9') {
            level.puzzle[i] = static_cast<std::uint8_t>(ch - '0');
            level.answers[i] = level.puzzle[i];
        } else if (ch >= 'A' && ch <= 'I') {
            level.answers[i] = static_cast<std::uint8_t>(ch - '@');
        } else {
            return std::nullopt;
        }
    }
    return level;
}

}  // namespace levelgen

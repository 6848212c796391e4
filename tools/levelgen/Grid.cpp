/*
 * Checks grids against the rule that no unit repeats a digit, and converts them to and from
 * 81-character text. Two formats exist: a plain one with dots for blanks, and a level format in
 * which a blank carries its answer as a letter. Both readers reject the whole input on a wrong
 * length or character.
 */
#include "levelgen/Grid.h"

namespace levelgen {

int countGivens(const Grid& grid) {
    int n = 0;
    for (auto v : grid) n += v != 0;
    return n;
}

bool isConsistent(const Grid& grid) {
    for (const auto& unit : tables().unitCells) {
        std::uint16_t seen = 0;
        for (int c : unit) {
            if (grid[c] > 9) return false;
            // Blanks are skipped before digitBit, which would shift by -1 for a 0.
            if (grid[c] == 0) continue;
            if (seen & digitBit(grid[c])) return false;
            seen |= digitBit(grid[c]);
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
        if (ch >= '1' && ch <= '9')
            g[i] = static_cast<std::uint8_t>(ch - '0');
        else if (ch == '0' || ch == '.')
            g[i] = 0;
        else
            return std::nullopt;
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
        // '@' comes just before 'A' in ASCII, so a blank whose answer is 5 becomes 'E', and
        // decodeLevel subtracts it again. The solution is read only at blanks and needs 1 to 9
        // there.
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
            // The puzzle entry keeps its initial 0, which marks the cell as blank.
            level.answers[i] = static_cast<std::uint8_t>(ch - '@');
        } else {
            return std::nullopt;
        }
    }
    return level;
}

}  // namespace levelgen

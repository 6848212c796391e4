#pragma once
// The level-file format: at least 81 bytes, one a cell, row-major from the
// top-left. A byte below '@' is a given digit ('1'..'9'); any other byte is a
// cell to solve whose solution is byte - '@' ('A'..'I' = 1..9). Bytes after
// the 81st are ignored.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace game {

constexpr std::size_t kLevelCellCount = 81;

struct LevelCell {
    bool given = false;
    std::int8_t num = 0;      // the given digit; 0 for a cell to solve
    std::int8_t answer = 0;   // the solution of a cell to solve; 0 for a given
};

using LevelBoard = std::array<LevelCell, kLevelCellCount>;   // index 9 * row + column

// Nullopt when the data holds fewer than 81 bytes.
std::optional<LevelBoard> parseLevel(std::span<const std::uint8_t> bytes);

}  // namespace game

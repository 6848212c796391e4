#pragma once
// The level-file format: at least 81 bytes, one a cell, row-major from the
// top-left. '1'..'9' is a given digit; 'A'..'I' is a cell to solve whose
// solution is 1..9. Bytes after the 81st are ignored.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace game {

constexpr std::size_t kLevelCellCount = 81;

struct LevelCell {
    bool given = false;
    std::int8_t num = 0;     // the given digit; 0 for a cell to solve
    std::int8_t answer = 0;  // the solution of a cell to solve; 0 for a given
};

using LevelBoard = std::array<LevelCell, kLevelCellCount>;  // index 9 * row + column

// Nullopt when the data holds fewer than 81 bytes or any of the first 81 is
// neither '1'..'9' nor 'A'..'I': such a stage cannot be played, since every
// digit indexes the complete flags and the memo flags.
std::optional<LevelBoard> parseLevel(std::span<const std::uint8_t> bytes);

}  // namespace game

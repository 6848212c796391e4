/*
 * Turns the raw bytes of a level into 81 cells and gives up at the first byte that fits neither
 * range.
 */
#include "game/LevelFile.h"

namespace game {

std::optional<LevelBoard> parseLevel(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kLevelCellCount) return std::nullopt;
    LevelBoard board{};
    for (std::size_t i = 0; i < kLevelCellCount; ++i) {
        const int b = bytes[i];
        LevelCell& cell = board[i];
        if (b >= '1' && b <= '9') {
            cell.given = true;
            cell.num = static_cast<std::int8_t>(b - '0');
        } else if (b >= 'A' && b <= 'I') {
            // '@' comes just before 'A', so 'A' gives 1 and 'I' gives 9.
            cell.answer = static_cast<std::int8_t>(b - '@');
        } else {
            return std::nullopt;
        }
    }
    return board;
}

}  // namespace game

#include "game/LevelFile.h"

namespace game {

std::optional<LevelBoard> parseLevel(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kLevelCellCount) return std::nullopt;
    LevelBoard board{};
    for (std::size_t i = 0; i < kLevelCellCount; ++i) {
        const int b = bytes[i];
        LevelCell& cell = board[i];
        if (b < '@') {
            cell.given = true;
            cell.num = static_cast<std::int8_t>(b - '0');
        } else {
            cell.answer = static_cast<std::int8_t>(b - '@');
        }
    }
    return board;
}

}  // namespace game

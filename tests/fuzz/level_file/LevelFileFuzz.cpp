// A level file's bytes: a board of 81 cells, or nothing for a short or damaged file.
#include <cstdlib>

#include "FuzzInput.h"
#include "game/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto board = game::parseLevel(fuzz::bytesOf(data, size));
    if (board && size < game::kLevelCellCount) std::abort();
    if (board) {
        for (const auto& cell : *board) {
            // A cell is either a given digit or one to solve, never both.
            if (cell.given && cell.answer != 0) std::abort();
            if (!cell.given && cell.num != 0) std::abort();
        }
    }
    return 0;
}

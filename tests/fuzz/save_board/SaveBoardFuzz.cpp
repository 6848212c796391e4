// "GameSaveFile.plist" as the player's device left it: the first two bytes
// choose the given cells (a stripe pattern), the rest is the board text.
#include <cstdlib>

#include "FuzzInput.h"
#include "game/SaveFiles.h"
#include "game/SudokuData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    game::GivenCells given{};
    std::size_t skip = 0;
    if (size >= 2) {
        for (std::size_t i = 0; i < given.size(); ++i) given[i] = (i * data[0] + data[1]) % 7 == 0;
        skip = 2;
    }
    const std::string_view text = fuzz::textOf(data + skip, size - skip);
    const game::SavedBoard board = game::decodeBoardFile(text, given);
    for (std::size_t i = 0; i < board.size(); ++i) {
        const game::SavedCell& cell = board[i];
        if (given[i] && !(cell == game::SavedCell{})) std::abort();
        if (cell.state == CELL_ENTERED && (cell.num < 1 || cell.num > 9 || cell.memoBits != 0)) std::abort();
        if (cell.state == CELL_MEMO && (cell.num != 0 || cell.memoBits == 0 || cell.memoBits > 0x1ff)) std::abort();
        if (cell.state != CELL_BLANK && cell.state != CELL_ENTERED && cell.state != CELL_MEMO) std::abort();
    }
    // What is read is written back to the same board.
    if (!(game::decodeBoardFile(game::encodeBoardFile(board), given) == board)) std::abort();
    return 0;
}

// "undoData.dat" as the player's device left it. An input of exactly the file's
// size is read as it is; a shorter one is also read laid over a history of
// zeros of the full size (count, position and the first entries' fields),
// so that the fuzzer reaches the range checks and not only the size check.
#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "game/SaveFiles.h"

namespace {

void check(std::string_view bytes) {
    const auto history = game::decodeHistoryFile(bytes);
    if (!history) return;
    if (!history->consistent()) std::abort();
    for (int e = 0; e < history->count; ++e) {
        const game::HistoryEntry& entry = history->entries[static_cast<std::size_t>(e)];
        if (entry.selX < 0 || entry.selX > 8 || entry.selY < 0 || entry.selY > 8) std::abort();
        for (const game::CellSnapshot& cell : entry.board) {
            if (cell.x < 0 || cell.x > 8 || cell.y < 0 || cell.y > 8 || cell.num < 0 || cell.num > 9 ||
                cell.answer < 0 || cell.answer > 9 || cell.state < 0 || cell.state > 5 || cell.memoBits > 0x1ff)
                std::abort();
        }
    }
    // Every byte of the file is a field: what is read is written back byte for byte.
    if (game::encodeHistoryFile(*history) != bytes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::textOf(data, size);
    check(input);
    if (size < game::kHistoryFileSize) {
        std::string laid(game::kHistoryFileSize, '\0');
        laid.replace(0, size, input);
        check(laid);
    }
    return 0;
}

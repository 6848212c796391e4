#include "game/SaveFiles.h"

#include "game/SudokuData.h"

namespace game {

std::string encodeBoardFile(const SavedBoard& board) {
    std::string text;
    text.reserve(board.size() * 4);
    for (const SavedCell& cell : board) {
        if (cell.state == CELL_ENTERED) {
            text += std::to_string(cell.num);
        } else if (cell.state == CELL_MEMO) {
            text += 'M';
            for (int k = 0; k < 9; ++k) {
                if (cell.memoBits & (1u << k)) text += static_cast<char>('1' + k);
            }
        } else {
            text += '0';
        }
        text += ',';
    }
    return text;
}

SavedBoard decodeBoardFile(std::string_view text, const GivenCells& given) {
    SavedBoard board{};
    std::size_t index = 0;
    for (const char c : text) {
        if (index >= board.size()) break;
        SavedCell& cell = board[index];
        if (c == ',') {
            ++index;
        } else if (given[index]) {
            continue;
        } else if (c == 'M') {
            cell = SavedCell{CELL_MEMO, 0, 0};
        } else if (c >= '1' && c <= '9') {
            const int digit = c - '0';
            if (cell.state == CELL_MEMO) {
                cell.memoBits |= 1u << (digit - 1);
            } else {
                cell = SavedCell{CELL_ENTERED, static_cast<std::int8_t>(digit), 0};
            }
        }
    }
    return board;
}

}  // namespace game

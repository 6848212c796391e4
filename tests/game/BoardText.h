#pragma once
// Boards written as 81 characters, row by row: '1'..'9' a given digit,
// 'a'..'i' an entered 1..9, '.' a blank cell, 'm' a memo cell (memos set
// with setMemos). Spaces are ignored, so rows can be written apart.
#include <initializer_list>
#include <string>

#include "game/BoardRules.h"

struct BoardText {
    game::Grid grid;

    explicit BoardText(const std::string& text) {
        int i = 0;
        for (const char ch : text) {
            if (ch == ' ') continue;
            SudokuData& cell = grid[i / 9][i % 9];
            cell.x = static_cast<std::int8_t>(i % 9);
            cell.y = static_cast<std::int8_t>(i / 9);
            if (ch >= '1' && ch <= '9') {
                cell.num = static_cast<std::int8_t>(ch - '0');
                cell.state = CELL_GIVEN;
            } else {
                cell.createMemo();
                if (ch >= 'a' && ch <= 'i') {
                    cell.num = static_cast<std::int8_t>(ch - 'a' + 1);
                    cell.state = CELL_ENTERED;
                } else if (ch == 'm') {
                    cell.state = CELL_MEMO;
                }
            }
            ++i;
        }
    }

    SudokuData& at(int x, int y) { return grid[y][x]; }

    void setMemos(int x, int y, std::initializer_list<int> digits) {
        SudokuData& cell = at(x, y);
        cell.state = CELL_MEMO;
        for (const int d : digits) cell.memo[d - 1] = 1;
    }
};

// 81 blanks.
inline std::string emptyBoard() { return std::string(81, '.'); }
// A solved board, all given.
inline std::string solvedBoard() {
    return "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
}

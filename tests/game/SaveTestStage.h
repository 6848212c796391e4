#pragma once
// A stage for the save tests: digits 1-9 given along the first row, the other
// cells blank with answers.
#include "game/InProgressSave.h"
#include "game/SudokuData.h"

inline game::StageCells firstRowGivenStage() {
    game::StageCells cells{};
    for (int i = 0; i < game::kBoardCells; ++i) {
        game::CellSnapshot& cell = cells[static_cast<std::size_t>(i)];
        cell.x = static_cast<std::int8_t>(i % 9);
        cell.y = static_cast<std::int8_t>(i / 9);
        if (i < 9) {
            cell.num = static_cast<std::int8_t>(i + 1);
            cell.state = CELL_GIVEN;
        } else {
            cell.answer = static_cast<std::int8_t>(1 + (i * 7) % 9);
        }
    }
    return cells;
}

#pragma once
// One cell of the 9x9 board.
#include <cstdint>
#include <memory>

struct SudokuData {
    // Allocates 9 zeroed memo flags (replacing any existing array).
    void createMemo();
    // Clears the 9 flags of the existing array; nothing without an array.
    void initMemo();
    // Frees the flags (a cell without an array is allowed).
    void deletememo();

    std::int8_t x = 0;       // column 0 (left) .. 8
    std::int8_t y = 0;       // row 0 (top) .. 8
    std::int8_t num = 0;     // shown digit 1..9, 0 for none
    std::int8_t answer = 0;  // solution of a cell that is not given
    std::int32_t state = 0;  // 0 blank, 1 given, 2 entered, 3 memo, 4 versus right, 5 versus wrong
    // 9 flags, only for cells that are not given:
    // memo[k] = 1 when digit k+1 is pencilled in.
    std::unique_ptr<std::int32_t[]> memo;
};

// Cell states.
enum : std::int32_t {
    CELL_BLANK = 0,
    CELL_GIVEN = 1,
    CELL_ENTERED = 2,
    CELL_MEMO = 3,
    CELL_MULTI_RIGHT = 4,
    CELL_MULTI_WRONG = 5,
};

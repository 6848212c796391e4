/*
 * Manages the nine memo flags of a cell; make_unique zeroes new ones.
 */
#include "game/SudokuData.h"

#include <algorithm>

void SudokuData::createMemo() { memo = std::make_unique<std::int32_t[]>(9); }

void SudokuData::initMemo() {
    if (memo) std::fill(memo.get(), memo.get() + 9, 0);
}

void SudokuData::deletememo() { memo.reset(); }

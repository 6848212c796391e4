// The in-progress files as bytes: the board text both ways, and every damaged
// form of it read to a defined board.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/SaveFiles.h"
#include "game/SudokuData.h"

namespace {

using game::GivenCells;
using game::SavedBoard;
using game::SavedCell;

constexpr GivenCells kNoGivens{};

SavedCell entered(int digit) { return {CELL_ENTERED, static_cast<std::int8_t>(digit), 0}; }
SavedCell memos(std::uint32_t bits) { return {CELL_MEMO, 0, bits}; }

std::string blankTokens(int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += "0,";
    return text;
}

TEST(BoardFileTest, EncodesOneTokenACellInRowMajorOrder) {
    SavedBoard board{};
    board[1] = entered(5);
    board[2] = memos((1u << 1) | (1u << 6));        // 2 and 7
    board[80] = memos((1u << 8) | (1u << 0));       // 9 and 1: increasing order
    board[40] = {CELL_MULTI_RIGHT, 4, 0};           // versus cells are not stored
    const std::string text = game::encodeBoardFile(board);
    EXPECT_EQ(text.substr(0, 10), "0,5,M27,0,");
    EXPECT_EQ(text.substr(text.size() - 6), "0,M19,");
    EXPECT_EQ(text.substr(2 * 40 + 2, 2), "0,");   // cell 40, after the longer token of cell 2
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 81);
}

TEST(BoardFileTest, OneEnteredDigitIsEightyBlankTokensAndTheDigit) {
    SavedBoard board{};
    board[9 * 3 + 4] = entered(5);
    EXPECT_EQ(game::encodeBoardFile(board), blankTokens(31) + "5," + blankTokens(49));
}

TEST(BoardFileTest, ABoardReadsBackAsWritten) {
    SavedBoard board{};
    for (int k = 0; k < game::kBoardCells; ++k) {
        if (k % 3 == 0) board[k] = entered(1 + k % 9);
        if (k % 3 == 1) board[k] = memos(static_cast<std::uint32_t>(k * 37) & 0x1ffu);
    }
    EXPECT_EQ(game::decodeBoardFile(game::encodeBoardFile(board), kNoGivens), board);
    const SavedBoard empty{};
    EXPECT_EQ(game::decodeBoardFile(game::encodeBoardFile(empty), kNoGivens), empty);
}

// Damaged and foreign texts: what each cell reads as.
TEST(BoardFileTest, DamagedTextsReadToADefinedBoard) {
    GivenCells givenFirst{};
    givenFirst[0] = true;
    const struct {
        const char* what;
        std::string text;
        GivenCells given;
        std::vector<std::pair<int, SavedCell>> cells;   // all others untouched
    } cases[] = {
        {"empty file", "", kNoGivens, {}},
        {"no closing comma", "0,7", kNoGivens, {{1, entered(7)}}},
        {"token past cell 81", blankTokens(81) + "5,M12,", kNoGivens, {}},
        {"digit in the last cell", blankTokens(80) + "9,", kNoGivens, {{80, entered(9)}}},
        {"digit on a given cell", "5,6,", givenFirst, {{1, entered(6)}}},
        {"memo on a given cell", "M34,M34,", givenFirst, {{1, memos(0b1100)}}},
        {"bytes that are no digit", "x:\n5,a0M/,\xff" "7,", kNoGivens,
         {{0, entered(5)}, {1, memos(0)}, {2, entered(7)}}},
        {"memo flag beyond 9", "M9:;,", kNoGivens, {{0, memos(1u << 8)}}},
        {"zero as a memo", "M0,", kNoGivens, {{0, memos(0)}}},
        {"last digit of a long token", "123,", kNoGivens, {{0, entered(3)}}},
        {"memo after a digit", "5M2,", kNoGivens, {{0, memos(0b10)}}},
        {"zero byte", std::string("4,\0" "6,", 5), kNoGivens, {{0, entered(4)}, {1, entered(6)}}},
    };
    for (const auto& c : cases) {
        SavedBoard expected{};
        for (const auto& [index, cell] : c.cells) expected[static_cast<std::size_t>(index)] = cell;
        EXPECT_EQ(game::decodeBoardFile(c.text, c.given), expected) << c.what;
    }
}

TEST(BoardFileTest, AHugeTextStopsAtTheLastCell) {
    const std::string text = blankTokens(80) + "3," + std::string(1 << 20, '7');
    const SavedBoard board = game::decodeBoardFile(text, kNoGivens);
    EXPECT_EQ(board[80], entered(3));
}

}  // namespace

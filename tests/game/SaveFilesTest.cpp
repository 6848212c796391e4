// The in-progress files as bytes: the board text both ways, and every damaged
// form of it read to a defined board.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "SaveTestStage.h"
#include "game/SaveFiles.h"
#include "game/SudokuData.h"

namespace {

using game::GivenCells;
using game::SavedBoard;
using game::SavedCell;

constexpr GivenCells kNoGivens{};

// Both helpers clear the part they don't set. SavedBoard compares whole cells, so a stray memo
// mask beside a digit would make an expected board differ.
SavedCell entered(int digit) { return {CELL_ENTERED, static_cast<std::int8_t>(digit), 0}; }
// Bit d - 1 stands for digit d: 0b1100 is the memos 3 and 4.
SavedCell memos(std::uint32_t bits) { return {CELL_MEMO, 0, bits}; }

// A blank cell is the two characters "0,", so the token appended after blankTokens(n) belongs to
// cell n.
std::string blankTokens(int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += "0,";
    return text;
}

// Only cells 1, 2, 40 and 80 are set, which makes the offsets easy to work out. The first ten
// characters are cells 0 to 3 ("0," "5," "M27," "0,") and the last six are cells 79 and 80.
TEST(BoardFileTest, EncodesOneTokenACellInRowMajorOrder) {
    SavedBoard board{};
    board[1] = entered(5);
    board[2] = memos((1u << 1) | (1u << 6));   // 2 and 7
    board[80] = memos((1u << 8) | (1u << 0));  // 9 and 1: increasing order
    // The digit 4 is there to be left out: a cell in a versus state must come out as a plain "0,".
    board[40] = {CELL_MULTI_RIGHT, 4, 0};      // versus cells are not stored
    const std::string text = game::encodeBoardFile(board);
    EXPECT_EQ(text.substr(0, 10), "0,5,M27,0,");
    EXPECT_EQ(text.substr(text.size() - 6), "0,M19,");
    // 39 of the 40 tokens before cell 40 are two characters long and "M27," is four, which gives
    // offset 82.
    EXPECT_EQ(text.substr(2 * 40 + 2, 2), "0,");  // cell 40, after the longer token of cell 2
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 81);
}

// Row 3, column 4 is cell 31, leaving 31 blank cells before it and 80 - 31 = 49 after it.
TEST(BoardFileTest, OneEnteredDigitIsEightyBlankTokensAndTheDigit) {
    SavedBoard board{};
    board[9 * 3 + 4] = entered(5);
    EXPECT_EQ(game::encodeBoardFile(board), blankTokens(31) + "5," + blankTokens(49));
}

// Cells cycle through digit, memos and blank, so each kind of token stands next to the other two.
TEST(BoardFileTest, ABoardReadsBackAsWritten) {
    SavedBoard board{};
    for (int k = 0; k < game::kBoardCells; ++k) {
        if (k % 3 == 0) board[k] = entered(1 + k % 9);
        // The mask must not become 0 here, because a memo cell without memos reads back as blank
        // and the boards would differ. 37 is odd, so k * 37 has its low nine bits clear only when
        // k is a multiple of 512, far past cell 80.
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
    // Within a token the last usable character wins, and unusable ones are skipped: "123" reads as
    // 3, "5M2" as memo 2, and "M9:;" keeps only the 9 because ':' and ';' follow '9' in ASCII. Two
    // literals are split so that \xff and \0 don't take the following digit into their escape. The
    // zero-byte text passes its length of 5, since a plain C string would end at that byte.
    const struct {
        const char* what;
        std::string text;
        GivenCells given;
        std::vector<std::pair<int, SavedCell>> cells;  // all others untouched
    } cases[] = {
        {"empty file", "", kNoGivens, {}},
        {"no closing comma", "0,7", kNoGivens, {{1, entered(7)}}},
        {"token past cell 81", blankTokens(81) + "5,M12,", kNoGivens, {}},
        {"digit in the last cell", blankTokens(80) + "9,", kNoGivens, {{80, entered(9)}}},
        {"digit on a given cell", "5,6,", givenFirst, {{1, entered(6)}}},
        {"memo on a given cell", "M34,M34,", givenFirst, {{1, memos(0b1100)}}},
        {"bytes that are no digit",
         "x:\n5,a0M/,\xff"
         "7,",
         kNoGivens,
         {{0, entered(5)}, {2, entered(7)}}},
        {"memo flag beyond 9", "M9:;,", kNoGivens, {{0, memos(1u << 8)}}},
        {"zero as a memo", "M0,", kNoGivens, {}},
        {"memo cell without memos", "M,M4,", kNoGivens, {{1, memos(0b1000)}}},
        {"last digit of a long token", "123,", kNoGivens, {{0, entered(3)}}},
        {"memo after a digit", "5M2,", kNoGivens, {{0, memos(0b10)}}},
        {"zero byte",
         std::string("4,\0"
                     "6,",
                     5),
         kNoGivens,
         {{0, entered(4)}, {1, entered(6)}}},
    };
    for (const auto& c : cases) {
        // Starts blank for each case, so a value written to an unlisted cell, such as a given one,
        // fails the comparison too.
        SavedBoard expected{};
        for (const auto& [index, cell] : c.cells) expected[static_cast<std::size_t>(index)] = cell;
        EXPECT_EQ(game::decodeBoardFile(c.text, c.given), expected) << c.what;
    }
}

// The million sevens follow the 81st comma and have no comma of their own. An unclosed token still
// counts, as "0,7" shows, so a reader that went on would be storing a digit for cell 81, outside
// the board.
TEST(BoardFileTest, AHugeTextStopsAtTheLastCell) {
    const std::string text = blankTokens(80) + "3," + std::string(1 << 20, '7');
    const SavedBoard board = game::decodeBoardFile(text, kNoGivens);
    EXPECT_EQ(board[80], entered(3));
}

// --- "undoData.dat" ---

using game::CellSnapshot;
using game::History;
using game::HistoryEntry;

// A history of `count` entries on the first-row stage, entry e with a digit in cell 9 + e % 72.
History historyOf(int count, int position) {
    // Each entry copies the board before it and adds one digit and one memo cell, as successive
    // moves do. Appending leaves the position on the newest entry, and the undo loop at the end
    // walks it back. Undoing keeps the count, so historyOf(12, 7) has twelve entries with entry 7
    // shown. `position` must not be negative, or the loop would have no end to reach.
    History history;
    for (int e = 0; e < count; ++e) {
        HistoryEntry entry;
        // Column and row run in opposite directions (entry 3 selects column 3, row 5) so that
        // swapped arrays show up. Both stay within 0 to 8, which the decoder demands of entries
        // below the count.
        entry.selX = static_cast<std::int8_t>(e % 9);
        entry.selY = static_cast<std::int8_t>(8 - e % 9);
        entry.fullFlags = 0x1ff & (e * 13);
        entry.keyTypes = 0x1ff & (e * 29);
        entry.memoMode = static_cast<std::int8_t>(e % 2);
        entry.board = e == 0 ? firstRowGivenStage() : history.entries[static_cast<std::size_t>(e - 1)].board;
        if (e > 0) {
            // Digits go to cells 9 to 80 and memos to cells 21 to 80, so the given first row is
            // never touched. Within one entry the two cells never coincide. In a long history a
            // memo can land on an older digit: entry 36 marks cell 44, where entry 35 put its
            // digit, and that `num` stays.
            CellSnapshot& cell = entry.board[static_cast<std::size_t>(9 + e % 72)];
            cell.num = static_cast<std::int8_t>(1 + e % 9);
            cell.state = CELL_ENTERED;
            entry.board[static_cast<std::size_t>(80 - e % 60)].state = CELL_MEMO;
            // The mask keeps to the nine memo bits, since a tenth would make the decoder refuse
            // the file.
            entry.board[static_cast<std::size_t>(80 - e % 60)].memoBits = 0x1ffu & static_cast<std::uint32_t>(e * 5);
        }
        history.append(entry);
    }
    while (history.position > position) history.undo();
    return history;
}

// Reads the lowest byte first, whatever the byte order of the machine. The cast to unsigned char
// keeps a byte of 0x80 or more from being sign-extended over the higher bytes.
std::uint32_t u32At(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k)
        value |= std::uint32_t{static_cast<unsigned char>(bytes[offset + k])} << (8 * k);
    return value;
}
// Reverse of u32At. It overwrites four bytes in place, so the string must already reach past
// offset + 3.
void putU32At(std::string& bytes, std::size_t offset, std::uint32_t value) {
    for (std::size_t k = 0; k < 4; ++k) bytes[offset + k] = static_cast<char>(value >> (8 * k));
}
// Offset of cell `cell` of entry `entry`'s board.
std::size_t cellOffset(int entry, int cell) {
    // 1108 is the count and position (8), columns and rows (100 each), two flag arrays (400 each)
    // and memo modes (100). A cell takes 12 bytes: column, row, digit and answer in one each, then
    // state and memo bits in four each. 81 cells make 972, so cell 13 of entry 4 starts at 1108 +
    // 3888 + 156 = 5152.
    return 1108 + 972 * static_cast<std::size_t>(entry) + 12 * static_cast<std::size_t>(cell);
}

// Compares the entries past the count as well, because the file carries all hundred and has to
// give the unused ones back unchanged.
bool sameHistory(const History& a, const History& b) {
    if (a.count != b.count || a.position != b.position) return false;
    for (std::size_t e = 0; e < a.entries.size(); ++e) {
        const HistoryEntry& x = a.entries[e];
        const HistoryEntry& y = b.entries[e];
        if (x.selX != y.selX || x.selY != y.selY || x.fullFlags != y.fullFlags || x.keyTypes != y.keyTypes ||
            x.memoMode != y.memoMode)
            return false;
        for (std::size_t c = 0; c < x.board.size(); ++c) {
            const CellSnapshot& p = x.board[c];
            const CellSnapshot& q = y.board[c];
            if (p.x != q.x || p.y != q.y || p.num != q.num || p.answer != q.answer || p.state != q.state ||
                p.memoBits != q.memoBits)
                return false;
        }
    }
    return true;
}

// The size doesn't depend on the count: 1108 + 100 * 972 = 98308 bytes, even with twelve entries
// in use.
TEST(HistoryFileTest, WritesTheFixedLittleEndianLayout) {
    const History history = historyOf(12, 7);
    const std::string bytes = game::encodeHistoryFile(history);
    ASSERT_EQ(bytes.size(), 98308u);
    EXPECT_EQ(u32At(bytes, 0), 12u);
    EXPECT_EQ(u32At(bytes, 4), 7u);
    // Entry 3 gives column 3 and row 5. The later offsets are the starts of the per-entry arrays
    // plus the entry number, times four for the two flag arrays.
    EXPECT_EQ(bytes[8 + 3], history.entries[3].selX);
    EXPECT_EQ(bytes[108 + 3], history.entries[3].selY);
    EXPECT_EQ(static_cast<std::int32_t>(u32At(bytes, 208 + 4 * 5)), history.entries[5].fullFlags);
    EXPECT_EQ(static_cast<std::int32_t>(u32At(bytes, 608 + 4 * 5)), history.entries[5].keyTypes);
    EXPECT_EQ(bytes[1008 + 1], 1);
    const CellSnapshot& cell = history.entries[4].board[13];  // the digit entry 4 made
    const std::size_t at = cellOffset(4, 13);
    EXPECT_EQ(bytes[at], cell.x);
    EXPECT_EQ(bytes[at + 1], cell.y);
    // Entry 4 wrote 1 + 4 % 9 = 5. Its memo cell is 80 - 4 = 76 with the bits 4 * 5 = 20, checked
    // below.
    EXPECT_EQ(bytes[at + 2], 5);
    EXPECT_EQ(bytes[at + 3], cell.answer);
    EXPECT_EQ(u32At(bytes, at + 4), static_cast<std::uint32_t>(CELL_ENTERED));
    EXPECT_EQ(u32At(bytes, cellOffset(4, 76) + 8), 20u);  // memo bits of entry 4's memo cell
}

TEST(HistoryFileTest, EveryEntryReadsBackAlsoThosePastTheCount) {
    // Covers no entries, a single one, a half-undone history, and a full one shown at its last and
    // first entry.
    for (const auto& [count, position] : {std::pair{0, 0}, {1, 0}, {12, 7}, {100, 99}, {100, 0}}) {
        History history = historyOf(count, position);
        // A full history is left alone, as entry 99 is then in use and a column of 77 would get
        // the file refused.
        if (count < 100) history.entries[99].selX = 77;  // past the count: out of range and kept as it is
        const auto read = game::decodeHistoryFile(game::encodeHistoryFile(history));
        ASSERT_TRUE(read.has_value()) << count;
        EXPECT_TRUE(sameHistory(*read, history)) << count;
    }
}

// Each damaged form of the file: refused (resumed with an empty history) or accepted.
TEST(HistoryFileTest, DamagedFilesAreRefused) {
    const std::string good = game::encodeHistoryFile(historyOf(12, 7));
    // Damages a fresh copy of the good file, so each case carries exactly one kind of damage and
    // none adds to the next.
    const auto with = [&good](auto change) {
        std::string bytes = good;
        change(bytes);
        return bytes;
    };
    // The fixed seed makes the noise the same on each run. It has the right length, so it must be
    // refused for its contents and not its size.
    std::mt19937 random(7);
    std::string noise(good.size(), '\0');
    for (char& c : noise) c = static_cast<char>(random());
    // Limits are hit at their edges. Entry 11 is the last one in use and is checked; entry 12 is
    // the first beyond the count and is not. State 5 passes and 6 fails. The position must be
    // below the count, except that an empty history has position 0. The complete flags have no
    // range check.
    const struct {
        const char* what;
        std::string bytes;
        bool accepted;
    } cases[] = {
        {"as written", good, true},
        {"empty", "", false},
        {"truncated", good.substr(0, good.size() - 1), false},
        {"header only", good.substr(0, 8), false},
        {"too long", good + '\0', false},
        {"random bytes", noise, false},
        {"count of 101", with([](std::string& b) { putU32At(b, 0, 101); }), false},
        {"negative count", with([](std::string& b) { putU32At(b, 0, 0xffffffffu); }), false},
        {"position of -1", with([](std::string& b) { putU32At(b, 4, 0xffffffffu); }), false},
        {"position at the count", with([](std::string& b) { putU32At(b, 4, 12); }), false},
        {"no entries at position 3", with([](std::string& b) {
             putU32At(b, 0, 0);
             putU32At(b, 4, 3);
         }),
         false},
        {"no entries at position 0", with([](std::string& b) {
             putU32At(b, 0, 0);
             putU32At(b, 4, 0);
         }),
         true},
        {"selected column 9", with([](std::string& b) { b[8 + 11] = 9; }), false},
        {"selected row -1", with([](std::string& b) { b[108] = -1; }), false},
        {"cell column 9", with([](std::string& b) { b[cellOffset(2, 0)] = 9; }), false},
        {"cell row -1", with([](std::string& b) { b[cellOffset(2, 0) + 1] = -1; }), false},
        {"digit 10", with([](std::string& b) { b[cellOffset(11, 30) + 2] = 10; }), false},
        {"answer -1", with([](std::string& b) { b[cellOffset(0, 30) + 3] = -1; }), false},
        {"state 6", with([](std::string& b) { putU32At(b, cellOffset(5, 30) + 4, 6); }), false},
        {"state -1", with([](std::string& b) { putU32At(b, cellOffset(5, 30) + 4, 0xffffffffu); }), false},
        {"memo bit 9", with([](std::string& b) { putU32At(b, cellOffset(5, 30) + 8, 1u << 9); }), false},
        {"versus state 5", with([](std::string& b) { putU32At(b, cellOffset(5, 30) + 4, 5); }), true},
        {"damage past the count", with([](std::string& b) {
             b[cellOffset(12, 0)] = 99;
             b[8 + 50] = 99;
         }),
         true},
        {"complete flags past bit 9", with([](std::string& b) { putU32At(b, 208, 0xffffffffu); }), true},
    };
    for (const auto& c : cases) EXPECT_EQ(game::decodeHistoryFile(c.bytes).has_value(), c.accepted) << c.what;
}

// Digits and memos entered during play don't count against a stage: the history holds eleven moves
// and still fits the bare one. Givens, answers and cell coordinates have to agree.
TEST(HistoryFileTest, AHistoryFitsOnlyItsOwnStage) {
    const History history = historyOf(12, 7);
    EXPECT_TRUE(game::historyFitsStage(history, firstRowGivenStage()));
    EXPECT_TRUE(game::historyFitsStage(History{}, firstRowGivenStage()));

    // Each change alone must break the fit. The answer change always yields a different digit from
    // 1 to 9: cell 50 holds 9, and 9 % 9 + 1 is 1.
    const struct {
        const char* what;
        void (*change)(std::array<CellSnapshot, game::kBoardCells>&);
    } otherStages[] = {
        {"another given digit", [](auto& b) { b[4].num = 8; }},
        {"a given cell more",
         [](auto& b) {
             b[20].state = CELL_GIVEN;
             b[20].num = 3;
         }},
        {"a given cell less",
         [](auto& b) {
             // The answer 1 equals the given digit that was there, so the solution is the same and
             // only the missing given sets the stage apart.
             b[0].state = CELL_BLANK;
             b[0].num = 0;
             b[0].answer = 1;
         }},
        {"another answer", [](auto& b) { b[50].answer = static_cast<std::int8_t>(b[50].answer % 9 + 1); }},
        {"cells moved", [](auto& b) { std::swap(b[30].x, b[31].x); }},
    };
    for (const auto& other : otherStages) {
        auto stage = firstRowGivenStage();
        other.change(stage);
        EXPECT_FALSE(game::historyFitsStage(history, stage)) << other.what;
    }
}

TEST(HistoryFileTest, TheShownEntryMustHoldTheBoardFilesDigitsAndMemos) {
    const History history = historyOf(12, 7);
    SavedBoard board{};
    // Reduces the shown entry to what the board file can hold, so both sides are compared in the
    // same form.
    for (std::size_t i = 0; i < board.size(); ++i) board[i] = game::savedCellOf(history.current().board[i]);
    EXPECT_TRUE(game::historyShowsBoard(history, board));
    EXPECT_TRUE(game::historyShowsBoard(History{}, board));

    SavedBoard later = board;
    // Entry 8 put 1 + 8 = 9 into cell 9 + 8 = 17. Entry 7 is the one shown, so a board file
    // already holding that digit is one move ahead.
    later[9 + 8] = entered(9);  // the move after the shown entry
    EXPECT_FALSE(game::historyShowsBoard(history, later));
    SavedBoard lessMemo = board;
    // Entry 7 gave cell 73 the bits 7 * 5 = 35, or memos 1, 2 and 6. Dropping memo 1 alone must be
    // noticed.
    lessMemo[80 - 7].memoBits &= ~1u;
    EXPECT_FALSE(game::historyShowsBoard(history, lessMemo));
}

}  // namespace

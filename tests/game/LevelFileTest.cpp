/*
 * Checks how the first 81 bytes of a level become a board, which path, banner and subcode belong
 * to a mode, and how a SudokuData cell starts out and handles its memo array. The parser tests
 * build level text in memory, pass it through bytesOf() to parseLevel() and look at the returned
 * cells, so no level file is opened. A given cell has its digit in num and 0 in answer; a blank
 * has 0 in num and its solution in answer. Input that is too short or holds a wrong byte gives no
 * board at all, not a partly filled one.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/GameLevel.h"
#include "game/LevelFile.h"
#include "game/SudokuData.h"

namespace {

// The span only views the string. A temporary argument lives until the end of the full expression,
// long enough for the parseLevel() call, but the span must not be stored beyond it. The length
// comes from size(), so a zero byte inside the text does not cut it short.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Row 0 holds the given digits 1..9, row 1 the blanks A..I, the rest blanks 'E'.
std::string sampleLevel() {
    // The two literals join into 18 characters before the + applies; the 63 blanks bring the level
    // to 81.
    return "123456789"
           "ABCDEFGHI" +
           std::string(63, 'E');
}

}  // namespace

TEST(LevelFile, NineDigitsLoadNineGivensOfRowZero) {
    const auto board = game::parseLevel(bytesOf(sampleLevel()));
    ASSERT_TRUE(board.has_value());
    for (int c = 0; c < 9; ++c) {
        const game::LevelCell& cell = (*board)[c];
        EXPECT_TRUE(cell.given) << c;
        EXPECT_EQ(cell.num, c + 1) << c;
        EXPECT_EQ(cell.answer, 0) << c;
    }
}

TEST(LevelFile, LettersAToILoadBlanksWithTheirSolutions) {
    const auto board = game::parseLevel(bytesOf(sampleLevel()));
    ASSERT_TRUE(board.has_value());
    for (int c = 0; c < 9; ++c) {
        // Row 1 starts at index 9, so the letter 'A' + c is cell 9 + c and solves to c + 1: 'A' is
        // 1 and 'I' is 9.
        const game::LevelCell& cell = (*board)[9 + c];
        EXPECT_FALSE(cell.given) << c;
        EXPECT_EQ(cell.num, 0) << c;
        EXPECT_EQ(cell.answer, c + 1) << c;
    }
}

TEST(LevelFile, FiveThenCIsAGivenFiveAndABlankThree) {
    const auto board = game::parseLevel(bytesOf("5C" + std::string(79, 'A')));
    ASSERT_TRUE(board.has_value());
    EXPECT_TRUE((*board)[0].given);
    EXPECT_EQ((*board)[0].num, 5);
    EXPECT_FALSE((*board)[1].given);
    EXPECT_EQ((*board)[1].answer, 3);
}

TEST(LevelFile, BytesAfterTheEightyFirstAreIgnored) {
    const std::string level = sampleLevel();
    const auto plain = game::parseLevel(bytesOf(level));
    // The last tail starts with digits that would be valid cells, so it shows that the parser
    // stops by count and not at the first odd byte.
    for (const std::string& tail : {std::string("\n"), std::string("\r\n"), std::string("999xyz\n")}) {
        const auto longer = game::parseLevel(bytesOf(level + tail));
        ASSERT_TRUE(longer.has_value());
        for (std::size_t i = 0; i < game::kLevelCellCount; ++i) {
            EXPECT_EQ((*longer)[i].given, (*plain)[i].given);
            EXPECT_EQ((*longer)[i].num, (*plain)[i].num);
            EXPECT_EQ((*longer)[i].answer, (*plain)[i].answer);
        }
    }
}

TEST(LevelFile, FewerThanEightyOneBytesIsRefused) {
    EXPECT_FALSE(game::parseLevel(bytesOf("")).has_value());
    // One byte short is refused; the next line gives the full 81, the smallest size accepted.
    EXPECT_FALSE(game::parseLevel(bytesOf(sampleLevel().substr(0, 80))).has_value());
    EXPECT_TRUE(game::parseLevel(bytesOf(sampleLevel().substr(0, 81))).has_value());
}

struct LevelPathCase {
    int level;
    int stage;
    const char* path;
    const char* banner;
    int subcode;
};

class LevelPaths : public testing::TestWithParam<LevelPathCase> {};

// EXPECT_STREQ tells a null pointer from "", so a mode without a banner has to return an empty
// string, not null.
TEST_P(LevelPaths, ModeNamesFolderBannerAndSubcode) {
    const LevelPathCase& c = GetParam();
    EXPECT_EQ(game::levelFilePath(c.level, c.stage), c.path);
    EXPECT_STREQ(game::levelBannerImage(c.level), c.banner);
    EXPECT_EQ(game::levelCreatedSubcode(c.level), c.subcode);
}

// Mode 120 has a folder and a subcode but no banner. Mode 15 is unknown and gets an empty path, an
// empty banner and -1.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelPaths,
    testing::Values(LevelPathCase{10, 12, "Level/Easy/Easy12", "ingame/mode_easy.png", 20},
                    LevelPathCase{11, 1, "Level/Normal/Normal1", "ingame/mode_normal.png", 21},
                    LevelPathCase{12, 2000, "Level/Hard/Hard2000", "ingame/mode_hard.png", 22},
                    LevelPathCase{13, 45, "Level/Master/Master45", "ingame/mode_master.png", 23},
                    LevelPathCase{14, 7, "Level/Challenge/Challenge7", "ingame/mode_challenge.png", 24},
                    LevelPathCase{120, 3, "Level/Multi/Multi3", "", 25}, LevelPathCase{15, 3, "", "", -1}));

TEST(LevelFile, OnlyDigitsOneToNineAndLettersAToIAreCells) {
    // A byte outside both ranges anywhere in the first 81 refuses the stage:
    // '0' would be an unwinnable given 0, '.' a given -2, ' ' a given -16.
    struct Case {
        char byte;
        bool accepted;
    };
    // '0', '@' and 'J' lie right beside the accepted ranges, and 'a' shows that lower case does
    // not count as a letter cell.
    for (const Case c : {Case{'1', true}, Case{'9', true}, Case{'A', true}, Case{'I', true}, Case{'0', false},
                         Case{'.', false}, Case{' ', false}, Case{'?', false}, Case{'@', false}, Case{'J', false},
                         Case{'a', false}, Case{'\n', false}, Case{'\0', false}}) {
        // The first, a middle and the last cell, so a check that skips either end of the 81 bytes
        // is caught.
        for (const std::size_t at : {std::size_t{0}, std::size_t{40}, std::size_t{80}}) {
            std::string level(81, 'A');
            level[at] = c.byte;
            // The failure message prints the byte as a number, since a newline or a zero byte
            // would not be readable.
            EXPECT_EQ(game::parseLevel(bytesOf(level)).has_value(), c.accepted)
                << static_cast<int>(c.byte) << " at " << at;
        }
    }
    // After the 81st byte anything goes.
    EXPECT_TRUE(game::parseLevel(bytesOf(std::string(81, 'A') + ". 0")).has_value());
}

TEST(SudokuData, ConstructionZeroesEveryField) {
    const SudokuData cell;
    EXPECT_EQ(cell.x, 0);
    EXPECT_EQ(cell.y, 0);
    EXPECT_EQ(cell.num, 0);
    EXPECT_EQ(cell.answer, 0);
    EXPECT_EQ(cell.state, CELL_BLANK);
    EXPECT_EQ(cell.memo, nullptr);
}

// The array exists only between createMemo() and deletememo(). initMemo() zeroes the nine entries
// and keeps the array, while deletememo() also resets the pointer to null, so memo tells whether
// there is an array to read.
TEST(SudokuData, MemoArrayLifecycle) {
    SudokuData cell;
    EXPECT_EQ(cell.memo, nullptr);
    cell.deletememo();  // allowed without an array
    cell.initMemo();    // nothing to clear
    cell.createMemo();
    ASSERT_NE(cell.memo, nullptr);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(cell.memo[k], 0);
    cell.memo[4] = 1;
    cell.initMemo();
    EXPECT_EQ(cell.memo[4], 0);
    cell.deletememo();
    EXPECT_EQ(cell.memo, nullptr);
}

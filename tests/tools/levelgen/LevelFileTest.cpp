/*
 * Covers the 81-byte level format in both directions and the plain-text grid parser beside it. A
 * known puzzle and its solution are encoded, compared byte by byte for the first row, and decoded
 * back to the same two grids; then damaged strings must yield no value instead of a partial level.
 */
#include <gtest/gtest.h>

#include <string>

#include "levelgen/Grid.h"
#include "TestPuzzles.h"

namespace levelgen {
namespace {

TEST(LevelFile, GivensAreDigitsAndBlanksAreLettersOfTheirSolution) {
    const Grid puzzle = testing::grid(testing::kClassic);
    const Grid solution = testing::grid(testing::kClassicSolution);
    const std::string bytes = encodeLevel(puzzle, solution);
    // Fatal on purpose: the checks below read the first row and dereference the decoded level.
    ASSERT_EQ(bytes.size(), 81u);
    // 5 3 . . 7 . . . .  with solution 5 3 4 6 7 8 9 1 2
    EXPECT_EQ(bytes.substr(0, 9), "53DF7HIAB");

    const auto decoded = decodeLevel(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->puzzle, puzzle);
    EXPECT_EQ(decoded->answers, solution);
}

TEST(LevelFile, RejectsAnythingButExactly81DigitsAndLetters) {
    const std::string good = encodeLevel(testing::grid(testing::kClassic), testing::grid(testing::kClassicSolution));
    // The undamaged string must decode first, otherwise the rejections below would prove nothing.
    ASSERT_TRUE(decodeLevel(good).has_value());
    const struct {
        const char* why;
        std::string bytes;
    } cases[] = {
        {"short", good.substr(0, 80)},
        {"line end", good + "\n"},
        {"empty", ""},
        {"zero", "0" + good.substr(1)},
        {"at sign", "@" + good.substr(1)},
        {"letter J", good.substr(0, 80) + "J"},
        {"lower case", good.substr(0, 2) + "d" + good.substr(3)},
        {"nul byte", std::string(1, '\0') + good.substr(1)},
    };
    // '@' and 'J' sit directly before 'A' and after 'I', so they catch a letter range that is off
    // by one at either end. The nul byte is built with a length because a plain literal would end
    // at it.
    for (const auto& c : cases) EXPECT_FALSE(decodeLevel(c.bytes).has_value()) << c.why;
}

TEST(LevelFile, ParsesAndFormatsPlainGrids) {
    EXPECT_EQ(formatGrid(testing::grid(testing::kClassic)), testing::kClassic);
    EXPECT_FALSE(parseGrid("123").has_value());
    // 80 dots and an x make the full 81 characters, so the bad character is the reason for the
    // refusal and not the length.
    EXPECT_FALSE(parseGrid(std::string(80, '.') + "x").has_value());
}

}  // namespace
}  // namespace levelgen

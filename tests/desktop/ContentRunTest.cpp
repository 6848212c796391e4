// The real `sudoku` binary on the built-in content only (no --assets): the
// level pack the level generator wrote and the asset pack the asset
// generator wrote into the content folder at build time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "RunnerHarness.h"
#include "game/StageRules.h"

namespace fs = std::filesystem;
using namespace runner_harness;

namespace {

const fs::path kContent = SUDOKU_CONTENT_DIR;

// A number as the scene dump writes it: one decimal.
std::string dec1(double value) {
    char text[32];
    // Rounding comes first so that ties go away from zero whatever printf does. A small negative
    // such as -0.04 rounds to -0.0, which compares equal to 0.0; the next line replaces it, or the
    // text would be "-0.0".
    double rounded = std::round(value * 10.0) / 10.0;
    if (rounded == 0.0) rounded = 0.0;
    std::snprintf(text, sizeof text, "%.1f", rounded);
    return text;
}

// One run of the binary and what it must show. Positions are compared as text, so they need the
// dump's one-decimal form; an empty stageDigits demands that no stage digit is drawn.
struct ContentCase {
    const char* name;
    int mode;
    int stage;
    std::int64_t now;
    const char* bannerImage;
    const char* bannerPos;
    std::vector<std::string> stageDigits;  // "image pos", left to right
    const char* stageRows;                 // save_15.plist afterwards
};

// Mode 10 with stage 12 gives Level/Easy/Easy12. For mode 14 the case's own stage is ignored, and
// the number comes from the same rules and the same start time as the run is given. A mode outside
// the table leaves the folder name empty, and the size check in the test then reports the path.
std::string levelPathOf(const ContentCase& c) {
    static const std::pair<int, const char*> kFolders[] = {
        {10, "Easy"}, {11, "Normal"}, {12, "Hard"}, {13, "Master"}, {14, "Challenge"}};
    std::string folder;
    for (const auto& [mode, name] : kFolders) {
        if (mode == c.mode) folder = name;
    }
    // Challenge picks its stage from the start time.
    const int stage = c.mode == 14 ? game::pickChallengeStage(game::challengeSeed(c.now, 0)) : c.stage;
    return "Level/" + folder + "/" + folder + std::to_string(stage);
}

class ContentRun : public testing::TestWithParam<ContentCase> {
protected:
    // root_ refers into scratch_, so scratch_ has to stay declared before it: members are
    // initialised in declaration order.
    ScratchDir scratch_{"sudoku_content"};
    const fs::path& root_ = scratch_.root();
};

}  // namespace

TEST_P(ContentRun, PlayShowsTheGeneratedGivensTheBannerAndTheStageDigits) {
    const ContentCase& c = GetParam();
    const std::string level = readFile(kContent / levelPathOf(c));
    // The board loop below indexes bytes 0 to 80, so a missing or short level has to stop the test
    // here.
    ASSERT_GE(level.size(), 81u) << "no level " << levelPathOf(c) << " in " << kContent;
    const auto [frameWidth, frameHeight] = pngDimensions(kContent / "ingame/board3.png");
    ASSERT_GT(frameWidth, 2) << "no board frame in " << kContent;
    ASSERT_GT(frameHeight, 2);

    const RunResult run = runHeadless(root_, "frames 12\ndump " + (root_ / "scene.txt").string() + "\n",
                                      "--data " + (root_ / "data").string() + " --play " + std::to_string(c.mode) +
                                          " " + std::to_string(c.stage) + " --now " + std::to_string(c.now) +
                                          " --host-log " + (root_ / "host.txt").string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string dump = readFile(root_ / "scene.txt");
    ASSERT_NE(dump.find("\n  SudokuGame "), std::string::npos) << dump;

    // The frame at (240, 425); the grid from its top-left corner, one extra
    // unit at each box boundary crossed.
    const double originX = 240.0 - frameWidth / 2.0;
    // Y grows upwards, so the top edge is the centre plus half the height, and rows are subtracted
    // from it.
    const double originY = 425.0 + frameHeight / 2.0;
    // The two units taken off are the extra ones at the two box boundaries. A frame 452 wide would
    // leave cells of 50.
    const double cellW = (frameWidth - 2) / 9.0;
    const double cellH = (frameHeight - 2) / 9.0;
    std::vector<std::string> expected;
    for (int i = 0; i < 81; ++i) {
        const unsigned char b = static_cast<unsigned char>(level[static_cast<std::size_t>(i)]);
        // Bytes from '@' upwards are cells without a given. The unsigned type matters: with a
        // signed char, bytes above 127 would be negative and pass for givens.
        if (b >= '@') continue;
        const int row = i / 9;
        const int column = i % 9;
        // The integer division column / 3 counts the box boundaries crossed: 0, 1 or 2. With a
        // frame 452 wide, originX is 14 and column 4 is centred at 14 + 200 + 25 + 1 = 240, the
        // middle of the frame.
        const std::string at = dec1(originX + cellW * column + cellW * 0.5 + column / 3) + "," +
                               dec1(originY - cellH * row - cellH * 0.5 - row / 3);
        expected.push_back("ingame/num_b" + std::to_string(b - '0') + ".png " + at);
    }
    // Without this, a level with no givens would match a scene with no digits.
    ASSERT_FALSE(expected.empty());

    std::vector<std::string> digits;
    std::vector<std::string> stageDigits;
    bool frameSeen = false;
    bool bannerSeen = false;
    for (const DumpSprite& s : spritesOf(dump)) {
        if (s.depth != 2) continue;  // children of the puzzle layer
        const std::string image = s.field("image");
        // rfind with position 0 is a prefix test. The wider prefix is matched first so that a
        // digit picture other than a given's fails the check inside instead of being passed over.
        if (image.rfind("ingame/num", 0) == 0) {
            EXPECT_EQ(image.rfind("ingame/num_b", 0), 0u) << "only givens are drawn: " << image;
            EXPECT_EQ(s.field("z"), "7") << image;
            // Equal local and world positions show that the parent layer adds no offset, which
            // lets the expected positions be computed in scene coordinates.
            EXPECT_EQ(s.field("world"), s.field("pos")) << image;
            EXPECT_EQ(s.field("scale"), "1.0,1.0") << image;  // the pop is over after 12 frames
            digits.push_back(image + " " + s.field("pos"));
        } else if (image.rfind("ingame/mode_num", 0) == 0) {
            EXPECT_EQ(s.field("z"), "0");
            stageDigits.push_back(image + " " + s.field("pos"));
        } else if (image == c.bannerImage) {
            EXPECT_EQ(s.field("pos"), c.bannerPos);
            EXPECT_EQ(s.field("z"), "0");
            bannerSeen = true;
        } else if (image == "ingame/board3.png") {
            EXPECT_EQ(s.field("pos"), "240.0,425.0");
            EXPECT_EQ(s.field("size"), dec1(frameWidth) + "," + dec1(frameHeight));
            EXPECT_EQ(s.field("z"), "1");
            frameSeen = true;
        }
    }
    // The order in which givens are dumped does not matter, so both lists are sorted. Duplicates
    // stay, so a digit drawn twice still fails. The stage digits are left unsorted because their
    // order is part of the check.
    std::sort(expected.begin(), expected.end());
    std::sort(digits.begin(), digits.end());
    EXPECT_EQ(digits, expected) << dump;
    EXPECT_EQ(stageDigits, c.stageDigits) << dump;
    EXPECT_TRUE(bannerSeen) << dump;
    EXPECT_TRUE(frameSeen) << dump;

    // The second argument is the mode plus 10, so mode 10 must log "112 20 0".
    EXPECT_NE(readFile(root_ / "host.txt")
                  .find("com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V 112 " + std::to_string(c.mode + 10) +
                        " 0\n"),
              std::string::npos);
    EXPECT_EQ(readFile(root_ / "data/save_15.plist"), c.stageRows);
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    BuiltInContent, ContentRun,
    testing::Values(ContentCase{"Easy12",
                                10,
                                12,
                                1'750'000'000,
                                "ingame/mode_easy.png",
                                "50.0,687.0",
                                {"ingame/mode_num1.png 110.0,688.0", "ingame/mode_num2.png 123.0,688.0"},
                                "0,0,0,0,"},
                    ContentCase{"Master2000",
                                13,
                                2000,
                                1'750'000'000,
                                "ingame/mode_master.png",
                                "50.0,687.0",
                                {"ingame/mode_num2.png 110.0,688.0", "ingame/mode_num0.png 123.0,688.0",
                                 "ingame/mode_num0.png 136.0,688.0", "ingame/mode_num0.png 149.0,688.0"},
                                "0,0,0,494,"},
                    ContentCase{
                        "Challenge", 14, 1, 1'760'000'123, "ingame/mode_challenge.png", "72.0,687.0", {}, "0,0,0,0,"}),
    [](const testing::TestParamInfo<ContentCase>& info) { return std::string(info.param.name); });

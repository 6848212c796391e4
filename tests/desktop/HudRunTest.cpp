// The real `sudoku` binary on the built-in content: the puzzle scene's keypad,
// buttons and clock face stand where the scene dump says, with the pictures'
// real sizes from the content pack.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "RunnerHarness.h"

namespace fs = std::filesystem;
using namespace runner_harness;

namespace {

const fs::path kContent = SUDOKU_CONTENT_DIR;

// Width and height from a PNG file's header, as the dump writes sizes.
std::string pngSize(const fs::path& path) {
    // A width of 0 means the size could not be read and gives an empty string, which the keypad
    // test uses to detect a missing picture. A 44 by 40 picture gives "44.0,40.0".
    const auto [width, height] = pngDimensions(path);
    if (width == 0) return "";
    return std::to_string(width) + ".0," + std::to_string(height) + ".0";
}

class HudRun : public testing::Test {
protected:
    // Plays the mode and stage headless for a few frames; the scene dump.
    std::string play(const std::string& mode, const std::string& stage) {
        // The data folder lies in the test's own scratch folder, so each test starts as a new
        // player, and the fixed time keeps runs repeatable.
        const RunResult run =
            runHeadless(root_, "frames 3\ndump " + (root_ / "scene.txt").string() + "\n",
                        "--data " + (root_ / "data").string() + " --play " + mode + " " + stage + " --now 1750000000");
        // ASSERT macros need a void function, so a failed run is merely recorded here; callers
        // assert on the returned dump before they use it.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return readFile(root_ / "scene.txt");
    }

    // Must stay declared before root_, which is initialised from it.
    ScratchDir scratch_{"sudoku_hud_run"};
    const fs::path& root_ = scratch_.root();
};

// Field values as the dump prints them. They are compared as text, so "355.0" and "355" would
// differ.
struct Expected {
    std::string image;
    std::string world;
    std::string z;
    std::string tag;
    std::string opacity;
};

}  // namespace

TEST_F(HudRun, PlayShowsTheKeypadButtonsAndClockAtTheirPlaces) {
    ASSERT_FALSE(pngSize(kContent / "ingame/button_num1.png").empty()) << "no keypad pictures in " << kContent;
    const std::string dump = play("10", "1");
    ASSERT_NE(dump.find("\n  SudokuGame "), std::string::npos) << dump;

    // No move has been made yet, so undo and redo are expected dimmed at opacity 100 while the
    // other buttons are at 255.
    std::vector<Expected> expected = {
        {"ingame/undo.png", "355.0,695.0", "1", "-1", "100"},
        {"ingame/redo.png", "405.0,695.0", "1", "-1", "100"},
        {"ingame/pause.png", "455.0,695.0", "1", "-1", "255"},
        {"ingame/button_memo.png", "50.0,44.0", "1", "2", "255"},
        {"ingame/button_eraser.png", "431.0,89.0", "1", "-1", "255"},
        {"ingame/time.png", "200.0,693.0", "7", "-1", "255"},
    };
    const char* keyX[] = {"146.0", "241.0", "336.0"};
    const char* keyY[] = {"147.0", "89.0", "31.0"};
    // k % 3 picks the column and k / 3 the row from the top: k = 4 is the 5 key at 241.0,89.0.
    for (int k = 0; k < 9; ++k) {
        expected.push_back({"ingame/button_num" + std::to_string(k + 1) + ".png",
                            std::string(keyX[k % 3]) + "," + keyY[k / 3], "1", "-1", "255"});
    }
    // 00:00:00, seconds units rightmost.
    const char* clockX[] = {"316.0", "304.0", "292.0", "280.0", "268.0", "256.0", "244.0", "232.0"};
    const char* clockTag[] = {"9", "8", "-1", "7", "6", "-1", "5", "4"};
    // Glyphs run from right to left, 12 units apart. Positions 2 and 5 are separators with tag -1,
    // and the digits carry tags 9 down to 4, so j = 3 is the digit at 280.0 with tag 7.
    for (int j = 0; j < 8; ++j) {
        expected.push_back({j == 2 || j == 5 ? "ingame/time_num10.png" : "ingame/time_num0.png",
                            std::string(clockX[j]) + ",690.0", "7", clockTag[j], "255"});
    }

    std::vector<DumpSprite> found;
    for (const DumpSprite& s : spritesOf(dump)) {
        if (s.depth == 2) found.push_back(s);  // children of the puzzle layer
    }
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.image + " at " + e.world);
        // Image and world position together identify a sprite, since the six zeros of the clock
        // share one picture. Requiring exactly one match catches a sprite drawn twice as well as a
        // missing one.
        int matches = 0;
        for (const DumpSprite& s : found) {
            // at() throws when the dump lacks the field, which fails the test instead of comparing
            // an empty value.
            const auto field = [&](const char* key) { return s.fields.at(key); };
            if (field("image") != e.image || field("world") != e.world) continue;
            ++matches;
            EXPECT_EQ(field("z"), e.z);
            EXPECT_EQ(field("tag"), e.tag);
            EXPECT_EQ(field("opacity"), e.opacity);
            EXPECT_EQ(field("visible"), "1");
            EXPECT_EQ(field("size"), pngSize(kContent / e.image));
        }
        EXPECT_EQ(matches, 1) << dump;
    }

    // The hint button, and a new player's four hints in its counter, left-aligned at (10, 160).
    bool hintButton = false;
    for (const DumpSprite& s : found) {
        if (s.fields.at("image") != "ingame/button_item.png") continue;
        hintButton = true;
        EXPECT_EQ(s.fields.at("world"), "50.0,133.0");
        EXPECT_EQ(s.fields.at("tag"), "0");
    }
    EXPECT_TRUE(hintButton) << dump;
    // The counter stands at x 10 and its digit at 6 inside it, hence the world x of 16. The
    // digit's line is searched without its indent, but the counter's must be indented by exactly
    // four spaces.
    EXPECT_NE(dump.find("\n    SpriteNumber pos=10.0,160.0 "), std::string::npos) << dump;
    EXPECT_NE(dump.find("Sprite image=ingame/button_item_num4.png pos=6.0,0.0 world=16.0,160.0 "), std::string::npos)
        << dump;
}

TEST_F(HudRun, VersusShowsMinutesAndSecondsAndNoUndoRedoPauseOrHint) {
    const std::string dump = play("120", "1");
    ASSERT_NE(dump.find("\n  SudokuGame "), std::string::npos) << dump;
    // The last entry has no extension, so it rules out the hint button and its counter digits
    // alike.
    for (const char* image : {"ingame/undo.png", "ingame/redo.png", "ingame/pause.png", "ingame/button_item"}) {
        EXPECT_EQ(dump.find(std::string("image=") + image), std::string::npos) << image;
    }
    // Collected in dump order and compared unsorted, so the right-to-left order of the glyphs is
    // part of the check. The tags continue the full clock's numbering from the right: 9, 8,
    // separator, 7, 6.
    std::vector<std::string> clock;
    for (const DumpSprite& s : spritesOf(dump)) {
        if (s.field("image").rfind("ingame/time_num", 0) == 0) {
            clock.push_back(s.fields.at("image") + " " + s.fields.at("world") + " " + s.fields.at("tag"));
        }
    }
    // 03:00 from the right: 0, 0, separator, 3, 0.
    EXPECT_EQ(clock,
              (std::vector<std::string>{"ingame/time_num0.png 280.0,690.0 9", "ingame/time_num0.png 268.0,690.0 8",
                                        "ingame/time_num10.png 256.0,690.0 -1", "ingame/time_num3.png 244.0,690.0 7",
                                        "ingame/time_num0.png 232.0,690.0 6"}));
    // The keypad must still be there: what versus mode drops is the buttons listed above.
    EXPECT_NE(dump.find("image=ingame/button_num9.png pos=336.0,31.0 "), std::string::npos) << dump;
}

TEST_F(HudRun, DownMoveAndUpAreSeparateTouchEvents) {
    // The keypad's 5 at (241, 89): held, it is dimmed; dragged off it shows
    // normally, dragged back it dims again; let go, it shows normally. No
    // frame runs between the events.
    const std::vector<std::string> steps = {"down 241 89", "move 241 300", "move 241 89", "up 241 89"};
    std::string script;
    // A dump follows each event within a single run, so every file shows the state that event left
    // behind. Separate runs would lose the held touch.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        script += steps[i] + "\ndump " + (root_ / ("step" + std::to_string(i) + ".txt")).string() + "\n";
    }
    const RunResult run =
        runHeadless(root_, script, "--data " + (root_ / "data").string() + " --play 10 1 --now 1750000000");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> opacities;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // This text stays if the key is absent from the dump, so the comparison at the end names
        // the problem.
        std::string opacity = "no keypad 5";
        for (const DumpSprite& s : spritesOf(readFile(root_ / ("step" + std::to_string(i) + ".txt")))) {
            if (s.field("image") == "ingame/button_num5.png") opacity = s.field("opacity");
        }
        opacities.push_back(steps[i] + ": " + opacity);
    }
    // Comparing the whole sequence at once shows every step's opacity when one of them is wrong.
    EXPECT_EQ(opacities, (std::vector<std::string>{"down 241 89: 100", "move 241 300: 255", "move 241 89: 100",
                                                   "up 241 89: 255"}));
}

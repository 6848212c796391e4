// The real `sudoku` binary: Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y in the puzzle
// scene do what taps on the undo and redo buttons do: the same scene, the same
// sounds and the same files in the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "RunnerHarness.h"
#include "game/BoardGeometry.h"

namespace fs = std::filesystem;
using namespace runner_harness;

namespace {

struct Way {
    const char* name;
    const char* undo;  // the script line that undoes
    const char* redo;  // the script line that redoes
};

const Way kByButtons{"buttons", "tap 355 695", "tap 405 695"};

// Every file of a folder with its bytes.
std::map<std::string, std::string> filesOf(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) files[fs::relative(entry.path(), dir).string()] = readFile(entry.path());
    }
    return files;
}

struct Outcome {
    std::string dump;
    std::string audio;
    std::map<std::string, std::string> data;
};

class ShortcutRun : public testing::TestWithParam<Way> {
protected:
    // Two digits entered, both undone, one redone; then the app goes to the
    // background, where the game is kept.
    Outcome play(const Way& way) {
        const fs::path dir = scratch_.path(way.name);
        fs::create_directories(dir / "data");
        const game::BoardGeometry board = game::BoardGeometry::fromFrame(240, 425, 452, 452);
        const auto tapCell = [&](int column, int row) {
            const game::BoardPoint c = board.cellCentre(column, row);
            return "tap " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nframes 2\n";
        };
        const std::string script = "frames 2\n" + tapCell(0, 0) + "key 3\nframes 2\n" + tapCell(2, 0) +
                                   "key 7\nframes 2\n" + way.undo + "\nframes 2\n" + way.undo + "\nframes 2\n" +
                                   way.redo + "\nframes 2\ndump " + (dir / "scene.txt").string() +
                                   "\nbackground\nframes 2\n";
        const RunResult run = runHeadless(dir, script,
                                          "--data " + (dir / "data").string() + " --audio-log " +
                                              (dir / "audio.txt").string() + " --play 10 1 --now 1750000000");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return {readFile(dir / "scene.txt"), readFile(dir / "audio.txt"), filesOf(dir / "data")};
    }

    ScratchDir scratch_{"sudoku_shortcut_run"};
};

TEST_P(ShortcutRun, KeysDoWhatTheUndoAndRedoButtonsDo) {
    const Outcome keys = play(GetParam());
    const Outcome buttons = play(kByButtons);
    // Not a game left alone: the first digit is back, the second is gone.
    const game::BoardGeometry board = game::BoardGeometry::fromFrame(240, 425, 452, 452);
    const auto digitAt = [&](const std::string& dump, int column, int row) {
        const game::BoardPoint c = board.cellCentre(column, row);
        for (const DumpSprite& sprite : spritesOf(dump)) {
            const std::string image = sprite.field("image");
            if (image.rfind("ingame/num", 0) != 0 || image.rfind("ingame/num_b", 0) == 0) continue;
            float x = 0;
            float y = 0;
            if (std::sscanf(sprite.field("world").c_str(), "%f,%f", &x, &y) == 2 && std::abs(x - c.x) < 1 &&
                std::abs(y - c.y) < 1 && sprite.field("visible") == "1") {
                return image;
            }
        }
        return std::string();
    };
    EXPECT_EQ(digitAt(buttons.dump, 0, 0), "ingame/num3.png") << buttons.dump;
    EXPECT_EQ(digitAt(buttons.dump, 2, 0), "") << buttons.dump;

    EXPECT_EQ(keys.dump, buttons.dump);
    EXPECT_EQ(keys.audio, buttons.audio);
    EXPECT_FALSE(keys.data.empty());
    EXPECT_EQ(keys.data, buttons.data) << "the data folders differ";
}

INSTANTIATE_TEST_SUITE_P(Keys, ShortcutRun,
                         testing::Values(Way{"ctrlShiftZ", "key ctrl+z", "key ctrl+shift+z"},
                                         Way{"ctrlY", "key ctrl+z", "key ctrl+y"}),
                         [](const testing::TestParamInfo<Way>& info) { return std::string(info.param.name); });

}  // namespace

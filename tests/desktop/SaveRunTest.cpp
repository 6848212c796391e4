// A game in progress seen from outside: the real `sudoku` binary started on
// a data folder that holds a saved game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RunnerHarness.h"

namespace fs = std::filesystem;
using namespace runner_harness;

namespace {

class SaveRun : public testing::Test {
protected:
    fs::path data() const { return root_ / "data"; }

    // Runs headless to its end; the exit code.
    int run(const std::string& script, int mode, int stage) {
        const RunResult result = runHeadless(root_, script,
                                             "--data " + data().string() + " --now 1750000000 --play " +
                                                 std::to_string(mode) + " " + std::to_string(stage));
        lastErr_ = result.err;
        return result.exitCode;
    }

    ScratchDir scratch_{"sudoku_save_run"};
    const fs::path& root_ = scratch_.root();
    std::string lastErr_;
};

}  // namespace

// `--play` acts as the screens do: it resumes the saved game when the record
// names that mode and stage, drops the record before any other stage of the
// difficulties, and leaves it for Challenge, which never resumes.
TEST_F(SaveRun, PlayResumesOnlyTheStageTheRecordNames) {
    const struct {
        int mode, stage;
        bool recordKept;
    } cases[] = {
        {10, 7, true}, {10, 8, false}, {11, 7, false}, {14, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.stage));
        fs::create_directories(data());
        std::ofstream(data() / "save_3.plist") << "7,10,";
        ASSERT_EQ(run("frames 1\n", c.mode, c.stage), 0) << lastErr_;
        EXPECT_EQ(fs::exists(data() / "save_3.plist"), c.recordKept);
    }
}

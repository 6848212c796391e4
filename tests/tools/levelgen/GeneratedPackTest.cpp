// Walks the pack the build wrote into the content folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/wait.h>

#include "levelgen/ExactSolver.h"
#include "levelgen/Pack.h"
#include "TempDir.h"

namespace levelgen {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::writeBytes;

const fs::path kContent = LEVELGEN_CONTENT_DIR;

// Returns the tool's exit code, with its output discarded. Arguments are pasted into a shell
// command as they are, so callers quote paths themselves.
int runTool(const std::string& arguments) {
    const std::string command = std::string("\"") + LEVELGEN_EXECUTABLE + "\" " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // A tool ended by a signal has no exit code; -1 matches none of the codes 0, 1 and 2 the tests
    // expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GeneratedPack, EveryFileSolvesUniquelyFitsItsFolderAndIsNoCopy) {
    const CheckResult result = checkPack(kContent, 0);
    // Four folders of 2000 stages, 200 for Challenge and 127 for Multi: 8000 + 327.
    EXPECT_EQ(result.filesChecked, 8327);
    // Prints at most 20 messages, so a broken pack does not flood the log; ok() below still gives
    // the verdict.
    for (std::size_t i = 0; i < result.failures.size() && i < 20; ++i) ADD_FAILURE() << result.failures[i];
    EXPECT_TRUE(result.ok());
}

// What the game expects of each folder, written out here rather than read from the
// generator's own table: the stage count and whether singles alone solve every puzzle
// (the exact solver's propagation, not the rating, is the witness).
struct FolderExpectation {
    Level level;
    const char* folder;
    int stages;
    // Binding both ways: with false, a single puzzle in the folder that singles do solve fails the
    // test.
    bool singlesSolve;
};
constexpr FolderExpectation kFolders[] = {
    {Level::Easy, "Easy", 2000, true},          {Level::Normal, "Normal", 2000, true},
    {Level::Hard, "Hard", 2000, false},         {Level::Master, "Master", 2000, false},
    {Level::Challenge, "Challenge", 200, true}, {Level::Multi, "Multi", 127, true},
};

TEST(GeneratedPack, EachFolderHoldsExactlyItsStagesRisingInDifficulty) {
    for (const FolderExpectation& expected : kFolders) {
        const Level level = expected.level;
        const LevelRules& rules = levelRules(level);
        ASSERT_EQ(rules.name, expected.folder);
        const fs::path folder = kContent / "Level" / expected.folder;
        const auto files = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
        // Counts whatever the folder holds. Since stages 1 to N are each read below, an equal
        // count leaves no room for a stray file.
        EXPECT_EQ(files, expected.stages) << rules.name;

        // Below zero, so a first stage that scores 0 passes.
        int previous = -1;
        for (int stage = 1; stage <= expected.stages; ++stage) {
            const auto decoded = decodeLevel(readBytes(levelFilePath(kContent, level, stage)));
            ASSERT_TRUE(decoded.has_value()) << rules.name << stage;
            EXPECT_EQ(solvedBySingles(decoded->puzzle), expected.singlesSolve) << rules.name << stage;
            const int score = difficultyScore(rate(decoded->puzzle));
            // Equal scores in a row are allowed; only a drop from one stage to the next fails.
            EXPECT_GE(score, previous) << rules.name << stage;
            previous = score;
        }
    }
}

TEST(GeneratedPack, TheToolsCheckPassesAndFailsOnADamagedCopy) {
    EXPECT_EQ(runTool("--check \"" + kContent.string() + "\""), 0);

    testing::TempDir dir;
    // Damage is done to a copy in a temporary folder, because the other tests read the built pack.
    fs::copy(kContent / "Level", dir.path() / "Level", fs::copy_options::recursive);
    const fs::path victim = levelFilePath(dir.path(), Level::Hard, 1000);
    std::string bytes = readBytes(victim);
    // One spoiled file among 8327 must be enough to turn the exit code from 0 to 1.
    bytes.resize(40);
    writeBytes(victim, bytes);
    EXPECT_EQ(runTool("--check \"" + dir.path().string() + "\""), 1);
}

// Code 2 means the arguments were refused, as distinct from 1 for a pack that fails its check. The
// cases are no arguments, a job count of zero, a seed that is no number, an option without its
// value and an unknown option.
TEST(GeneratedPack, TheToolRejectsBadArguments) {
    EXPECT_EQ(runTool(""), 2);
    EXPECT_EQ(runTool("--jobs 0 --check /nonexistent"), 2);
    EXPECT_EQ(runTool("--seed x --out /nonexistent"), 2);
    EXPECT_EQ(runTool("--out"), 2);
    EXPECT_EQ(runTool("--frobnicate 1"), 2);
}

}  // namespace
}  // namespace levelgen

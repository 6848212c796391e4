// Where the runner finds its built-in content: the installed layout next to
// it, or its build tree's content folder, in real folders.
#include <gtest/gtest.h>

#include <fstream>

#include "ContentLocation.h"
#include "RunnerHarness.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

class ContentLocationTest : public testing::Test {
protected:
    fs::path make(const std::string& relative) {
        // Missing parents are created too, so one call sets up a whole branch. The returned path
        // is what the tests compare with the lookup's result.
        const fs::path dir = scratch_.path(relative);
        fs::create_directories(dir);
        return dir;
    }
    runner_harness::ScratchDir scratch_{"content_location"};
};

TEST_F(ContentLocationTest, AnInstalledRunnerTakesTheShareFolderBesideItsBinFolder) {
    const fs::path bin = make("prefix/bin");
    const fs::path share = make("prefix/share/sudoku");
    EXPECT_EQ(builtInContentFor(bin), share);
}

TEST_F(ContentLocationTest, ARunnerInTheBuildTreeTakesTheBuildsContentFolder) {
    const fs::path runner = make("build/desktop");
    const fs::path content = make("build/content");
    EXPECT_EQ(builtInContentFor(runner), content);
}

TEST_F(ContentLocationTest, TheInstalledLayoutComesFirst) {
    // Both candidate folders exist here, so the result depends on their precedence alone.
    const fs::path bin = make("both/bin");
    make("both/content");
    const fs::path share = make("both/share/sudoku");
    EXPECT_EQ(builtInContentFor(bin), share);
}

TEST_F(ContentLocationTest, NothingWhenNeitherIsAFolder) {
    const fs::path bin = make("bare/bin");
    make("bare/share");
    // A regular file stands where the share folder would be, so a lookup that tested mere
    // existence would wrongly accept it. The temporary stream closes at once, leaving the file in
    // place before the lookup.
    std::ofstream(scratch_.path("bare/share/sudoku")) << "not a folder";
    EXPECT_EQ(builtInContentFor(bin), fs::path());
    // An empty runner folder must also give the empty path, which stands for "nothing found".
    EXPECT_EQ(builtInContentFor(fs::path()), fs::path());
}

TEST_F(ContentLocationTest, TheRunnersFolderIsWhereItsBinaryIs) {
    EXPECT_EQ(runnerDirectory(), fs::path(TEST_BINARY_DIR));
}

}  // namespace
}  // namespace desktop

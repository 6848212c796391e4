// `cmake --install` of this build into a scratch prefix: the runner, the
// game's library, the content packs, the desktop entry and its icons where a
// desktop looks for them; and the installed runner, moved elsewhere and
// started from another folder, playing from its own copy of the content.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "RunnerHarness.h"

namespace {

namespace fs = std::filesystem;
using runner_harness::readFile;

constexpr int kIconSizes[] = {32, 48, 64, 128, 256};

// Every file below root, as paths relative to it.
std::set<std::string> filesBelow(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).string());
    }
    return files;
}

// Standard output of a command; its exit status in status.
std::string output(const std::string& command, int& status) {
    std::string text;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return text;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    status = ::pclose(pipe);
    return text;
}

class InstallTest : public testing::Test {
protected:
    void SetUp() override {
        int status = 0;
        const std::string log = output(
            "'" CMAKE_COMMAND_PATH "' --install '" SUDOKU_BUILD_DIR "' --prefix '" + prefix().string() + "' 2>&1",
            status);
        ASSERT_EQ(status, 0) << log;
    }

    fs::path prefix() const { return scratch_.path("prefix"); }
    fs::path path(const std::string& name) const { return scratch_.path(name); }

    // Runs an installed runner headless on the script, from the folder `from`.
    int runInstalled(const fs::path& runner, const std::string& script, std::vector<std::string> options,
                     const fs::path& from) {
        std::ofstream(path("script.txt")) << script;
        options.insert(options.end(),
                       {"--headless", "--data", path("data").string(), "--script", path("script.txt").string()});
        const int pid = runner_harness::startProgram(runner, options, path("out.txt"), path("err.txt"), from);
        return runner_harness::finishRunner(pid);
    }

    runner_harness::ScratchDir scratch_{"install"};
};

TEST_F(InstallTest, PutsTheRunnerLibraryAndContentInTheirPlaces) {
    const fs::path runner = prefix() / "bin/sudoku";
    ASSERT_TRUE(fs::is_regular_file(runner));
    EXPECT_NE(fs::status(runner).permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_TRUE(fs::is_regular_file(prefix() / "lib/libsudoku.so"));

    // The content is the build's, file for file, without the build's stamps.
    std::set<std::string> built = filesBelow(SUDOKU_CONTENT_DIR);
    std::erase_if(built, [](const std::string& file) { return fs::path(file).filename().string().front() == '.'; });
    const std::set<std::string> installed = filesBelow(prefix() / "share/sudoku");
    EXPECT_EQ(installed, built);
    EXPECT_TRUE(installed.count("manifest.tsv"));
    EXPECT_GT(installed.size(), 500u);
}

TEST_F(InstallTest, TheDesktopEntryIsValidAndNamesTheRunnerAndItsIcon) {
    const fs::path entry = prefix() / "share/applications/sudoku.desktop";
    ASSERT_TRUE(fs::is_regular_file(entry));
    ASSERT_EQ(std::system("command -v desktop-file-validate >/dev/null"), 0)
        << "desktop-file-validate is missing (scripts/install-deps.sh)";
    int status = 0;
    const std::string complaints = output("desktop-file-validate '" + entry.string() + "' 2>&1", status);
    EXPECT_EQ(status, 0) << complaints;
    EXPECT_EQ(complaints, "");

    const std::string text = readFile(entry);
    EXPECT_NE(text.find("\nExec=sudoku\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=sudoku\n"), std::string::npos) << text;
    for (const int size : kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const fs::path icon = prefix() / "share/icons/hicolor" / name / "apps/sudoku.png";
        EXPECT_EQ(runner_harness::pngDimensions(icon), (std::pair<int, int>{size, size})) << icon;
    }
}

TEST_F(InstallTest, TheMovedRunnerStartedElsewhereOpensTheMenuAndPlaysAStage) {
    // A packager's staging folder ends up somewhere else: the runner finds its
    // content beside itself, wherever that is.
    const fs::path moved = path("moved");
    fs::rename(prefix(), moved);
    const fs::path runner = moved / "bin/sudoku";
    fs::create_directories(path("elsewhere"));

    ASSERT_EQ(runInstalled(runner, "wait 4\ndump " + path("menu.txt").string() + "\n", {}, path("elsewhere")), 0)
        << readFile(path("err.txt"));
    EXPECT_NE(readFile(path("menu.txt")).find("MainMenu"), std::string::npos) << readFile(path("menu.txt"));

    ASSERT_EQ(runInstalled(runner, "frames 5\ndump " + path("play.txt").string() + "\n", {"--play", "10", "1"},
                           path("elsewhere")),
              0)
        << readFile(path("err.txt"));
    const std::string play = readFile(path("play.txt"));
    EXPECT_NE(play.find("SudokuGame"), std::string::npos) << play;
    int givenDigits = 0;
    for (const auto& sprite : runner_harness::spritesOf(play)) {
        givenDigits += sprite.field("image").rfind("ingame/num_b", 0) == 0 ? 1 : 0;
    }
    EXPECT_GE(givenDigits, 17);
    EXPECT_EQ(readFile(path("err.txt")).find("cannot load"), std::string::npos) << readFile(path("err.txt"));

    // The pictures are the installed ones: one taken away is missed.
    fs::remove(moved / "share/sudoku/ingame/board3.png");
    ASSERT_EQ(runInstalled(runner, "frames 5\n", {"--play", "10", "1"}, path("elsewhere")), 0);
    EXPECT_NE(readFile(path("err.txt")).find("ingame/board3.png"), std::string::npos) << readFile(path("err.txt"));
}

// Sets an environment variable for the test's lifetime (the runner inherits it).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(InstallTest, WithoutADataFolderTheSavesGoToTheXdgDataFolder) {
    const fs::path runner = prefix() / "bin/sudoku";
    const ScopedEnv home("HOME", path("home").string());
    {
        const ScopedEnv xdg("XDG_DATA_HOME", path("xdg").string());
        const int pid = runner_harness::startProgram(runner, {"--headless"}, path("out.txt"), path("err.txt"));
        ASSERT_EQ(runner_harness::finishRunner(pid), 0) << readFile(path("err.txt"));
        EXPECT_FALSE(filesBelow(path("xdg/sudoku")).empty());
        EXPECT_FALSE(fs::exists(path("home/.local/share/sudoku")));
    }
    // A relative XDG_DATA_HOME is no XDG data folder: the home's default is.
    const ScopedEnv xdg("XDG_DATA_HOME", "relative");
    fs::create_directories(path("cwd"));
    const int pid = runner_harness::startProgram(runner, {"--headless"}, path("out.txt"), path("err.txt"), path("cwd"));
    ASSERT_EQ(runner_harness::finishRunner(pid), 0) << readFile(path("err.txt"));
    EXPECT_FALSE(filesBelow(path("home/.local/share/sudoku")).empty());
    EXPECT_FALSE(fs::exists(path("cwd/relative")));
}

TEST_F(InstallTest, TheInstalledRunnerPrintsItsVersion) {
    int status = 0;
    EXPECT_EQ(output("'" + (prefix() / "bin/sudoku").string() + "' --version", status), "sudoku " SUDOKU_VERSION "\n");
    EXPECT_EQ(status, 0);
}

}  // namespace

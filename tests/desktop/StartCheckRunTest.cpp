// Runs that cannot work end at once, before the game starts, with a message
// and exit status 1: no display for a window, a data folder that cannot take
// the saves, a name too long for the file system. The real binary, started
// through the shell so that each case sets its own environment.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "RunnerHarness.h"

namespace {

using namespace runner_harness;

struct Refusal {
    const char* name;
    std::string environment;  // prefix of the command (env ...)
    std::string options;
    const char* message;
    bool before = true;  // refused before the library starts (its one debug line not written)
};

struct Outcome {
    int exitCode = -1;
    std::string err;
};

Outcome runCommand(const ScratchDir& dir, const std::string& environment, const std::string& options) {
    const std::string command = environment + " " + SUDOKU_RUNNER + " " + options + " >" + dir.path("out.txt").string() +
                                " 2>" + dir.path("err.txt").string() + " </dev/null";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(dir.path("err.txt"))};
}

// Whether `setpriv` can run a program as the unprivileged user here (root in a
// container that allows it).
bool canRunAsNobody() {
    return ::geteuid() == 0 && std::system("setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null") == 0;
}

TEST(StartCheckRun, EachUnworkableStartEndsWithAMessageAndStatusOne) {
    ScratchDir dir("start-check");
    const std::string data = dir.path("data").string();
    const std::string longName = dir.path(std::string(300, 'n')).string();
    const Refusal cases[] = {
        {"no display named", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--data " + data,
         "no display to open a window on"},
        {"a display that is not there", "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4093", "--data " + data,
         "sudoku: cannot open a window", false},
        {"a folder nobody writes in", "", "--headless --data /proc", "cannot use data directory '/proc/'"},
        {"a name over 255 bytes", "", "--headless --data " + longName, "File name too long"},
    };
    for (const Refusal& c : cases) {
        const Outcome outcome = runCommand(dir, c.environment, c.options);
        EXPECT_EQ(outcome.exitCode, 1) << c.name << ": " << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << c.name << ": " << outcome.err;
        // One message, nothing else, and no game ran: nothing was saved.
        const auto lines = std::count(outcome.err.begin(), outcome.err.end(), '\n');
        EXPECT_EQ(lines, c.before ? 1 : 2) << c.name << ": " << outcome.err;
        EXPECT_FALSE(fs::exists(fs::path(data) / "save_0.plist")) << c.name;
    }
}

TEST(StartCheckRun, AReadOnlyDataFolderIsRefusedBeforeLaunch) {
    ScratchDir dir("start-check-read-only");
    const fs::path data = dir.path("data");
    fs::create_directories(data);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Root writes anywhere: the check is made as the unprivileged user then.
    std::string environment;
    if (::geteuid() == 0) {
        if (!canRunAsNobody()) GTEST_SKIP() << "running as root and cannot become the unprivileged user";
        fs::permissions(dir.root(), fs::perms::others_all, fs::perm_options::add);
        environment = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    }
    const Outcome outcome = runCommand(dir, environment, "--headless --data " + data.string());
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    EXPECT_NE(outcome.err.find("cannot use data directory"), std::string::npos) << outcome.err;
    EXPECT_TRUE(fs::is_empty(data));
    fs::permissions(data, fs::perms::owner_all, fs::perm_options::add);
}

TEST(StartCheckRun, AMissingAssetFolderIsWarnedAndTheGameStillRuns) {
    ScratchDir dir("start-check-assets");
    const Outcome outcome =
        runCommand(dir, "", "--headless --data " + dir.path("data").string() + " --assets " + dir.path("gone").string());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_NE(outcome.err.find("asset folder '" + dir.path("gone").string() + "' is not a directory"),
              std::string::npos)
        << outcome.err;
}

TEST(StartCheckRun, ARelativeDataFolderIsTakenFromTheCurrentFolder) {
    ScratchDir dir("start-check-relative");
    const Outcome outcome = runCommand(dir, "cd " + dir.root().string() + " &&", "--headless --data rel");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_TRUE(fs::is_directory(dir.path("rel")));
    EXPECT_FALSE(fs::is_empty(dir.path("rel")));
}

}  // namespace

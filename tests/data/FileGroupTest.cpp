// A group of files replaced as one: complete old or complete new contents
// after every kind of interruption, and a failed replacement changes nothing.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "KillAtRandom.h"
#include "TempStore.h"
#include "data/FileGroup.h"

namespace {

struct GroupState {
    std::string board, history, clock;
};

// The history is large enough to take several writes, as the real one does.
const GroupState kOld{"0,5,M27,", std::string(98308, 'a'), "12,"};
const GroupState kNew{"0,6,M3,", std::string(98308, 'b'), "15,"};

class FileGroupTest : public TempDirTest {
protected:
    record::FileGroup group() const { return {dir_, "group.pending", {"board.txt", "history.dat", "clock.txt"}}; }

    bool replace(const GroupState& state) const { return group().replace({state.board, state.history, state.clock}); }

    std::optional<GroupState> contents() const {
        const auto board = readFile("board.txt");
        const auto history = readFile("history.dat");
        const auto clock = readFile("clock.txt");
        if (!board || !history || !clock) return std::nullopt;
        return GroupState{*board, *history, *clock};
    }
    bool holds(const GroupState& state) const {
        const auto now = contents();
        return now && now->board == state.board && now->history == state.history && now->clock == state.clock;
    }

    std::optional<std::string> readFile(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        if (!in) return std::nullopt;
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary | std::ios::trunc) << bytes;
    }
};

TEST_F(FileGroupTest, ReplacesEveryFileAndLeavesNothingElse) {
    ASSERT_TRUE(replace(kOld));
    EXPECT_TRUE(holds(kOld));
    ASSERT_TRUE(replace(kNew));
    EXPECT_TRUE(holds(kNew));
    EXPECT_EQ(fileNames(), (std::set<std::string>{"board.txt", "history.dat", "clock.txt"}));
}

// A kill between the first and the last rename: the marker is there and some
// temporaries are already in place. Each split point is finished to the new state.
TEST_F(FileGroupTest, AGroupLeftWithItsMarkerIsFinishedToTheNewContents) {
    const std::vector<std::pair<std::string, std::string>> newFiles{
        {"board.txt", kNew.board}, {"history.dat", kNew.history}, {"clock.txt", kNew.clock}};
    for (std::size_t renamed = 0; renamed <= newFiles.size(); ++renamed) {
        SCOPED_TRACE("renamed before the kill: " + std::to_string(renamed));
        ASSERT_TRUE(replace(kOld));
        for (std::size_t k = 0; k < newFiles.size(); ++k) {
            const auto& [name, bytes] = newFiles[k];
            writeFile(k < renamed ? name : name + ".tmp", bytes);
        }
        writeFile("group.pending", "");
        ASSERT_TRUE(group().finishInterrupted());
        EXPECT_TRUE(holds(kNew));
        EXPECT_FALSE(std::filesystem::exists(path("group.pending")));
    }
}

// A kill before the marker: the temporaries may be torn and are never used.
TEST_F(FileGroupTest, TemporariesWithoutTheMarkerAreNeverUsed) {
    ASSERT_TRUE(replace(kOld));
    writeFile("board.txt.tmp", kNew.board);
    writeFile("history.dat.tmp", kNew.history.substr(0, 500));
    ASSERT_TRUE(group().finishInterrupted());
    EXPECT_TRUE(holds(kOld));
    // The next replacement writes its own temporaries over them.
    ASSERT_TRUE(replace(kNew));
    EXPECT_TRUE(holds(kNew));
}

// A replacement first finishes the one a kill interrupted, so that writing its
// own temporaries never meets a marker that would vouch for them half-written.
TEST_F(FileGroupTest, AReplacementFinishesAnInterruptedOneFirst) {
    ASSERT_TRUE(replace(kOld));
    writeFile("clock.txt.tmp", kNew.clock);
    writeFile("group.pending", "");
    ASSERT_TRUE(replace(kNew));
    EXPECT_TRUE(holds(kNew));
    EXPECT_FALSE(std::filesystem::exists(path("group.pending")));
}

TEST_F(FileGroupTest, ADirectoryInPlaceOfAFileFailsTheWholeGroup) {
    ASSERT_TRUE(replace(kOld));
    std::filesystem::remove(path("history.dat"));
    std::filesystem::create_directory(path("history.dat"));
    EXPECT_FALSE(replace(kNew));
    EXPECT_EQ(readFile("board.txt"), kOld.board);
    EXPECT_EQ(readFile("clock.txt"), kOld.clock);
    EXPECT_TRUE(std::filesystem::is_directory(path("history.dat")));
    EXPECT_EQ(fileNames(), (std::set<std::string>{"board.txt", "history.dat", "clock.txt"}));
}

// A disk that fills up while the temporaries are written (here: a file size
// limit the writes run into, in a child process) leaves the old group whole.
TEST_F(FileGroupTest, AWriteThatRunsOutOfSpaceLeavesTheOldGroupWhole) {
    ASSERT_TRUE(replace(kOld));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(replace(kNew) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the replacement reported success";
    EXPECT_TRUE(holds(kOld));
    EXPECT_EQ(fileNames(), (std::set<std::string>{"board.txt", "history.dat", "clock.txt"}));
}

// Real kills at random instants of a process that replaces the group over and
// over: every start then finds one whole state.
TEST_F(FileGroupTest, KilledReplacementsLeaveOneWholeState) {
    constexpr int kKills = 60;
    constexpr int kMaxDelayMicros = 3000;
    ASSERT_TRUE(replace(kOld));
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    for (int kill = 0; kill < kKills; ++kill) {
        killWriterAtRandom(random, kMaxDelayMicros, [this] {
            for (;;) {
                replace(kNew);
                replace(kOld);
            }
        });
        if (HasFatalFailure()) return;
        ASSERT_TRUE(group().finishInterrupted());
        ASSERT_TRUE(holds(kOld) || holds(kNew)) << "kill " << kill;
    }
}

}  // namespace

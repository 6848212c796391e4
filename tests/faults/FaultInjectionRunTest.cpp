// The real runner on a data folder with one file broken at a time: every file
// the game keeps (the records, "settings.txt" and the game in progress), each
// emptied, cut short, filled with random bytes, blown up, replaced by a
// directory, a FIFO or a dangling link, or made read-only. The game starts and
// plays, and every other file ends exactly as in the same run on the intact
// folder. Under root the runs switch to an unprivileged user, so that a
// read-only file is read-only for the game too (root writes any file); they
// run a copy of the runner and its content in a folder under /tmp that user
// can reach, wherever the checkout lies.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "RunnerHarness.h"
#include "SpecialFiles.h"
#include "support/Unprivileged.h"
#include "data/RecordFormat.h"
#include "data/SaveKind.h"
#include "engine/SettingsStore.h"
#include "game/History.h"
#include "game/SaveFiles.h"

namespace {

namespace fs = std::filesystem;
using testsupport::canRunUnprivileged;
using testsupport::kUnprivilegedGroup;
using testsupport::kUnprivilegedUser;
constexpr const char* kNow = "1798027200";

// A few moves, a trip to the background and back, the scene written out.
constexpr const char* kPlayScript =
    "frames 2\n"
    "key right\nkey 5\nkey down\nkey 3\n"
    "tap 240 400\ntap 100 500\n"
    "wait 1\n"
    "background\nforeground\n"
    "key backspace\nframes 2\n"
    "dump scene.txt\n";

enum class Fault { Empty, Truncated, RandomBytes, Huge, Directory, Fifo, DanglingSymlink, ReadOnly };

const std::vector<Fault> kFaults{Fault::Empty,     Fault::Truncated, Fault::RandomBytes,     Fault::Huge,
                                 Fault::Directory, Fault::Fifo,      Fault::DanglingSymlink, Fault::ReadOnly};

std::string nameOf(Fault fault) {
    switch (fault) {
    case Fault::Empty: return "empty";
    case Fault::Truncated: return "truncated";
    case Fault::RandomBytes: return "random bytes";
    case Fault::Huge: return "huge";
    case Fault::Directory: return "directory";
    case Fault::Fifo: return "FIFO";
    case Fault::DanglingSymlink: return "dangling symlink";
    case Fault::ReadOnly: return "read-only";
    }
    return "?";
}

// Every file the game keeps in its data folder.
std::vector<std::string> dataFiles() {
    std::vector<std::string> names;
    for (int kind = 0; kind < kSaveKindCount; ++kind) {
        if (kind != SAVE_RESERVED) names.push_back(record::fileName(kind));
    }
    names.push_back(engine::SettingsStore::kFileName);
    names.push_back(game::kBoardFileName);
    names.push_back(game::kHistoryFileName);
    return names;
}

// The files of the game in progress are replaced only together: when one of
// them is broken the others keep what they held.
bool inProgressGroup(const std::string& name) {
    return name == game::kBoardFileName || name == game::kHistoryFileName || name == record::fileName(SAVE_STAGE_TIME);
}

std::optional<std::string> contentOf(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Hands the folder and everything in it to the user the runs use.
void handOver(const fs::path& dir) {
    if (!canRunUnprivileged()) return;
    ::chown(dir.c_str(), kUnprivilegedUser, kUnprivilegedGroup);
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        ::lchown(entry.path().c_str(), kUnprivilegedUser, kUnprivilegedGroup);
}

// Starts the runner on the data folder, in dir, as the unprivileged user when
// the test runs as root.
int startPlay(const fs::path& runner, const fs::path& dir, const fs::path& data) {
    std::vector<std::string> words{runner.string(),
                                   "--headless",
                                   "--now",
                                   kNow,
                                   "--data",
                                   data.string(),
                                   "--play",
                                   "10",
                                   "1",
                                   "--script",
                                   (dir / "script.txt").string()};
    std::ofstream(dir / "script.txt") << kPlayScript;
    handOver(dir);
    handOver(data);
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    // The child: only async-signal-safe calls from here on.
    const int out = ::open((dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open((dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::chdir(dir.c_str()) != 0) ::_exit(126);
    if (canRunUnprivileged() && !testsupport::becomeUnprivileged()) ::_exit(125);
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::setenv("HOME", dir.c_str(), 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

struct Case {
    std::string file;
    Fault fault;
    fs::path dir;
    fs::path data() const { return dir / "data"; }
};

class FaultInjectionRunTest : public ::testing::Test {
protected:
    // A folder as a played game leaves it, with every data file present.
    void makeSeed() {
        // The unprivileged user runs a copy it can reach: the checkout may lie
        // in a folder closed to it.
        runner_ = canRunUnprivileged() ? testsupport::copyForAnyone(SUDOKU_RUNNER, SUDOKU_CONTENT_DIR, path("runner"))
                                       : fs::path(SUDOKU_RUNNER);
        fs::create_directories(seed());
        fs::create_directories(path("seeding"));
        const int pid = startPlay(runner_, path("seeding"), seed());
        ASSERT_EQ(runner_harness::finishRunner(pid, 60), 0);
        const std::vector<std::pair<std::string, std::string>> others{
            {record::fileName(SAVE_STAGE), "1,10,"},
            {record::fileName(SAVE_STAGE_TIME), "37,"},
            {record::fileName(SAVE_UUID), "6F1C2A3B-0000-1000-8000-0123456789AB"},
            {record::fileName(SAVE_REWARD), "0"},
            {game::kBoardFileName, game::encodeBoardFile(game::SavedBoard{})},
            {game::kHistoryFileName, game::encodeHistoryFile(game::History{})},
        };
        for (const auto& [name, text] : others) {
            if (!fs::exists(seed() / name)) writeFile(seed() / name, text);
        }
        for (const auto& name : dataFiles()) ASSERT_TRUE(contentOf(seed() / name).has_value()) << name;
    }

    void breakFile(const Case& c, std::size_t index) const {
        const fs::path target = c.data() / c.file;
        const std::string before = contentOf(target).value_or("");
        auto replaceWith = [&](faults::SpecialFile kind) {
            fs::remove(target);
            ASSERT_TRUE(faults::makeSpecialFile(target.string(), kind)) << target;
        };
        switch (c.fault) {
        case Fault::Empty: writeFile(target, ""); break;
        case Fault::Truncated: writeFile(target, before.substr(0, before.size() / 2)); break;
        case Fault::RandomBytes: {
            std::mt19937 random(static_cast<unsigned>(index));
            std::string bytes(4096, '\0');
            for (char& b : bytes) b = static_cast<char>(random() & 0xff);
            writeFile(target, bytes);
            break;
        }
        case Fault::Huge: writeFile(target, std::string(12 * 1024 * 1024, ',')); break;
        case Fault::Directory: replaceWith(faults::SpecialFile::Directory); break;
        case Fault::Fifo: replaceWith(faults::SpecialFile::Fifo); break;
        case Fault::DanglingSymlink: replaceWith(faults::SpecialFile::DanglingSymlink); break;
        case Fault::ReadOnly: ::chmod(target.c_str(), 0444); break;
        }
    }

    void checkCase(const Case& c, int exitCode) const {
        const std::string what = c.file + " " + nameOf(c.fault);
        EXPECT_EQ(exitCode, 0) << what << "\n" << runner_harness::readFile(c.dir / "err.txt");
        EXPECT_NE(runner_harness::readFile(c.dir / "scene.txt").find("SudokuGame"), std::string::npos)
            << what << ": the puzzle scene is not running";
        for (const auto& name : dataFiles()) {
            if (name == c.file) continue;
            const auto now = contentOf(c.data() / name);
            const bool asIntact = now == contentOf(control() / name);
            const bool keptWithItsGroup =
                inProgressGroup(c.file) && inProgressGroup(name) && now == contentOf(seed() / name);
            EXPECT_TRUE(asIntact || keptWithItsGroup) << what << ": " << name << " changed";
        }
        const fs::path target = c.data() / c.file;
        // (Root that could not switch users writes any file.)
        if (c.fault == Fault::ReadOnly && (::geteuid() != 0 || canRunUnprivileged())) {
            EXPECT_EQ(contentOf(target), contentOf(seed() / c.file)) << what << ": written although read-only";
        }
        if (c.fault == Fault::Directory) {
            EXPECT_TRUE(fs::is_directory(target)) << what;
        }
    }

    fs::path path(const std::string& name) const { return scratch_.dir() / name; }
    fs::path seed() const { return path("seed"); }
    fs::path control() const { return path("control/data"); }

    testsupport::ReachableDir scratch_{"faults"};
    fs::path runner_;
};

TEST_F(FaultInjectionRunTest, EveryDataFileBrokenEveryWayLeavesTheOthersAsTheyWouldBe) {
    ASSERT_NO_FATAL_FAILURE(makeSeed());
    fs::create_directories(control().parent_path());
    fs::copy(seed(), control(), fs::copy_options::recursive);
    ASSERT_EQ(runner_harness::finishRunner(startPlay(runner_, control().parent_path(), control()), 60), 0)
        << runner_harness::readFile(control().parent_path() / "err.txt");

    std::vector<Case> cases;
    for (const auto& file : dataFiles()) {
        for (const Fault fault : kFaults) {
            cases.push_back({file, fault, path("case" + std::to_string(cases.size()))});
        }
    }
    // A few runs at a time: each is short, and a CI machine has two cores.
    constexpr std::size_t kAtOnce = 6;
    for (std::size_t first = 0; first < cases.size(); first += kAtOnce) {
        const std::size_t last = std::min(cases.size(), first + kAtOnce);
        std::vector<int> pids;
        for (std::size_t i = first; i < last; ++i) {
            fs::create_directories(cases[i].dir);
            fs::copy(seed(), cases[i].data(), fs::copy_options::recursive);
            ASSERT_NO_FATAL_FAILURE(breakFile(cases[i], i));
            pids.push_back(startPlay(runner_, cases[i].dir, cases[i].data()));
        }
        for (std::size_t i = first; i < last; ++i) {
            checkCase(cases[i], runner_harness::finishRunner(pids[i - first], 60));
            ::chmod((cases[i].data() / cases[i].file).c_str(), 0644);
            fs::remove_all(cases[i].dir);  // the huge files go at once
        }
    }
}

}  // namespace

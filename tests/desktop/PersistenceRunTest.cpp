// The save store seen from outside: the real `sudoku` binary started twice on
// one data directory, checking the record files it leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "RunnerHarness.h"

namespace fs = std::filesystem;
using namespace runner_harness;

namespace {

std::map<std::string, std::string> filesIn(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        files[entry.path().filename().string()] = readFile(entry.path());
    }
    return files;
}

class PersistenceRunTest : public testing::Test {
protected:
    fs::path data() const { return scratch_.path("data"); }

    // Runs the runner headless on the data directory; returns its exit code.
    int run(const std::string& script, const std::string& options = "") {
        return runHeadless(root_, script, "--data " + data().string() + " " + options).exitCode;
    }

    std::string err() const { return readFile(scratch_.path("err.txt")); }

    ScratchDir scratch_{"sudoku_persist"};
    const fs::path& root_ = scratch_.root();
};

}  // namespace

TEST_F(PersistenceRunTest, FirstStartWritesExactlyTheDefaultRecords) {
    ASSERT_EQ(run("frames 2\n"), 0) << err();

    const std::string clearRecord(2000, '0');
    const std::map<std::string, std::string> expected{
        {"save_0.plist", "0,0,0,0,"},   {"save_1.plist", "0,4,0,"},     {"save_2.plist", "0,0,"},
        {"save_4.plist", "0,0,0,"},     {"save_6.plist", "1,"},         {"save_7.plist", "0,"},
        {"save_8.plist", "0,"},         {"save_9.plist", "0,0,"},       {"save_10.plist", clearRecord},
        {"save_11.plist", clearRecord}, {"save_12.plist", clearRecord}, {"save_13.plist", clearRecord},
        {"save_15.plist", "0,0,0,0,"},
    };
    std::map<std::string, std::string> records = filesIn(data());
    // The engine's own settings file lives beside the records; it is not a record.
    records.erase("settings.txt");
    EXPECT_EQ(records, expected);
}

TEST_F(PersistenceRunTest, SecondStartReadsWhatTheFirstWrote) {
    // First start: defaults, then a purchased pack of 5 hints and a stored reward.
    ASSERT_EQ(run("frames 2\nnative doneInappPurchase 0\nnative doneInappReward \"3\"\nframes 2\n"), 0) << err();
    const auto afterFirst = filesIn(data());
    EXPECT_EQ(afterFirst.at("save_1.plist"), "0,9,0,");
    EXPECT_EQ(afterFirst.at("save_17.plist"), "3");

    // The versus record is read at the next start and reported by the splash.
    std::ofstream(data() / "save_9.plist") << "7,2,";
    const std::string hostLog = (root_ / "host.txt").string();
    ASSERT_EQ(run("frames 2\nnative doneInappPurchase 1\nframes 2\n", "--host-log " + hostLog), 0) << err();
    const auto afterSecond = filesIn(data());
    EXPECT_EQ(afterSecond.at("save_1.plist"), "0,79,0,") << "the second start kept the first one's hints";
    EXPECT_EQ(afterSecond.at("save_17.plist"), "3");
    EXPECT_EQ(afterSecond.at("save_9.plist"), "7,2,");
    EXPECT_NE(readFile(hostLog).find("doJniMessage (III)V 117 7 2\n"), std::string::npos);

    // Nothing else changed between the starts.
    for (const auto& [name, content] : afterFirst) {
        if (name == "save_1.plist" || name == "save_9.plist") continue;
        EXPECT_EQ(afterSecond.at(name), content) << name;
    }
}

TEST_F(PersistenceRunTest, CorruptRecordsReadAsDefaultsWithoutLosingTheOthers) {
    fs::create_directories(data());
    std::ofstream(data() / "save_1.plist") << "\x01garbage,,";  // not numbers: read as 0
    std::ofstream(data() / "save_10.plist") << "11";            // a short clear record
    std::ofstream(data() / "save_9.plist") << "5,6,";
    const std::string hostLog = (root_ / "host.txt").string();

    ASSERT_EQ(run("frames 2\n", "--host-log " + hostLog), 0) << err();
    EXPECT_NE(readFile(hostLog).find("doJniMessage (III)V 117 5 6\n"), std::string::npos);
    EXPECT_EQ(readFile(data() / "save_9.plist"), "5,6,");
    const std::string clear = readFile(data() / "save_10.plist");
    EXPECT_EQ(clear.substr(0, 2), "11") << "the cleared stages survive";
}

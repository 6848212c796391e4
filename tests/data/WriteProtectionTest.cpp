// Record files the app may not write keep their content: replacing a file by
// rename must respect the file's own write protection like writing it in place.
// Root ignores file modes, so under root each check runs in a child process
// that has switched to an unprivileged user, in a folder under /tmp that user
// can reach wherever the checkout and $TMPDIR lie.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "TempStore.h"
#include "data/FileGroup.h"
#include "data/RecordFile.h"
#include "data/HintEconomy.h"
#include "engine/Clock.h"
#include "support/Unprivileged.h"

namespace {

constexpr int kCannotDropPrivileges = 77;

class WriteProtectionTest : public TempDirTest {
protected:
    std::unique_ptr<testsupport::TempDir> makeTempDir() const override {
        return std::make_unique<testsupport::ReachableDir>("data_test");
    }

    void TearDown() override {
        engine::Clock::useRealTime();
        TempDirTest::TearDown();
    }

    // Runs the check in a child without root's privileges; the child reports
    // each failed expectation on stderr.
    void runUnprivileged(const std::function<bool()>& check) {
        ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::geteuid() == 0 && !testsupport::becomeUnprivileged()) ::_exit(kCannotDropPrivileges);
            ::_exit(check() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == kCannotDropPrivileges) GTEST_SKIP() << "cannot switch to an unprivileged user";
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    void protect(int kind, mode_t mode) const { ASSERT_EQ(::chmod(recordPath(kind).c_str(), mode), 0); }
};

bool expectEqual(const std::string& what, const std::string& actual, const std::string& expected) {
    if (actual == expected) return true;
    std::fprintf(stderr, "%s: \"%s\", expected \"%s\"\n", what.c_str(), actual.c_str(), expected.c_str());
    return false;
}

TEST_F(WriteProtectionTest, AReadOnlyRecordKeepsItsContentWhileTheValueChangesInMemory) {
    writeRecord(SAVE_INFO, "12,3,95,");
    protect(SAVE_INFO, 0444);
    runUnprivileged([this] {
        auto store = loadStore();
        store->SaveAddStarCount(1);
        bool ok = expectEqual("stars", std::to_string(store->Load_InfoData().star), "13");
        ok &= expectEqual("save_1", readRecord(SAVE_INFO).value_or("<none>"), "12,3,95,");
        return ok;
    });
    // The next start reads the old file.
    EXPECT_EQ(loadStore()->Load_InfoData().star, 12);
}

TEST_F(WriteProtectionTest, AnUnreadableAndUnwritableClearRecordIsNotReplacedAtLoad) {
    const std::string record = "1" + std::string(1999, '0');
    writeRecord(SAVE_SELECT_EASY, record);
    protect(SAVE_SELECT_EASY, 0000);
    runUnprivileged([this] {
        loadStore();
        return true;
    });
    EXPECT_EQ(readRecord(SAVE_SELECT_EASY), record);
}

TEST_F(WriteProtectionTest, AnIdentifierThatCannotBeStoredStaysTheSameForTheRun) {
    writeRecord(SAVE_UUID, "0");
    protect(SAVE_UUID, 0444);
    engine::Clock::useVirtualTime(1798027200);
    runUnprivileged([this] {
        hDataManager store(dir_);
        const std::string first = store.getUuid();
        engine::Clock::advance(1);  // a new identifier would get another node
        const std::string second = store.getUuid();
        bool ok = expectEqual("save_16", readRecord(SAVE_UUID).value_or("<none>"), "0");
        ok &= expectEqual("short form length", std::to_string(first.size()), "12");
        ok &= expectEqual("second identifier", second, first);
        return ok;
    });
}

TEST_F(WriteProtectionTest, ARewardThatCannotBeMarkedTakenIsNotHandedOut) {
    writeRecord(SAVE_REWARD, "3");
    protect(SAVE_REWARD, 0444);
    runUnprivileged([this] {
        auto store = loadStore();
        bool ok = true;
        for (int frame = 0; frame < 3; ++frame) {
            if (hint::takeReward(*store).has_value()) {
                std::fprintf(stderr, "reward handed out on frame %d\n", frame);
                ok = false;
            }
        }
        ok &= expectEqual("save_17", readRecord(SAVE_REWARD).value_or("<none>"), "3");
        return ok;
    });
}

TEST_F(WriteProtectionTest, AFileGroupInAReadOnlyFolderKeepsItsFiles) {
    const std::string folder = path("readonly/");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const record::FileGroup group(folder, "group.pending", {"board.txt", "clock.txt"});
    ASSERT_TRUE(group.replace({"5,", "12,"}));
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    runUnprivileged([&] {
        const bool replaced = group.replace({"6,", "15,"});
        bool ok = expectEqual("replaced", replaced ? "true" : "false", "false");
        ok &= expectEqual("board", record::readFile(group.path("board.txt")).value_or("<none>"), "5,");
        ok &= expectEqual("clock", record::readFile(group.path("clock.txt")).value_or("<none>"), "12,");
        return ok;
    });
}

}  // namespace

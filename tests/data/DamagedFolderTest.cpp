// A data folder where record files are not regular files: the store starts,
// treats them as missing and never writes through them; an over-long record
// is read only as far as any record reaches; the host's reward text is kept
// short.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "SpecialFiles.h"
#include "TempStore.h"
#include "data/FileGroup.h"
#include "data/RecordFile.h"
#include "data/RecordFormat.h"
#include "data/StageClear.h"

namespace {

using faults::SpecialFile;

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool isRegular(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

class DamagedRecordTest : public TempDirTest, public ::testing::WithParamInterface<SpecialFile> {};

TEST_P(DamagedRecordTest, StartsWithTheDefaultsAndNoSavedGame) {
    for (const int kind : {SAVE_INFO, SAVE_STAGE, SAVE_SELECT_EASY, SAVE_UUID, SAVE_REWARD})
        ASSERT_TRUE(faults::makeSpecialFile(recordPath(kind), GetParam())) << kind;
    writeRecord(SAVE_MULTI_SCORE, "7,2,");

    auto store = loadStore();  // neither throws nor waits
    EXPECT_EQ(store->Load_InfoData().hint, 4);
    EXPECT_EQ(store->Load_MultiScore().win, 7);
    EXPECT_FALSE(store->stageFileCheck());
    EXPECT_EQ(store->getSelectClearStage(SAVE_SELECT_EASY), 0);
    EXPECT_EQ(store->getReward(), 0);
    EXPECT_EQ(store->getUuid().size(), 12u);
    EXPECT_FALSE(record::fileExists(recordPath(SAVE_STAGE)));
}

TEST_P(DamagedRecordTest, IsNeverWrittenThrough) {
    ASSERT_TRUE(faults::makeSpecialFile(recordPath(SAVE_SOUND), GetParam()));
    auto store = loadStore();
    store->Save_Sound(false);  // a write through a FIFO would wait here for a reader
    // The record either stays what it was (a directory cannot be replaced) or
    // is a regular file of its own now; /dev/zero and the link's target are untouched.
    if (GetParam() == SpecialFile::Directory) {
        EXPECT_TRUE(std::filesystem::is_directory(recordPath(SAVE_SOUND)));
    } else {
        EXPECT_TRUE(isRegular(recordPath(SAVE_SOUND)));
        EXPECT_EQ(readRecord(SAVE_SOUND), "0,");
    }
    EXPECT_FALSE(std::filesystem::exists(recordPath(SAVE_SOUND) + ".nowhere"));
    EXPECT_FALSE(store->Load_Sound());
}

TEST_P(DamagedRecordTest, AThingLeftUnderTheTemporaryNameDoesNotStopAWrite) {
    ASSERT_TRUE(faults::makeSpecialFile(recordPath(SAVE_INFO) + ".tmp", GetParam()));
    auto store = loadStore();
    store->SaveAddHintCount(3);
    if (GetParam() == SpecialFile::Directory) {
        EXPECT_TRUE(store->hasPendingWrites());  // kept in memory; the next chance writes it
    } else {
        EXPECT_EQ(readRecord(SAVE_INFO), "0,7,0,");
    }
    EXPECT_EQ(store->Load_InfoData().hint, 7);
}

TEST_P(DamagedRecordTest, AThingLeftUnderAGroupsTemporaryNamesDoesNotStopTheGroup) {
    const record::FileGroup group(dir_, "group.pending", {"board.txt", "clock.txt"});
    ASSERT_TRUE(faults::makeSpecialFile(path("board.txt.tmp"), GetParam()));
    const bool replaced = group.replace({"1,2,", "37,"});
    if (GetParam() == SpecialFile::Directory) {
        EXPECT_FALSE(replaced);
        EXPECT_FALSE(std::filesystem::exists(path("clock.txt")));
    } else {
        EXPECT_TRUE(replaced);
        EXPECT_EQ(contentOf(path("board.txt")), "1,2,");
        EXPECT_EQ(contentOf(path("clock.txt")), "37,");
    }
    EXPECT_FALSE(std::filesystem::exists(path("board.txt.tmp.nowhere")));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedRecordTest, ::testing::ValuesIn(faults::allSpecialFiles()),
                         [](const auto& info) { return faults::nameOf(info.param); });

TEST_F(TempDirTest, AHugeRecordIsReadOnlyAsFarAsAnyRecordReaches) {
    writeRecord(SAVE_INFO, "12,3,95," + std::string(10 * 1024 * 1024, ','));
    const auto bytes = record::readFile(recordPath(SAVE_INFO));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), record::kMaxRecordBytes);
    EXPECT_EQ(record::splitPieces(*bytes, 3).size(), 3u);
    EXPECT_EQ(record::splitPieces("1,2,3,4,5,", 2), (std::vector<std::string_view>{"1", "2"}));

    auto store = loadStore();
    EXPECT_EQ(store->Load_InfoData().star, 12);
    EXPECT_EQ(store->Load_InfoData().admobTime, 95);
}

TEST_F(TempDirTest, TheRewardTextIsKeptShort) {
    hDataManager store(dir_);
    store.setReward(std::string(100000, '7'));
    EXPECT_EQ(readRecord(SAVE_REWARD)->size(), hDataManager::kMaxRewardTextBytes);
    EXPECT_EQ(store.getReward(), INT_MAX);
    store.setReward("3");
    EXPECT_EQ(store.getReward(), 3);
}

TEST_F(TempDirTest, AStageOfTheLowestNumberIsNoClear) {
    auto store = loadStore();
    const auto award = progress::awardDifficultyClear(*store, SAVE_SELECT_EASY, INT_MIN);
    EXPECT_EQ(award.clearCount, 0);
    EXPECT_EQ(store->getSelectClearStage(SAVE_SELECT_EASY), 0);
}

}  // namespace

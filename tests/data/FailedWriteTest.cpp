// A record that cannot be written (here: a directory stands where its file
// goes, as a full disk would refuse it) stays in memory as the truth, is
// reported once, and is written as soon as a later chance succeeds.
#include <gtest/gtest.h>

#include <filesystem>

#include "TempStore.h"
#include "data/HintEconomy.h"

namespace {

class FailedWriteTest : public TempDirTest {
protected:
    // The record's own file must be gone first, because a directory cannot be created over a
    // regular file.
    void block(int kind) const { std::filesystem::create_directory(recordPath(kind)); }
    void unblock(int kind) const { std::filesystem::remove(recordPath(kind)); }
};

TEST_F(FailedWriteTest, PaidHintsStayInMemoryAndReachTheFileWhenItCanBeWritten) {
    writeRecord(SAVE_INFO, "5,4,0,");
    auto store = loadStore();
    // The store has already loaded the 4 hints, so removing the file loses nothing it needs.
    std::filesystem::remove(recordPath(SAVE_INFO));
    block(SAVE_INFO);

    testing::internal::CaptureStderr();
    store->SaveAddHintCount(10);
    store->SaveAddHintCount(5);
    const std::string said = testing::internal::GetCapturedStderr();
    // 4 + 10 + 5 = 19: the second addition builds on the first although neither reached the file.
    EXPECT_EQ(store->Load_InfoData().hint, 19);
    EXPECT_TRUE(store->hasPendingWrites());
    // Once, naming the file.
    EXPECT_NE(said.find("save_1.plist"), std::string::npos) << said;
    // The first and last place of the name are the same, so two failed writes gave one report.
    EXPECT_EQ(said.find("save_1.plist"), said.rfind("save_1.plist")) << said;

    unblock(SAVE_INFO);
    // Saving the sound also retries the waiting SAVE_INFO text, though that record did not change.
    store->Save_Sound(false);  // the next change of any record
    EXPECT_FALSE(store->hasPendingWrites());
    EXPECT_EQ(readRecord(SAVE_INFO), "5,19,0,");
    EXPECT_EQ(readRecord(SAVE_SOUND), "0,");
}

TEST_F(FailedWriteTest, ARecordReadFromItsFileEachTimeGivesTheTextNotYetWritten) {
    auto store = loadStore();
    std::filesystem::remove(recordPath(SAVE_SELECT_EASY));
    block(SAVE_SELECT_EASY);
    testing::internal::CaptureStderr();
    store->Save_Select_Stage(SAVE_SELECT_EASY, 4);
    testing::internal::GetCapturedStderr();
    // A directory stands at the path, so this count and the mark at index 4 can only come from the
    // waiting text.
    EXPECT_EQ(store->getSelectClearStage(SAVE_SELECT_EASY), 1);
    EXPECT_EQ(store->Load_Select_Stage(SAVE_SELECT_EASY)[4], '1');

    // Stage 12 really reaches the file; only the save of 13 after the block is left waiting, so
    // reading 13 below shows that the waiting text is used.
    store->saveCurrentStage(12, SAVE_SELECT_EASY);
    std::filesystem::remove(recordPath(SAVE_STAGE));
    block(SAVE_STAGE);
    testing::internal::CaptureStderr();
    store->saveCurrentStage(13, SAVE_SELECT_EASY);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store->stageFileCheck());
    EXPECT_EQ(hDataManager::savedStageOf(store->loadSaveStage()), 13);
    store->stageInfoRemove();  // a removed game does not come back with the waiting write
    unblock(SAVE_STAGE);
    // The path is free again, so a write still waiting would succeed here and bring the removed
    // game back.
    store->retryPendingWrites();
    EXPECT_FALSE(store->stageFileCheck());
    EXPECT_FALSE(std::filesystem::exists(recordPath(SAVE_STAGE)));
}

TEST_F(FailedWriteTest, TheLastChanceIsWhenTheStoreGoesAway) {
    auto store = loadStore();
    std::filesystem::remove(recordPath(SAVE_MULTI_SCORE));
    block(SAVE_MULTI_SCORE);
    testing::internal::CaptureStderr();
    store->Save_MultiScore(true);
    testing::internal::GetCapturedStderr();
    // The path is still blocked, so the retry reports false and the text keeps waiting. After the
    // unblocking, reset destroys the store, and its destructor makes the final write.
    EXPECT_FALSE(store->retryPendingWrites());
    unblock(SAVE_MULTI_SCORE);
    store.reset();
    EXPECT_EQ(readRecord(SAVE_MULTI_SCORE), "1,0,");
}

TEST_F(FailedWriteTest, AFreshFolderThatCannotBeWrittenStillStartsFromTheDefaults) {
    // Every path is blocked before the store first loads, so the default values cannot be written
    // either and have to serve from memory: 0 + 30 stars, 4 hints, sound on.
    for (int kind = 0; kind < kSaveKindCount; ++kind) block(kind);
    testing::internal::CaptureStderr();
    auto store = loadStore();
    store->SaveAddStarCount(30);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store->Load_InfoData().star, 30);
    EXPECT_EQ(store->Load_InfoData().hint, 4);
    EXPECT_TRUE(store->Load_Sound());
    EXPECT_EQ(said.find("save_1.plist"), said.rfind("save_1.plist")) << said;
}

TEST_F(FailedWriteTest, ARewardIsHandedOutOnlyOnceItsRecordIsMarkedTaken) {
    writeRecord(SAVE_REWARD, "3");
    auto store = loadStore();
    std::filesystem::remove(recordPath(SAVE_REWARD));
    block(SAVE_REWARD);
    testing::internal::CaptureStderr();
    store->setReward("5");  // the host's reward, kept in memory
    testing::internal::GetCapturedStderr();
    // Taking a reward means writing "-1" to its record. While that write fails nothing is handed
    // out, since a reward given without the mark could be read and given again after a restart.
    EXPECT_FALSE(hint::takeReward(*store).has_value());
    EXPECT_EQ(store->getReward(), 5);  // still waiting, not lost
    unblock(SAVE_REWARD);
    // Once the mark can be written, the same call returns the 5 that was kept in memory.
    EXPECT_EQ(hint::takeReward(*store), 5);
    EXPECT_EQ(readRecord(SAVE_REWARD), "-1");
    EXPECT_FALSE(store->hasPendingWrites());
}

}  // namespace

/*
 * Runs the save store on real files in a temporary directory and checks both the values it holds
 * in memory and the exact bytes it leaves on disk. A typical test writes records, loads a store,
 * changes it through its methods, and then reads the files back or loads a second store as a
 * restart would. A store constructed directly from the directory has not loaded its records and
 * creates no files by itself. The later tests drive the stage-clear functions, which award stars,
 * mark stages and save unlock flags through the same store.
 */
#include <gtest/gtest.h>

#include <set>

#include "TempStore.h"
#include "data/ScreenState.h"
#include "bridge/SudokuNetwork.h"
#include "data/PlayClock.h"
#include "data/StageClear.h"
#include "engine/HostCalls.h"

namespace {

// A clear record without any cleared stage: one character for each of a difficulty's 2000 stages.
const std::string kZeros2000(2000, '0');

using StoreTest = TempDirTest;

// The set is compared as a whole, so an extra file fails as well as a missing one. Having a
// default is not enough to get a file at first start: the reward record, number 17, has one but is
// absent here.
TEST_F(StoreTest, FirstStartCreatesExactlyTheLoadedRecordsWithDefaults) {
    auto store = loadStore();
    const std::set<std::string> expected{"save_0.plist",  "save_1.plist",  "save_2.plist",  "save_4.plist",
                                         "save_6.plist",  "save_7.plist",  "save_8.plist",  "save_9.plist",
                                         "save_10.plist", "save_11.plist", "save_12.plist", "save_13.plist",
                                         "save_15.plist"};
    EXPECT_EQ(fileNames(), expected);

    EXPECT_EQ(readRecord(SAVE_INIT), "0,0,0,0,");
    EXPECT_EQ(readRecord(SAVE_INFO), "0,4,0,");
    EXPECT_EQ(readRecord(SAVE_HINT_TIME), "0,0,");
    EXPECT_EQ(readRecord(SAVE_RANK_TIME), "0,0,0,");
    EXPECT_EQ(readRecord(SAVE_SOUND), "1,");
    EXPECT_EQ(readRecord(SAVE_HINT_ZERO), "0,");
    EXPECT_EQ(readRecord(SAVE_CHALLENGE_CLEAR), "0,");
    EXPECT_EQ(readRecord(SAVE_MULTI_SCORE), "0,0,");
    for (int kind = SAVE_SELECT_EASY; kind <= SAVE_SELECT_MASTER; ++kind) EXPECT_EQ(readRecord(kind), kZeros2000);
    EXPECT_EQ(readRecord(SAVE_STAGE_INDEX), "0,0,0,0,");

    EXPECT_EQ(store->Load_InfoData().star, 0);
    EXPECT_EQ(store->Load_InfoData().hint, 4);
    EXPECT_TRUE(store->Load_Sound());
    // A first start writes no stage record, so there is no game to resume.
    EXPECT_FALSE(store->stageFileCheck());
    EXPECT_EQ(store->m_iMenuLink, 119);
}

TEST_F(StoreTest, SharedInstanceLoadsFromTheWritableDirectoryAndResets) {
    engine::FileUtils::getInstance().setWritablePath(dir_);
    // Drops any instance an earlier test may have left, so that the next call builds one from the
    // path just set.
    hDataManager::ResetForTests();
    hDataManager* store = hDataManager::SharedInstance();
    EXPECT_EQ(hDataManager::SharedInstance(), store);
    EXPECT_EQ(readRecord(SAVE_INFO), "0,4,0,");
    EXPECT_FALSE(screenstate::popupOpen);
    EXPECT_FALSE(screenstate::noticeOpen);
    EXPECT_EQ(store->getFilePath(SAVE_REWARD), dir_ + "save_17.plist");

    store->SaveAddStarCount(12);
    // Dropping the instance plays a restart: the next one can get the 12 stars only from the file.
    hDataManager::ResetForTests();
    EXPECT_EQ(hDataManager::SharedInstance()->Load_InfoData().star, 12);
    hDataManager::ResetForTests();
}

// An empty file gets the whole default, so there are 4 hints. A short record such as "7," keeps
// its text instead and reads 0 hints.
TEST_F(StoreTest, EmptyFileIsTreatedLikeAMissingOne) {
    writeRecord(SAVE_INFO, "");
    auto store = loadStore();
    EXPECT_EQ(readRecord(SAVE_INFO), "0,4,0,");
    EXPECT_EQ(store->Load_InfoData().hint, 4);
}

TEST_F(StoreTest, ShortAndGarbageRecordsReadAsZeroWhereValuesAreMissing) {
    writeRecord(SAVE_INFO, "7,");
    writeRecord(SAVE_MULTI_SCORE, "x,y,");
    // The closing comma is missing, but 120 still counts as the first time.
    writeRecord(SAVE_RANK_TIME, "120");
    writeRecord(SAVE_STAGE_INDEX, "4,99999999999,");
    writeRecord(SAVE_SOUND, "off,");
    writeRecord(SAVE_INIT, "1,0,");
    auto store = loadStore();
    EXPECT_EQ(store->Load_InfoData().star, 7);
    EXPECT_EQ(store->Load_InfoData().hint, 0);
    EXPECT_EQ(store->Load_InfoData().admobTime, 0);
    EXPECT_EQ(store->Load_MultiScore().win, 0);
    EXPECT_EQ(store->Load_MultiScore().lose, 0);
    EXPECT_EQ(store->Load_RankTime(), (std::array<std::int32_t, 3>{120, 0, 0}));
    // A stage-select row saturates at the 32-bit limit and is then held on the path.
    EXPECT_EQ(store->Load_StageIndex(), (std::array<std::int32_t, 4>{4, 494, 0, 0}));
    EXPECT_FALSE(store->Load_Sound());
    // Only the first of the four flags is set; the two that the text lacks read as off.
    EXPECT_EQ(store->Load_InitData(), hDataManager::kInitPersonalInfoBit);
    // Present files are read, not replaced.
    EXPECT_EQ(readRecord(SAVE_INFO), "7,");
}

struct ZeroByteCase {
    int kind;
    // A std::string, because the bytes contain zeros, at which a C string would end.
    std::string bytes;
};

// TempDirTest is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ZeroByteRecord : public TempDirTest, public ::testing::WithParamInterface<ZeroByteCase> {};

// A file that is not empty keeps its bytes even when its text, which ends at the
// first zero byte, is empty; only a missing or zero-length file gets the default.
TEST_P(ZeroByteRecord, TextEndsAtTheFirstZeroByteAndTheFileIsKept) {
    writeRecord(GetParam().kind, GetParam().bytes);
    hDataManager store(dir_);
    // For "7,", a zero byte and "9,9," the first zero is at position 2, so the expected text is
    // "7,".
    EXPECT_EQ(store.LoadString(GetParam().kind), GetParam().bytes.substr(0, GetParam().bytes.find('\0')));
    EXPECT_EQ(readRecord(GetParam().kind), GetParam().bytes);
}

// The explicit lengths keep the zero bytes, at which the constructor would otherwise stop. The
// literal is split before the 1 because "\01" would be read as a single octal character.
INSTANTIATE_TEST_SUITE_P(Records, ZeroByteRecord,
                         ::testing::Values(ZeroByteCase{SAVE_INFO, std::string("\0\0\0", 3)},
                                           ZeroByteCase{SAVE_SOUND, std::string("\0"
                                                                                "1,",
                                                                                3)},
                                           ZeroByteCase{SAVE_INFO, std::string("7,\0"
                                                                               "9,9,",
                                                                               7)},
                                           ZeroByteCase{SAVE_REWARD, std::string("5\0", 2)}));

// The numbers after the zero byte are not reached, so both records read as empty text: 0 hints and
// sound off, not the defaults of 4 hints and sound on.
TEST_F(StoreTest, ARecordStartingWithAZeroByteLoadsAsZeros) {
    writeRecord(SAVE_INFO, std::string("\0"
                                       "5,6,7,",
                                       7));
    writeRecord(SAVE_SOUND, std::string("\0"
                                        "1,",
                                        3));
    auto store = loadStore();
    EXPECT_EQ(store->Load_InfoData().star, 0);
    EXPECT_EQ(store->Load_InfoData().hint, 0);
    EXPECT_FALSE(store->Load_Sound());
}

// The record lists the flags as personal info, review, Hard and Master. Load_InitData packs them
// in the same order, one byte each, starting at the lowest byte.
TEST_F(StoreTest, InitFlagsRoundTripAndPackOnePerByte) {
    auto store = loadStore();
    store->Save_PersonalInfo(true);
    EXPECT_EQ(readRecord(SAVE_INIT), "1,0,0,0,");
    store->Save_UnlockMaster(true);
    EXPECT_EQ(readRecord(SAVE_INIT), "1,0,0,1,");
    store->Save_WriteReview(true);
    store->Save_UnlockHard(true);
    EXPECT_EQ(readRecord(SAVE_INIT), "1,1,1,1,");
    EXPECT_EQ(store->Load_InitData(), 0x01010101);

    store->Save_WriteReview(false);
    auto reloaded = loadStore();
    // Clearing the review flag empties the second byte alone: 0x01010101 becomes 0x01010001.
    EXPECT_EQ(reloaded->Load_InitData(), 0x01010001);
    EXPECT_TRUE(reloaded->m_bUnlockHard);
    EXPECT_FALSE(reloaded->m_bWriteReview);
}

TEST_F(StoreTest, NumericRecordsRoundTripAcrossARestart) {
    {
        // This store lives in an inner block and is gone before the reload, so the values checked
        // at the end can come only from the files.
        auto store = loadStore();
        store->SaveAddStarCount(12);
        // Stars and hints are added to the stored count: the default of 4 hints less 1 leaves 3.
        store->SaveAddHintCount(-1);
        store->SaveAdmobTime(95);
        store->SaveHintDayTime(20261223);
        store->timeComparisonSave(300);
        // The faster second time goes in front, which gives 250,300,0.
        store->timeComparisonSave(250);
        store->Save_addChallengeClear();
        store->Save_HintZero(true);
        store->Save_Sound(false);
        // These rows are even and no higher than 494, the values that reading leaves unchanged, so
        // they come back as written.
        store->Save_EasyIndex(2);
        store->Save_NormalIndex(4);
        store->Save_HardIndex(6);
        store->Save_MaterIndex(494);
    }
    EXPECT_EQ(readRecord(SAVE_INFO), "12,3,95,");
    EXPECT_EQ(readRecord(SAVE_HINT_TIME), "20261223,0,");
    EXPECT_EQ(readRecord(SAVE_RANK_TIME), "250,300,0,");
    EXPECT_EQ(readRecord(SAVE_CHALLENGE_CLEAR), "1,");
    EXPECT_EQ(readRecord(SAVE_HINT_ZERO), "1,");
    EXPECT_EQ(readRecord(SAVE_SOUND), "0,");
    EXPECT_EQ(readRecord(SAVE_STAGE_INDEX), "2,4,6,494,");

    auto store = loadStore();
    const auto info = store->Load_InfoData();
    EXPECT_EQ(info.star, 12);
    EXPECT_EQ(info.hint, 3);
    EXPECT_EQ(info.admobTime, 95);
    EXPECT_EQ(store->Load_HintTime().dayTime, 20261223);
    EXPECT_EQ(store->Load_RankTime(), (std::array<std::int32_t, 3>{250, 300, 0}));
    EXPECT_EQ(store->Load_ChallengeClear(), 1);
    EXPECT_TRUE(store->Load_HintZero());
    EXPECT_FALSE(store->Load_Sound());
    EXPECT_EQ(store->Load_StageIndex(), (std::array<std::int32_t, 4>{2, 4, 6, 494}));
}

// The ranking stays the same, so the added closing comma is what proves that the file was
// rewritten.
TEST_F(StoreTest, ChallengeTimeSlowerThanAllThreeIsStillWritten) {
    writeRecord(SAVE_RANK_TIME, "100,200,300");  // foreign text without the closing comma
    auto store = loadStore();
    store->timeComparisonSave(400);
    EXPECT_EQ(readRecord(SAVE_RANK_TIME), "100,200,300,");
}

// DataSave joins the pieces as they are and adds no commas, so callers must supply them; an empty
// list leaves an empty file. Save_IntegerData puts a comma after each number and takes the kind as
// its last argument.
TEST_F(StoreTest, GenericWritersConcatenateAndFormat) {
    hDataManager store(dir_);
    store.DataSave({"ab", "", "cd,"}, SAVE_REWARD);
    EXPECT_EQ(readRecord(SAVE_REWARD), "abcd,");
    store.DataSave({}, SAVE_REWARD);
    EXPECT_EQ(readRecord(SAVE_REWARD), "");
    store.Save_IntegerData(1, -2, 3, SAVE_INFO);
    EXPECT_EQ(readRecord(SAVE_INFO), "1,-2,3,");
    store.Save_IntegerData(5, 6, SAVE_MULTI_SCORE);
    EXPECT_EQ(readRecord(SAVE_MULTI_SCORE), "5,6,");
}

// Unknown numbers such as 18 and -3 behave like the known kinds without a default. The empty
// directory also shows that constructing a store writes nothing.
TEST_F(StoreTest, KindsWithoutDefaultReadEmptyAndCreateNoFile) {
    hDataManager store(dir_);
    for (int kind : {int{SAVE_STAGE}, int{SAVE_STAGE_TIME}, int{SAVE_RESERVED}, 18, -3})
        EXPECT_EQ(store.LoadString(kind), "") << kind;
    EXPECT_TRUE(fileNames().empty());
}

TEST_F(StoreTest, GameInProgressRecords) {
    auto store = loadStore();
    EXPECT_FALSE(store->stageFileCheck());
    // The stage comes first and the level second, in the call as in the record.
    store->saveCurrentStage(7, 12);
    EXPECT_TRUE(store->stageFileCheck());
    EXPECT_EQ(readRecord(SAVE_STAGE), "7,12,");
    store->Save_StageTime(83);
    EXPECT_EQ(readRecord(SAVE_STAGE_TIME), "83,");

    auto reloaded = loadStore();
    const std::int64_t packed = reloaded->loadSaveStage();
    // The stage fills the low 32 bits and the level the high 32: 7 and 12 give 12 * 4294967296 + 7
    // = 51539607559. The 12 must be 64 bits wide before the shift, since shifting a 32-bit value
    // by 32 is undefined.
    EXPECT_EQ(packed, (std::int64_t{12} << 32) | 7);
    EXPECT_EQ(hDataManager::savedStageOf(packed), 7);
    EXPECT_EQ(hDataManager::savedLevelOf(packed), 12);
    // Reading the record also fills these members, not just the return value.
    EXPECT_EQ(reloaded->m_iSaveStage, 7);
    EXPECT_EQ(reloaded->m_iSaveLevel, 12);
    EXPECT_EQ(reloaded->Load_StageTime(), 83);
    EXPECT_EQ(reloaded->m_iStageTime, 83);

    // Only the stage record is deleted. That is enough to end the saved game, because the time
    // record left behind does not count as one.
    reloaded->stageInfoRemove();
    EXPECT_FALSE(reloaded->stageFileCheck());
    EXPECT_TRUE(readRecord(SAVE_STAGE_TIME).has_value());  // the time record stays
    reloaded->stageInfoRemove();                           // nothing left to remove
    EXPECT_FALSE(reloaded->stageFileCheck());
}

// Only a record naming stage 1-2000 of Easy to Master is a game to resume.
TEST_F(StoreTest, AStageRecordOutsideTheDifficultiesAndStagesIsNoSavedGame) {
    // The first number is the stage and the second the level, which must be 10 to 13, so Challenge
    // (14) cannot be resumed. "7," lacks the level, which reads as 0 and fails the check, while
    // "7,12" passes without its closing comma.
    const struct {
        const char* text;
        bool inProgress;
    } cases[] = {
        {"1,10,", true},     {"2000,13,", true}, {"7,12", true},  {"0,10,", false},
        {"2001,10,", false}, {"-5,11,", false},  {"7,9,", false}, {"7,14,", false},
        {"7,120,", false},   {"7,", false},      {"", false},     {"x,y,", false},
    };
    for (const auto& c : cases) {
        writeRecord(SAVE_STAGE, c.text);
        // Each case gets a new store, so nothing remembered from the case before can affect the
        // answer.
        EXPECT_EQ(hDataManager(dir_).stageFileCheck(), c.inProgress) << '"' << c.text << '"';
        EXPECT_EQ(readRecord(SAVE_STAGE), c.text);  // a damaged record is left as it is
    }
}

// The odd 3 goes down to 2, -4 rises to 0, 1001 is held at 494 and 100 stays. The correction
// exists in memory alone.
TEST_F(StoreTest, StageSelectRowsAreHeldToEvenRowsOnThePathWhenRead) {
    writeRecord(SAVE_STAGE_INDEX, "3,-4,1001,100,");
    auto store = loadStore();
    EXPECT_EQ(store->Load_StageIndex(), (std::array<std::int32_t, 4>{2, 0, 494, 100}));
    EXPECT_EQ(readRecord(SAVE_STAGE_INDEX), "3,-4,1001,100,");  // reading writes nothing
}

// A packed 0 means stage 0 at level 0, which no valid saved game can have, so it is free to mean
// that nothing is saved.
TEST_F(StoreTest, ReadingTheInProgressRecordsWithoutFilesGivesZero) {
    hDataManager store(dir_);
    EXPECT_EQ(store.loadSaveStage(), 0);
    EXPECT_EQ(store.Load_StageTime(), 0);
    EXPECT_FALSE(store.stageFileCheck());  // reading did not create the file
}

// The Easy record has 1500 characters and gets 500 zeros. The Normal one has 2100 and stays whole,
// but its 100 ones lie beyond stage 2000 and are not counted, hence 0.
TEST_F(StoreTest, ClearRecordsArePaddedAtLoadAndLongOnesKept) {
    writeRecord(SAVE_SELECT_EASY, "1" + std::string(1499, '0'));
    const std::string longRecord = std::string(2000, '0') + std::string(100, '1');
    writeRecord(SAVE_SELECT_NORMAL, longRecord);
    auto store = loadStore();
    EXPECT_EQ(readRecord(SAVE_SELECT_EASY), "1" + std::string(1999, '0'));
    EXPECT_EQ(readRecord(SAVE_SELECT_NORMAL), longRecord);
    EXPECT_EQ(store->getSelectClearStage(SAVE_SELECT_EASY), 1);
    EXPECT_EQ(store->getSelectClearStage(SAVE_SELECT_NORMAL), 0);
}

TEST_F(StoreTest, StartUpLeavesFullLengthClearRecordsUnwritten) {
    writeRecord(SAVE_SELECT_EASY, "1" + std::string(1999, '0'));
    writeRecord(SAVE_SELECT_HARD, "11");
    // A rewrite with equal content could not be seen in the bytes, so the file time is the
    // evidence. It is set back an hour so that a write during the test is clearly later, even
    // where file times are coarse.
    const auto backdated = std::filesystem::last_write_time(recordPath(SAVE_SELECT_EASY)) - std::chrono::hours(1);
    std::filesystem::last_write_time(recordPath(SAVE_SELECT_EASY), backdated);
    std::filesystem::last_write_time(recordPath(SAVE_SELECT_HARD), backdated);
    auto store = loadStore();
    EXPECT_EQ(std::filesystem::last_write_time(recordPath(SAVE_SELECT_EASY)), backdated);
    EXPECT_EQ(readRecord(SAVE_SELECT_EASY), "1" + std::string(1999, '0'));
    // A short record is padded and written.
    EXPECT_GT(std::filesystem::last_write_time(recordPath(SAVE_SELECT_HARD)), backdated);
    EXPECT_EQ(readRecord(SAVE_SELECT_HARD), "11" + std::string(1998, '0'));
}

TEST_F(StoreTest, MarkingAClearIsReadFromTheFileEachTime) {
    auto store = loadStore();
    // The index counts from 0, so 0 and 1999 are the first and last of the 2000 stages.
    store->Save_Select_Stage(SAVE_SELECT_HARD, 0);
    store->Save_Select_Stage(SAVE_SELECT_HARD, 1999);
    const auto record = store->Load_Select_Stage(SAVE_SELECT_HARD);
    EXPECT_EQ(record.front(), '1');
    EXPECT_EQ(record.back(), '1');
    EXPECT_EQ(store->getSelectClearStage(SAVE_SELECT_HARD), 2);

    // An outside change is seen by the next read.
    writeRecord(SAVE_SELECT_HARD, "111");
    EXPECT_EQ(store->getSelectClearStage(SAVE_SELECT_HARD), 3);
    // Marking a record cut short pads it again.
    store->Save_Select_Stage(SAVE_SELECT_HARD, 9);
    // Index 9 is the tenth character: nine come before it and 1990 after it, 2000 in all.
    EXPECT_EQ(readRecord(SAVE_SELECT_HARD), "111000000" + std::string("1") + std::string(1990, '0'));
}

// Unlike loading a full-length record, marking a stage writes the file even when nothing in it
// changes. The later file time shows it.
TEST_F(StoreTest, MarkingAnAlreadyClearedStageRewritesTheSameContent) {
    auto store = loadStore();
    store->Save_Select_Stage(SAVE_SELECT_EASY, 4);
    const auto before = readRecord(SAVE_SELECT_EASY);
    const auto backdated = std::filesystem::last_write_time(recordPath(SAVE_SELECT_EASY)) - std::chrono::hours(1);
    std::filesystem::last_write_time(recordPath(SAVE_SELECT_EASY), backdated);
    store->Save_Select_Stage(SAVE_SELECT_EASY, 4);
    EXPECT_EQ(readRecord(SAVE_SELECT_EASY), before);
    EXPECT_GT(std::filesystem::last_write_time(recordPath(SAVE_SELECT_EASY)), backdated);
}

// Modes other than the four difficulties are ignored without an error. Comparing the file names
// makes sure that no record appears for 14 or 120.
TEST_F(StoreTest, ModesWithoutClearRecordsMarkNothing) {
    auto store = loadStore();
    const auto before = fileNames();
    store->Save_Select_Stage(14, 3);
    store->Save_Select_Stage(120, 3);
    store->selectStageCheck(14);
    EXPECT_EQ(store->getSelectClearStage(14), 0);
    EXPECT_EQ(fileNames(), before);
}

// After a failed write, memory and file differ: the running game goes on with 3 stars while the
// old record stays whole on disk.
TEST_F(StoreTest, AFileThatCannotBeWrittenKeepsTheValueInMemoryAndTheOldFile) {
    auto store = loadStore();
    // A directory where the temporary file would go makes every write of record 1 fail.
    std::filesystem::create_directory(recordPath(SAVE_INFO) + ".tmp");
    store->SaveAddStarCount(3);
    EXPECT_EQ(store->Load_InfoData().star, 3);
    EXPECT_EQ(readRecord(SAVE_INFO), "0,4,0,");
}

// The default of 4 hints holds for this run although no file could be made, so a failed first
// write does not leave the player at 0.
TEST_F(StoreTest, AMissingDefaultThatCannotBeStoredIsUsedFromMemory) {
    std::filesystem::create_directory(recordPath(SAVE_INFO) + ".tmp");
    auto store = loadStore();
    EXPECT_EQ(store->Load_InfoData().hint, 4);
    EXPECT_FALSE(readRecord(SAVE_INFO).has_value());
}

TEST_F(StoreTest, VersusScoreIsCountedAndReportedToTheHost) {
    std::vector<std::string> calls;
    // The observer is set before the store loads, so the count of three calls below also shows
    // that loading reports nothing to the host.
    engine::setHostCallObserver([&](const engine::HostCall& call) { calls.push_back(engine::formatHostCall(call)); });
    auto store = loadStore();
    store->Save_MultiScore(true);
    store->Save_MultiScore(false);
    store->Save_MultiScore(false);
    // The observer refers to the local list of calls, so it must be removed before that list goes
    // out of scope.
    engine::setHostCallObserver(nullptr);

    EXPECT_EQ(readRecord(SAVE_MULTI_SCORE), "1,2,");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_NE(calls[2].find("doJniMessage"), std::string::npos) << calls[2];
    // The message carries the running totals, 1 win and 2 losses, and not just the latest result.
    EXPECT_NE(calls[2].find("117 1 2"), std::string::npos) << calls[2];
    EXPECT_EQ(loadStore()->Load_MultiScore().lose, 2);
}

// Stages are counted from 1 here: stage 1 marks the first character of the record and stage 2000
// the last.
TEST_F(StoreTest, StageClearAwardsStarsOnlyForTheFirstClear) {
    auto store = loadStore();
    auto award = progress::awardDifficultyClear(*store, 10, 1);
    EXPECT_EQ(award.stars, 1);
    EXPECT_EQ(award.clearCount, 1);
    EXPECT_EQ(store->Load_InfoData().star, 1);
    EXPECT_EQ(readRecord(SAVE_SELECT_EASY)->front(), '1');
    EXPECT_EQ(progress::announceUnlocks(*store, 10), progress::UnlockBanner::None);

    // Clearing the same stage again gives a clearCount of 0, not the total of 1, so 0 means that
    // nothing new was cleared.
    award = progress::awardDifficultyClear(*store, 10, 1);
    EXPECT_EQ(award.stars, 0);
    EXPECT_EQ(award.clearCount, 0);
    EXPECT_EQ(store->Load_InfoData().star, 1);

    award = progress::awardDifficultyClear(*store, 13, 2000);
    EXPECT_EQ(award.stars, 20);
    EXPECT_EQ(readRecord(SAVE_SELECT_MASTER)->back(), '1');
}

// A Normal clear is worth 5 stars, so 5 + 5 just reaches the 10 that Hard needs.
TEST_F(StoreTest, NormalClearFromFiveStarsAnnouncesHard) {
    writeRecord(SAVE_INFO, "5,4,0,");
    auto store = loadStore();
    progress::awardDifficultyClear(*store, 11, 3);
    EXPECT_EQ(store->m_iStar, 10);
    // The award must come first, because the unlock check works from the star total kept in the
    // store. It also saves the flag, which is the third value of the record.
    EXPECT_EQ(progress::announceUnlocks(*store, 11), progress::UnlockBanner::Hard);
    EXPECT_EQ(readRecord(SAVE_INIT), "0,0,1,0,");
    EXPECT_TRUE(progress::reviewRequestDue(store->m_iStar, 11, store->m_bWriteReview));
}

// 9 + 30 = 39 stars passes both limits in one step. Both flags are saved, but only Master is
// announced.
TEST_F(StoreTest, ChallengeClearFromNineStarsSetsHardAndAnnouncesMaster) {
    writeRecord(SAVE_INFO, "9,4,0,");
    auto store = loadStore();
    const auto award = progress::awardChallengeClear(*store);
    EXPECT_EQ(award.stars, 30);
    EXPECT_EQ(award.clearCount, 1);
    EXPECT_EQ(store->m_iStar, 39);
    EXPECT_EQ(progress::announceUnlocks(*store, 14), progress::UnlockBanner::Master);
    EXPECT_EQ(readRecord(SAVE_INIT), "0,0,1,1,");
    EXPECT_EQ(readRecord(SAVE_CHALLENGE_CLEAR), "1,");
}

// Each difficulty has its own place in the record, in order from Easy to Master. Stage 20 is
// stored as row 2 in the first place and stage 1991 as row 494 in the fourth.
TEST_F(StoreTest, StageRowIsRememberedPerDifficulty) {
    auto store = loadStore();
    progress::rememberStageRow(*store, 10, 20);
    progress::rememberStageRow(*store, 13, 1991);
    progress::rememberStageRow(*store, 14, 100);  // Challenge stores nothing
    EXPECT_EQ(readRecord(SAVE_STAGE_INDEX), "2,0,0,494,");
}

// Opening a popup stops the play clock and closing it starts the clock again, so time spent in a
// popup is not counted. The popup state is shared, and the test ends with it closed.
TEST_F(StoreTest, PopupCheckFollowsTheOpenPopup) {
    hDataManager store(dir_);
    PlayClock clock;
    screenstate::setPopupOpen(true, clock);
    EXPECT_TRUE(screenstate::popupOpen);
    EXPECT_FALSE(clock.running());
    screenstate::setPopupOpen(false, clock);
    EXPECT_FALSE(screenstate::popupOpen);
    EXPECT_TRUE(clock.running());
}

}  // namespace

#pragma once
// The save store: the player's progress and settings in memory, each group of
// values mirrored into a small text file "save_<kind>.plist" of its own in the
// writable directory. Settings and counters are read once, when the store is
// created; clear records, the in-progress records, the device identifier and
// the reward hand-off are read from their files whenever they are needed.
// Every change is written at once by replacing the whole file of its group.
// A record that cannot be written (a full disk, a directory in its place) stays
// in memory as the truth, is reported once on stderr and is written again at
// the next chance: the next write of any record (a change, going to the
// background) and when the store goes away.
//
// Main thread only; nothing is locked.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/SaveKind.h"
#include "engine/Ref.h"

class hDataManager : public engine::Ref {
public:
    struct InfoData {  // record 1
        std::int32_t star;
        std::int32_t hint;
        std::int32_t admobTime;
    };
    struct HintTime {  // record 2
        std::int64_t dayTime;
        std::int64_t zeroTime;
    };
    struct MultiScore {  // record 9
        std::int32_t win;
        std::int32_t lose;
    };

    // Bits of Load_InitData().
    static constexpr std::int32_t kInitPersonalInfoBit = 1 << 0;
    static constexpr std::int32_t kInitWriteReviewBit = 1 << 8;
    static constexpr std::int32_t kInitUnlockHardBit = 1 << 16;
    static constexpr std::int32_t kInitUnlockMasterBit = 1 << 24;

    // The process-wide store, created and loaded from the engine's writable
    // directory on first use.
    static hDataManager* SharedInstance();
    // Drops the process-wide store so that the next SharedInstance() builds a
    // fresh one from the writable directory as it is then set. Tests only.
    static void ResetForTests();

    // A store bound to a directory (ending with '/'); reads nothing until
    // AllDataLoad().
    explicit hDataManager(std::string writableDirectory);
    hDataManager(const hDataManager&) = delete;
    hDataManager& operator=(const hDataManager&) = delete;
    ~hDataManager() override;

    // --- Core ---
    // The directory the store is bound to (ending with '/'); the game in
    // progress is kept beside the records.
    const std::string& directory() const { return m_strDirectory; }
    std::string getFilePath(int kind) const;
    // The record's text; a missing or empty file first gets the kind's default.
    std::string LoadString(int kind);
    // Replaces the record's whole content; a failure leaves the old file and
    // keeps the text as the record's truth until a later write succeeds.
    void saveFile(const std::string& text, int kind);
    // Writes the record now or changes nothing (no text kept for later): for a
    // change that must not exist in memory alone. True when it was written.
    bool saveFileIfWritable(const std::string& text, int kind);
    // Writes again every record whose last write failed; true when none is left.
    bool retryPendingWrites();
    bool hasPendingWrites() const;
    void DataSave(const std::vector<std::string>& pieces, int kind);
    void Save_IntegerData(int a, int b, int c, int kind);
    void Save_IntegerData(int a, int b, int kind);
    void AllDataLoad();
    // Pads a clear record (kinds 10-13) to 2000 characters and writes it back;
    // a record that needs no padding is left as it is.
    void selectStageCheck(int kind);

    // --- Record 0: agreement, review and unlock-announcement flags ---
    std::int32_t Load_InitData() const;
    void Save_InitData();
    void Save_PersonalInfo(bool value);
    void Save_WriteReview(bool value);
    void Save_UnlockHard(bool value);
    void Save_UnlockMaster(bool value);

    // --- Record 1: stars, hints, ad time ---
    InfoData Load_InfoData() const;
    void SaveAddStarCount(int n);
    void SaveAddHintCount(int n);
    void SumAdmobTime();   // +1 second, in memory only
    void SaveAdmobTime();  // stores the counter
    void SaveAdmobTime(int seconds);

    // --- Record 2: daily hint stamp ---
    HintTime Load_HintTime() const;
    void SaveHintDayTime(std::int64_t stamp);

    // --- Record 3 and 5: the game in progress ---
    void saveCurrentStage(int stage, int gameLevel);
    // Stage in the low 32 bits, mode in the high 32 bits.
    std::int64_t loadSaveStage();
    static int savedStageOf(std::int64_t packed) { return static_cast<std::int32_t>(packed & 0xffffffff); }
    static int savedLevelOf(std::int64_t packed) { return static_cast<std::int32_t>(packed >> 32); }
    // A game is in progress: the record exists and names stage 1-2000 of Easy to Master.
    bool stageFileCheck() const;
    void stageInfoRemove();
    int Load_StageTime();
    void Save_StageTime(int seconds);

    // --- Record 4 and 8: Challenge ---
    std::array<std::int32_t, 3> Load_RankTime() const;
    void timeComparisonSave(int seconds);
    int Load_ChallengeClear() const;
    void Save_addChallengeClear();

    // --- Records 6 and 7: sound, free-hint offer ---
    bool Load_Sound() const;
    void Save_Sound(bool on);
    bool Load_HintZero() const;
    void Save_HintZero(bool shown);

    // --- Record 9: versus score ---
    MultiScore Load_MultiScore() const;
    // Counts a win or a loss and reports both counts to the host (message 117).
    void Save_MultiScore(bool won);

    // --- Records 10-13: clear records ---
    std::string Load_Select_Stage(int kind);
    void Save_Select_Stage(int kind, int position);
    int getSelectClearStage(int kind);

    // --- Record 15: stage-select rows ---
    std::array<std::int32_t, 4> Load_StageIndex() const;
    void Save_EasyIndex(int row);
    void Save_NormalIndex(int row);
    void Save_HardIndex(int row);
    void Save_MaterIndex(int row);
    void Save_StageIndex();

    // --- Record 16: device identifier (short form, 12 hex digits) ---
    std::string getUuid();

    // --- Record 17: reward hand-off from the host ---
    // The longest reward text stored; the host sends a small whole number.
    static constexpr std::size_t kMaxRewardTextBytes = 32;
    void setReward(const std::string& text);
    int getReward();

    // --- Notice texts ---
    // Fills the notice texts and font size for the host's language.
    void Load_NoticeLanguage();
    // Where Load_NoticeLanguage() reads the device language index: the host
    // bridge installs its own when it is created. Without one the index is 0
    // (English), as a bridge that does not exist yet would report.
    using LanguageSource = int (*)();
    static void setLanguageSource(LanguageSource source);
    void Load_NoticeLanguage(int languageIndex);
    // Message 0-10 of the current language; empty for other indexes.
    std::string getNotice(int index) const;

    // --- Fields ---
    int m_iMenuLink = 119;
    bool m_bPersonalInfo = false;
    bool m_bWriteReview = false;
    bool m_bUnlockHard = false;
    bool m_bUnlockMaster = false;
    std::int32_t m_iStar = 0;
    std::int32_t m_iHint = 0;
    std::int32_t m_iAdmobTime = 0;
    std::int64_t m_lHintDayTime = 0;
    std::int64_t m_lHintZeroTime = 0;
    std::int32_t m_iSaveStage = 0;
    std::int32_t m_iSaveLevel = 0;
    std::array<std::int32_t, 3> m_iRankTime{};
    std::int32_t m_iMultiWin = 0;
    std::int32_t m_iMultiLose = 0;
    std::array<std::int32_t, 4> m_iStageIndex{};
    bool m_bSound = true;
    bool m_bHintZero = false;
    std::int32_t m_iStageTime = 0;
    std::int32_t m_iChallengeClear = 0;
    std::vector<std::string> m_noticeList;
    std::int32_t m_iNoticeFontSize = 15;

private:
    void saveInfo();
    void saveStageIndexElement(std::size_t element, int row);

    std::string m_strDirectory;
    // Record texts whose last write failed, by kind, and the kinds already reported.
    std::map<int, std::string> m_pendingWrites;
    std::set<int> m_reportedWriteFailures;
};

#include "data/hDataManager.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <utility>

#include "data/ClearRecord.h"
#include "data/DeviceId.h"
#include "data/HostMessage.h"
#include "data/ScreenState.h"
#include "data/NoticeTables.h"
#include "data/PlayClock.h"
#include "data/ProgressRules.h"
#include "data/RecordFile.h"
#include "data/RecordFormat.h"
#include "engine/FileUtils.h"
#include "engine/Singleton.h"

namespace {

// The notice list starts with room for this many texts.
constexpr std::size_t kNoticeListCapacity = 20;

}  // namespace

hDataManager* hDataManager::SharedInstance() {
    return engine::Singleton<hDataManager>::get([] {
        auto* store = new hDataManager(engine::FileUtils::getInstance().getWritablePath());
        store->AllDataLoad();  // the popup and notice flags start cleared
        return store;
    });
}

void hDataManager::ResetForTests() {
    engine::Singleton<hDataManager>::reset();
    // Every fixture resets the store; the screen state starts closed with it.
    screenstate::reset();
}

hDataManager::hDataManager(std::string writableDirectory) : m_strDirectory(std::move(writableDirectory)) {
    if (!m_strDirectory.empty() && m_strDirectory.back() != '/') m_strDirectory += '/';
    m_noticeList.reserve(kNoticeListCapacity);
}

// A last chance for records that could not be written yet.
hDataManager::~hDataManager() { retryPendingWrites(); }

// ---------------------------------------------------------------------------
// Core

std::string hDataManager::getFilePath(int kind) const { return m_strDirectory + record::fileName(kind); }

std::string hDataManager::LoadString(int kind) {
    // A record that could not be written is still the truth, whatever the file says.
    if (const auto pending = m_pendingWrites.find(kind); pending != m_pendingWrites.end()) return pending->second;
    const std::string path = getFilePath(kind);
    // Only a missing or zero-length file gets the default; a file that starts
    // with a zero byte holds an empty text and is left as it is.
    if (auto bytes = record::readFile(path); bytes && !bytes->empty()) return record::textBeforeZero(std::move(*bytes));

    const auto fallback = record::defaultText(kind);
    if (!fallback) return {};  // in-progress kinds get no file of their own here
    // Whether or not the default could be stored, it is the record's text now.
    // A fresh folder gets many defaults at once: they are not waited for on the
    // disk, as one lost in a crash is the default again. One that cannot be
    // written is kept and written (durably) at the next chance.
    if (!record::writeDefaultFile(path, *fallback)) saveFile(*fallback, kind);
    return *fallback;
}

void hDataManager::saveFile(const std::string& text, int kind) {
    m_pendingWrites.insert_or_assign(kind, text);
    retryPendingWrites();
}

bool hDataManager::saveFileIfWritable(const std::string& text, int kind) {
    if (!record::writeFileAtomically(getFilePath(kind), text)) return false;
    m_pendingWrites.erase(kind);
    m_reportedWriteFailures.erase(kind);
    return true;
}

bool hDataManager::retryPendingWrites() {
    for (auto it = m_pendingWrites.begin(); it != m_pendingWrites.end();) {
        const int kind = it->first;
        if (record::writeFileAtomically(getFilePath(kind), it->second)) {
            m_reportedWriteFailures.erase(kind);
            it = m_pendingWrites.erase(it);
            continue;
        }
        // Said once until the record is written again; the game goes on from memory.
        if (m_reportedWriteFailures.insert(kind).second) {
            std::cerr << "save: cannot write " << getFilePath(kind)
                      << "; the game keeps it in memory and writes it again at the next chance\n";
        }
        ++it;
    }
    return m_pendingWrites.empty();
}

bool hDataManager::hasPendingWrites() const { return !m_pendingWrites.empty(); }

void hDataManager::DataSave(const std::vector<std::string>& pieces, int kind) {
    std::string text;
    for (const auto& piece : pieces) text += piece;
    saveFile(text, kind);
}

void hDataManager::Save_IntegerData(int a, int b, int c, int kind) { saveFile(record::formatInts({a, b, c}), kind); }

void hDataManager::Save_IntegerData(int a, int b, int kind) { saveFile(record::formatInts({a, b}), kind); }

void hDataManager::AllDataLoad() {
    const auto info = record::readInt32s(LoadString(SAVE_INFO), 3);
    m_iStar = info[0];
    m_iHint = info[1];
    m_iAdmobTime = info[2];

    const auto hintTime = record::readInt64s(LoadString(SAVE_HINT_TIME), 2);
    m_lHintDayTime = hintTime[0];
    m_lHintZeroTime = hintTime[1];

    const auto rank = record::readInt32s(LoadString(SAVE_RANK_TIME), 3);
    std::copy(rank.begin(), rank.end(), m_iRankTime.begin());

    const auto multi = record::readInt32s(LoadString(SAVE_MULTI_SCORE), 2);
    m_iMultiWin = multi[0];
    m_iMultiLose = multi[1];

    const auto init = record::readInt32s(LoadString(SAVE_INIT), 4);
    m_bPersonalInfo = init[0] != 0;
    m_bWriteReview = init[1] != 0;
    m_bUnlockHard = init[2] != 0;
    m_bUnlockMaster = init[3] != 0;

    // A damaged row would open the stage list outside the path.
    const auto index = record::readInt32s(LoadString(SAVE_STAGE_INDEX), 4);
    std::transform(index.begin(), index.end(), m_iStageIndex.begin(), progress::clampStageRow);

    m_bSound = record::readInt32s(LoadString(SAVE_SOUND), 1)[0] != 0;
    m_bHintZero = record::readInt32s(LoadString(SAVE_HINT_ZERO), 1)[0] != 0;
    m_iChallengeClear = record::readInt32s(LoadString(SAVE_CHALLENGE_CLEAR), 1)[0];

    Load_NoticeLanguage();

    for (const int kind : {SAVE_SELECT_EASY, SAVE_SELECT_NORMAL, SAVE_SELECT_HARD, SAVE_SELECT_MASTER})
        selectStageCheck(kind);
}

void hDataManager::selectStageCheck(int kind) {
    if (!clear::isClearRecordKind(kind)) return;
    // A record already 2000 characters long (every record after its first
    // start) is not written again.
    std::string record = LoadString(kind);
    if (record.size() >= static_cast<std::size_t>(clear::kStageCount)) return;
    saveFile(clear::padded(std::move(record)), kind);
}

// ---------------------------------------------------------------------------
// Record 0

std::int32_t hDataManager::Load_InitData() const {
    return (m_bPersonalInfo ? kInitPersonalInfoBit : 0) | (m_bWriteReview ? kInitWriteReviewBit : 0) |
           (m_bUnlockHard ? kInitUnlockHardBit : 0) | (m_bUnlockMaster ? kInitUnlockMasterBit : 0);
}

void hDataManager::Save_InitData() {
    saveFile(record::formatInts({m_bPersonalInfo, m_bWriteReview, m_bUnlockHard, m_bUnlockMaster}), SAVE_INIT);
}

void hDataManager::Save_PersonalInfo(bool value) {
    m_bPersonalInfo = value;
    Save_InitData();
}

void hDataManager::Save_WriteReview(bool value) {
    m_bWriteReview = value;
    Save_InitData();
}

void hDataManager::Save_UnlockHard(bool value) {
    m_bUnlockHard = value;
    Save_InitData();
}

void hDataManager::Save_UnlockMaster(bool value) {
    m_bUnlockMaster = value;
    Save_InitData();
}

// ---------------------------------------------------------------------------
// Record 1

hDataManager::InfoData hDataManager::Load_InfoData() const { return {m_iStar, m_iHint, m_iAdmobTime}; }

void hDataManager::saveInfo() { Save_IntegerData(m_iStar, m_iHint, m_iAdmobTime, SAVE_INFO); }

void hDataManager::SaveAddStarCount(int n) {
    m_iStar = record::saturatingAdd(m_iStar, n);
    saveInfo();
}

void hDataManager::SaveAddHintCount(int n) {
    m_iHint = record::saturatingAdd(m_iHint, n);
    saveInfo();
}

void hDataManager::SumAdmobTime() { m_iAdmobTime = record::saturatingAdd(m_iAdmobTime, 1); }

void hDataManager::SaveAdmobTime() { saveInfo(); }

void hDataManager::SaveAdmobTime(int seconds) {
    m_iAdmobTime = seconds;
    saveInfo();
}

// ---------------------------------------------------------------------------
// Record 2

hDataManager::HintTime hDataManager::Load_HintTime() const { return {m_lHintDayTime, m_lHintZeroTime}; }

void hDataManager::SaveHintDayTime(std::int64_t stamp) {
    m_lHintDayTime = stamp;
    saveFile(record::formatInt64s({m_lHintDayTime, m_lHintZeroTime}), SAVE_HINT_TIME);
}

// ---------------------------------------------------------------------------
// Records 3 and 5

void hDataManager::saveCurrentStage(int stage, int gameLevel) {
    m_iSaveStage = stage;
    m_iSaveLevel = gameLevel;
    Save_IntegerData(m_iSaveStage, m_iSaveLevel, SAVE_STAGE);
}

std::int64_t hDataManager::loadSaveStage() {
    const auto values = record::readInt32s(LoadString(SAVE_STAGE), 2);
    m_iSaveStage = values[0];
    m_iSaveLevel = values[1];
    return (static_cast<std::int64_t>(m_iSaveLevel) << 32) | static_cast<std::uint32_t>(m_iSaveStage);
}

bool hDataManager::stageFileCheck() const {
    // A record naming no stage of the four difficulties is no saved game: a
    // damaged one must not send the player into a stage that does not exist.
    const auto pending = m_pendingWrites.find(SAVE_STAGE);
    const auto bytes =
        pending != m_pendingWrites.end() ? std::optional(pending->second) : record::readFile(getFilePath(SAVE_STAGE));
    if (!bytes) return false;
    const auto values = record::readInt32s(record::textBeforeZero(*bytes), 2);
    return progress::isDifficulty(values[1]) && values[0] >= 1 && values[0] <= clear::kStageCount;
}

void hDataManager::stageInfoRemove() {
    m_pendingWrites.erase(SAVE_STAGE);  // a write still waiting must not bring the record back
    record::removeFile(getFilePath(SAVE_STAGE));
}

int hDataManager::Load_StageTime() {
    m_iStageTime = record::readInt32s(LoadString(SAVE_STAGE_TIME), 1)[0];
    return m_iStageTime;
}

void hDataManager::Save_StageTime(int seconds) {
    m_iStageTime = seconds;
    saveFile(record::formatInts({m_iStageTime}), SAVE_STAGE_TIME);
}

// ---------------------------------------------------------------------------
// Records 4 and 8

std::array<std::int32_t, 3> hDataManager::Load_RankTime() const { return m_iRankTime; }

void hDataManager::timeComparisonSave(int seconds) {
    m_iRankTime = progress::insertChallengeTime(m_iRankTime, seconds);
    saveFile(record::formatInts({m_iRankTime[0], m_iRankTime[1], m_iRankTime[2]}), SAVE_RANK_TIME);
}

int hDataManager::Load_ChallengeClear() const { return m_iChallengeClear; }

void hDataManager::Save_addChallengeClear() {
    m_iChallengeClear = record::saturatingAdd(m_iChallengeClear, 1);
    saveFile(record::formatInts({m_iChallengeClear}), SAVE_CHALLENGE_CLEAR);
}

// ---------------------------------------------------------------------------
// Records 6 and 7

bool hDataManager::Load_Sound() const { return m_bSound; }

void hDataManager::Save_Sound(bool on) {
    m_bSound = on;
    saveFile(record::formatFlag(m_bSound), SAVE_SOUND);
}

bool hDataManager::Load_HintZero() const { return m_bHintZero; }

void hDataManager::Save_HintZero(bool shown) {
    m_bHintZero = shown;
    saveFile(record::formatFlag(m_bHintZero), SAVE_HINT_ZERO);
}

// ---------------------------------------------------------------------------
// Record 9

hDataManager::MultiScore hDataManager::Load_MultiScore() const { return {m_iMultiWin, m_iMultiLose}; }

void hDataManager::Save_MultiScore(bool won) {
    if (won)
        m_iMultiWin = record::saturatingAdd(m_iMultiWin, 1);
    else
        m_iMultiLose = record::saturatingAdd(m_iMultiLose, 1);
    Save_IntegerData(m_iMultiWin, m_iMultiLose, SAVE_MULTI_SCORE);
    hostmsg::send(hostmsg::kMsgMultiScore, m_iMultiWin, m_iMultiLose);
}

// ---------------------------------------------------------------------------
// Records 10-13

std::string hDataManager::Load_Select_Stage(int kind) { return LoadString(kind); }

void hDataManager::Save_Select_Stage(int kind, int position) {
    if (!clear::isClearRecordKind(kind)) return;  // Challenge and versus keep no clear record
    saveFile(clear::marked(LoadString(kind), position), kind);
}

int hDataManager::getSelectClearStage(int kind) {
    if (!clear::isClearRecordKind(kind)) return 0;
    return clear::clearedCount(LoadString(kind));
}

// ---------------------------------------------------------------------------
// Record 15

std::array<std::int32_t, 4> hDataManager::Load_StageIndex() const { return m_iStageIndex; }

void hDataManager::saveStageIndexElement(std::size_t element, int row) {
    m_iStageIndex[element] = row;
    Save_StageIndex();
}

void hDataManager::Save_EasyIndex(int row) { saveStageIndexElement(0, row); }
void hDataManager::Save_NormalIndex(int row) { saveStageIndexElement(1, row); }
void hDataManager::Save_HardIndex(int row) { saveStageIndexElement(2, row); }
void hDataManager::Save_MaterIndex(int row) { saveStageIndexElement(3, row); }

void hDataManager::Save_StageIndex() {
    saveFile(record::formatInts({m_iStageIndex[0], m_iStageIndex[1], m_iStageIndex[2], m_iStageIndex[3]}),
             SAVE_STAGE_INDEX);
}

// ---------------------------------------------------------------------------
// Record 16

std::string hDataManager::getUuid() {
    std::string text = LoadString(SAVE_UUID);
    if (uuid::needsNewIdentifier(text)) {
        text = uuid::createIdentifier();
        saveFile(text, SAVE_UUID);
    }
    return uuid::shortForm(text);
}

// ---------------------------------------------------------------------------
// Record 17

void hDataManager::setReward(const std::string& text) {
    // The host's text is an amount; a longer one is cut rather than stored whole.
    saveFile(text.substr(0, kMaxRewardTextBytes), SAVE_REWARD);
}

int hDataManager::getReward() { return record::toInt32(LoadString(SAVE_REWARD)); }

// ---------------------------------------------------------------------------
// Notice texts

namespace {
hDataManager::LanguageSource languageSource = nullptr;
}  // namespace

void hDataManager::setLanguageSource(LanguageSource source) { languageSource = source; }

void hDataManager::Load_NoticeLanguage() { Load_NoticeLanguage(languageSource ? languageSource() : 0); }

void hDataManager::Load_NoticeLanguage(int languageIndex) {
    const auto language = notice::noticeLanguageFor(languageIndex);
    m_iNoticeFontSize = language.fontSize;
    m_noticeList.assign(language.messages->begin(), language.messages->end());
}

std::string hDataManager::getNotice(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_noticeList.size()) return {};
    return m_noticeList[static_cast<std::size_t>(index)];
}

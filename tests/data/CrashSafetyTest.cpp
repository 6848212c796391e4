// A process killed while it rewrites its records must leave every record file
// with either its old or its new content, never a torn or empty one.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "KillAtRandom.h"
#include "TempStore.h"

namespace {

constexpr int kKills = 50;
constexpr int kMaxDelayMicros = 4000;

struct RecordState {
    int star, hint, admob;
    bool sound;
    char clearMark;
    std::array<std::int32_t, 4> rows;
    const char* reward;
};

// The two states differ in every field, so the text of any one record shows which state wrote it.
constexpr RecordState kStateA{12, 3, 95, true, '0', {2, 4, 6, 8}, "3"};
constexpr RecordState kStateB{7, 70, 0, false, '1', {494, 0, 200, 350}, "-1"};

// Each record is written by its own call, so a kill between two calls leaves some records from one
// state and some from the other. Save_StageIndex takes no argument: the rows must be in
// m_iStageIndex before it runs.
void writeState(hDataManager& store, const RecordState& state) {
    store.Save_IntegerData(state.star, state.hint, state.admob, SAVE_INFO);
    store.Save_Sound(state.sound);
    store.saveFile(std::string(2000, state.clearMark), SAVE_SELECT_EASY);
    store.m_iStageIndex = state.rows;
    store.Save_StageIndex();
    store.setReward(state.reward);
}

// Numbers are each followed by a comma, so state A gives "12,3,95," for SAVE_INFO and "2,4,6,8,"
// for the rows, while the clear record and the reward are bare text.
std::map<int, std::string> expectedTexts(const RecordState& state) {
    std::string rows;
    for (const auto row : state.rows) rows += std::to_string(row) + ',';
    return {{SAVE_INFO,
             std::to_string(state.star) + ',' + std::to_string(state.hint) + ',' + std::to_string(state.admob) + ','},
            {SAVE_SOUND, state.sound ? "1," : "0,"},
            {SAVE_SELECT_EASY, std::string(2000, state.clearMark)},
            {SAVE_STAGE_INDEX, rows},
            {SAVE_REWARD, state.reward}};
}

using CrashSafetyTest = TempDirTest;

TEST_F(CrashSafetyTest, KilledWritersLeaveOldOrNewContent) {
    {
        // One complete pass before the first kill makes every record exist, so a missing file
        // later on counts as a failure.
        hDataManager store(dir_);
        writeState(store, kStateA);
    }
    const auto textsA = expectedTexts(kStateA);
    const auto textsB = expectedTexts(kStateB);

    const unsigned seed = std::random_device{}();
    // The seed appears in each failure message, so the same sequence of random numbers can be used
    // again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    for (int kill = 0; kill < kKills; ++kill) {
        killWriterAtRandom(random, kMaxDelayMicros, [this] {
            hDataManager store(dir_);
            for (;;) {
                writeState(store, kStateB);
                writeState(store, kStateA);
            }
        });
        // A fatal assertion inside a helper only leaves that helper, so the loop has to stop
        // itself here.
        if (HasFatalFailure()) return;

        for (const auto& [kind, textA] : textsA) {
            const auto text = readRecord(kind);
            ASSERT_TRUE(text.has_value()) << "kill " << kill << ", kind " << kind;
            // Each record is judged alone: a mix of A and B across files is allowed, a mix inside
            // one file is not.
            EXPECT_TRUE(*text == textA || *text == textsB.at(kind))
                << "kill " << kill << ", kind " << kind << ": \"" << text->substr(0, 40) << '"';
        }
    }
    // And the store starts from what the last kill left.
    auto store = loadStore();
    const auto info = store->Load_InfoData();
    EXPECT_TRUE(info.star == kStateA.star || info.star == kStateB.star);
}

}  // namespace

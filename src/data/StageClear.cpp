/*
 * Turns a finished board into stored progress. An award function adds the stars and updates the
 * clear record or count; announceUnlocks then picks the banner from the store's flags and, after a
 * difficulty clear, its star total. The award must therefore come first, or that decision sees the
 * old total.
 */
#include "data/StageClear.h"

#include "data/ClearRecord.h"
#include "data/hDataManager.h"

namespace progress {

ClearAward awardDifficultyClear(hDataManager& store, int gameLevel, int stage) {
    if (!isDifficulty(gameLevel)) return {};
    ClearAward award;
    // Stages below 1 have no place in the record (and stage - 1 would wrap for the lowest int).
    const int position = stage < 1 ? -1 : stage - 1;
    if (!clear::isCleared(store.Load_Select_Stage(gameLevel), position)) {
        store.Save_Select_Stage(gameLevel, position);
        award.stars = firstClearStars(gameLevel);
        // Counted after the mark is saved, so a newly marked stage is included; a repeat clear
        // leaves 0.
        award.clearCount = store.getSelectClearStage(gameLevel);
    }
    // A repeat clear adds 0 but still rewrites the info record.
    store.SaveAddStarCount(award.stars);
    return award;
}

ClearAward awardChallengeClear(hDataManager& store) {
    store.SaveAddStarCount(kChallengeClearStars);
    store.Save_addChallengeClear();
    return {kChallengeClearStars, store.Load_ChallengeClear()};
}

UnlockBanner announceUnlocks(hDataManager& store, int gameLevel) {
    UnlockDecision decision;
    if (gameLevel == kChallenge)
        decision = unlockAfterChallengeClear(store.m_bUnlockHard, store.m_bUnlockMaster);
    else if (isDifficulty(gameLevel))
        decision = unlockAfterDifficultyClear(store.m_bUnlockHard, store.m_bUnlockMaster, store.m_iStar);
    // Flags are only set here, never cleared.
    if (decision.setHard) store.Save_UnlockHard(true);
    if (decision.setMaster) store.Save_UnlockMaster(true);
    return decision.banner;
}

void rememberStageRow(hDataManager& store, int gameLevel, int stage) {
    const int row = stageSelectRow(stage);
    switch (stageIndexSlot(gameLevel)) {
    case 0: store.Save_EasyIndex(row); break;
    case 1: store.Save_NormalIndex(row); break;
    case 2: store.Save_HardIndex(row); break;
    case 3: store.Save_MaterIndex(row); break;
    default: break;
    }
}

}  // namespace progress

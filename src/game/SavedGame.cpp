/*
 * Matches the store's single saved-game record against a mode and stage, and clears it when
 * another difficulty stage starts.
 */
#include "game/SavedGame.h"

#include "data/ProgressRules.h"
#include "data/hDataManager.h"

namespace game {

bool savedGameIs(hDataManager& store, int mode, int stage) {
    if (!store.stageFileCheck()) return false;
    // One stored value carries both the stage and the level.
    const std::int64_t saved = store.loadSaveStage();
    return hDataManager::savedStageOf(saved) == stage && hDataManager::savedLevelOf(saved) == mode;
}

bool keepSavedGameFor(hDataManager& store, int mode, int stage) {
    // Leaves before the removal below.
    if (!progress::isDifficulty(mode)) return false;
    if (savedGameIs(store, mode, stage)) return true;
    store.stageInfoRemove();
    return false;
}

}  // namespace game

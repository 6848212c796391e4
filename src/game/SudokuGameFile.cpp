// The game in progress on disk: "GameSaveFile.plist", "undoData.dat" and the
// clock record, written together after every move and read back on resume.
#include "data/ProgressRules.h"
#include "data/hDataManager.h"
#include "game/BoardRules.h"
#include "game/InProgressSave.h"
#include "game/SavedGame.h"
#include "game/SudokuGame.h"

void SudokuGame::gameFileSave() {
    if (!progress::isDifficulty(m_iLevel)) return;  // Challenge and versus are never saved
    hDataManager* store = &services().store;
    const int touched = game::touchedCount(m_puzzle.cells());
    if (touched == 0) {
        // The files stay but count no more.
        store->stageInfoRemove();
        return;
    }
    // The record is the last thing written and names the files only once they
    // hold this game: another stage's record goes before they change, and a
    // kill at any instant leaves either the game before this move or after it.
    const bool recordIsOurs = game::savedGameIs(*store, m_iLevel, m_iStage);
    if (!recordIsOurs) store->stageInfoRemove();
    if (!game::writeInProgress(store->directory(), m_puzzle.savedBoard(), m_puzzle.history(), m_iTime)) return;
    store->m_iStageTime = m_iTime;
    if (touched == 1 || !recordIsOurs) store->saveCurrentStage(m_iStage, m_iLevel);
}

void SudokuGame::gameFileRead() {
    if (!progress::isDifficulty(m_iLevel)) return;
    const game::ResumedGame resumed = game::readInProgress(services().store.directory(), m_puzzle.snapshot().board);
    for (const game::CellRef at : m_puzzle.resume(resumed)) {
        SudokuData& cell = m_puzzle.cells()[at.y][at.x];
        if (cell.state == CELL_ENTERED) {
            createCell(&cell);
        } else {
            for (int d = 1; d <= 9; ++d) {
                if (cell.memo && cell.memo[d - 1] == 1) createMemo(&cell, d);
            }
        }
    }
}

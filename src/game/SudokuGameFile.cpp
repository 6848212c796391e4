// The game in progress on disk: "GameSaveFile.plist", "undoData.dat" and the
// clock record, written together after every move and read back on resume.
#include "data/ProgressRules.h"
#include "data/hDataManager.h"
#include "engine/FileUtils.h"
#include "game/BoardRules.h"
#include "game/InProgressSave.h"
#include "game/SavedGame.h"
#include "game/SudokuGame.h"

namespace {

std::string writableDirectory() { return engine::FileUtils::getInstance().getWritablePath(); }

game::SavedBoard savedBoardOf(const game::Grid& grid) {
    game::SavedBoard board{};
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const SudokuData& cell = grid[r][c];
            game::CellSnapshot snapshot;
            snapshot.num = cell.num;
            snapshot.state = cell.state;
            snapshot.memoBits = game::memoBits(cell);
            board[static_cast<std::size_t>(9 * r + c)] = game::savedCellOf(snapshot);
        }
    }
    return board;
}

}  // namespace

void SudokuGame::gameFileSave() {
    if (!progress::isDifficulty(m_iLevel)) return;  // Challenge and versus are never saved
    hDataManager* store = hDataManager::SharedInstance();
    const int touched = game::touchedCount(m_cell);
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
    if (!game::writeInProgress(writableDirectory(), savedBoardOf(m_cell), m_history, m_iTime)) return;
    store->m_iStageTime = m_iTime;
    if (touched == 1 || !recordIsOurs) store->saveCurrentStage(m_iStage, m_iLevel);
}

void SudokuGame::gameFileRead() {
    if (!progress::isDifficulty(m_iLevel)) return;
    const game::HistoryEntry fresh = game::snapshot(m_cell, m_iSelX, m_iSelY, m_bFullNum, m_keyType, m_bMemo);
    const game::ResumedGame resumed = game::readInProgress(writableDirectory(), fresh.board);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            SudokuData& cell = m_cell[r][c];
            const game::SavedCell& saved = resumed.board[static_cast<std::size_t>(9 * r + c)];
            if (saved.state == CELL_ENTERED) {
                cell.num = saved.num;
                cell.state = CELL_ENTERED;
                createCell(&cell);
            } else if (saved.state == CELL_MEMO) {
                cell.state = CELL_MEMO;
                for (int k = 0; k < 9; ++k) {
                    if ((saved.memoBits & (1u << k)) == 0 || !cell.memo) continue;
                    cell.memo[k] = 1;
                    createMemo(&cell, k + 1);
                }
            }
        }
    }
    if (resumed.history) {
        m_history = *resumed.history;
    } else {
        m_history.clear();
    }
}

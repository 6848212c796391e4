// The puzzle scene's undo and redo: entries from the board, the board from an entry.
#include "engine/Sprite.h"
#include "game/BoardRules.h"
#include "game/SudokuGame.h"

void SudokuGame::saveUndo() {
    m_history.append(game::snapshot(m_cell, m_iSelX, m_iSelY, m_bFullNum, m_keyType, m_bMemo));
    if (m_redoBtn != nullptr) disableButton(m_redoBtn);
    if (m_history.count >= 2) enableButton(m_undoBtn, BTN_UNDO);
}

void SudokuGame::undo() {
    if (!m_history.undo()) return;
    if (m_history.position == 0) disableButton(m_undoBtn);
    enableButton(m_redoBtn, BTN_REDO);
    loadHistory();
}

void SudokuGame::redo() {
    if (!m_history.redo()) return;
    if (m_history.position == m_history.count - 1) disableButton(m_redoBtn);
    enableButton(m_undoBtn, BTN_UNDO);
    loadHistory();
}

void SudokuGame::refreshHistoryButtons() {
    if (m_history.undoEnabled()) enableButton(m_undoBtn, BTN_UNDO);
    if (m_history.redoEnabled()) enableButton(m_redoBtn, BTN_REDO);
}

void SudokuGame::loadHistory() {
    if (m_history.count <= 0 || !m_history.consistent()) return;
    const game::HistoryEntry& entry = m_history.current();
    m_areaLayer->removeAllChildren();
    m_sameLayer->removeAllChildren();
    // A selection outside the board (a damaged file) keeps the current one.
    if (entry.selX >= 0 && entry.selX <= 8 && entry.selY >= 0 && entry.selY <= 8) {
        m_iSelX = entry.selX;
        m_iSelY = entry.selY;
    }
    for (int k = 0; k < 9; ++k) {
        m_bFullNum[k] = game::fullFlag(entry.fullFlags, k) ? 1 : 0;
        m_keyType[k] = static_cast<NumKeyType>(game::keyTypeOf(entry.keyTypes, k));
    }
    m_bMemo = entry.memoMode != 0;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            SudokuData& cell = m_cell[r][c];
            if (!game::restoreCell(cell, entry.board[static_cast<std::size_t>(9 * r + c)])) continue;
            if (cell.state != CELL_GIVEN) refreshCell(&cell);
        }
    }
    if (m_bMemo && selectedCell().state == CELL_MEMO) memoPressCheck();
    setMemoButtonLook();
    SudokuZoneTouch(false);
    renewAllKey();
}

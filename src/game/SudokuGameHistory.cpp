// The puzzle scene's undo and redo: the puzzle steps through its history, the
// scene redraws what came back.
#include "engine/Sprite.h"
#include "game/BoardRules.h"
#include "game/SudokuGame.h"

// Moves the puzzle along its recorded positions and repaints what a step changed. New moves end in
// historyRecorded, which closes the redo path and opens undo once a second record exists, since
// undo cannot go behind record 0. undo and redo stop early when the puzzle refuses the step;
// otherwise they reset both buttons and hand the result to drawRestored.
void SudokuGame::saveUndo() {
    m_puzzle.record();
    historyRecorded();
}

void SudokuGame::historyRecorded() {
    if (m_redoBtn != nullptr) disableButton(m_redoBtn);
    if (m_puzzle.history().count >= 2) enableButton(m_undoBtn, BTN_UNDO);
}

void SudokuGame::undo() {
    const game::MoveResult result = m_puzzle.apply(game::Move::of(game::Move::Kind::Undo));
    if (!result.done) return;
    if (m_puzzle.history().position == 0) disableButton(m_undoBtn);
    enableButton(m_redoBtn, BTN_REDO);
    drawRestored(result);
}

void SudokuGame::redo() {
    const game::MoveResult result = m_puzzle.apply(game::Move::of(game::Move::Kind::Redo));
    if (!result.done) return;
    // Records run from 0 to count - 1: with three of them, arriving at position 2 leaves nothing
    // to redo.
    if (m_puzzle.history().position == m_puzzle.history().count - 1) disableButton(m_redoBtn);
    enableButton(m_undoBtn, BTN_UNDO);
    drawRestored(result);
}

void SudokuGame::refreshHistoryButtons() {
    if (m_puzzle.history().undoEnabled()) enableButton(m_undoBtn, BTN_UNDO);
    if (m_puzzle.history().redoEnabled()) enableButton(m_redoBtn, BTN_REDO);
}

void SudokuGame::drawRestored(const game::MoveResult& result) {
    if (!result.restored) return;
    m_areaLayer->removeAllChildren();
    m_sameLayer->removeAllChildren();
    for (const game::CellEvent& event : result.cells) {
        SudokuData& cell = m_puzzle.cells()[event.y][event.x];
        if (event.kind == game::CellEvent::Kind::Redraw) {
            refreshCell(&cell);
        } else {
            eraseMemo(&cell, event.digit);
        }
    }
    setMemoButtonLook();
    drawSelection();
    // drawSelection renews the keys in memo mode alone, so the other mode needs this call.
    renewAllKey();
}

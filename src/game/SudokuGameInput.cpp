// The puzzle scene's input: the button dispatcher, the keyboard, the
// selection with its highlights, and what each button does to the board.
#include <string>

#include "shell/hSound.h"
#include "data/ScreenState.h"
#include "data/PlayClock.h"
#include "data/hDataManager.h"
#include "engine/Event.h"
#include "engine/Sprite.h"
#include "game/BoardRules.h"
#include "game/GameLevel.h"
#include "game/SudokuGame.h"
#include "shell/SceneFlow.h"

namespace {

// Turns taps, touches and key releases into moves on m_puzzle, then draws, sounds and saves their
// outcome. The digit, eraser and memo keys go through callback_btn, the same path as the screen
// buttons. The puzzle decides in apply whether a move is done; a refused digit or erase gets a
// click and nothing else. An accepted one is drawn, shown on the history buttons, saved and
// counted, and a blank count of 0 makes updateGame run the completion check.
void playSound(hSound& sound, const char* path) { sound.Sound_Etc(path); }

constexpr const char* kClick = "sound/button_common.ogg";

}  // namespace

// Gates the keyboard's digits, eraser, arrows and memo key, so they do nothing while the clock
// stands or after the result is shown.
bool SudokuGame::playing() const { return services().clock.running() && !m_bResultShown; }

void SudokuGame::callback_btn(int id) {
    m_pressedId = -1;
    // Before the versus board exists, its cells and the keypad have nothing to act on.
    if (versusBoardLocked() && ((id >= 0 && id <= 8) || id == BTN_ERASER || id == BTN_MEMO)) return;
    // Ids 0 to 8 stand for the digits 1 to 9: id 4 enters 5.
    if (id >= 0 && id <= 8) {
        digitKey(id + 1);
        return;
    }
    switch (id) {
    case BTN_ERASER: eraseSelected(); break;
    case BTN_HINT: hintPressed(); break;
    case BTN_MEMO: memoToggle(); break;
    case BTN_PAUSE: pausePressed(); break;
    case BTN_UNDO: undoByButton(); break;
    case BTN_REDO: redoByButton(); break;
    default: break;
    }
}

void SudokuGame::onEnter() {
    CsLayer::onEnter();
    // Keys come through the fixed-priority listener only, after the popups over the scene.
    setKeyboardEnabled(false);
}

void SudokuGame::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    const engine::KeyModifiers modifiers = engine::keyModifiersOf(event);
    if (modifiers.control) {
        // Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo: what a tap on the button does,
        // so only while the button reacts. Other keys with Ctrl are not the game's.
        const bool undoKey = key == engine::KeyCode::Z && !modifiers.shift;
        const bool redoKey = (key == engine::KeyCode::Z && modifiers.shift) || key == engine::KeyCode::Y;
        if (undoKey && m_undoBtn != nullptr && hasTouchObject(m_undoBtn)) undoByButton();
        if (redoKey && m_redoBtn != nullptr && hasTouchObject(m_redoBtn)) redoByButton();
        if ((undoKey || redoKey) && event != nullptr) event->stopPropagation();
        return;
    }
    const int digit = engine::keyDigit(key);
    bool handled = true;
    if (key == engine::KeyCode::BACK || key == engine::KeyCode::ESCAPE) {
        // Over the result screen the back key is the result screen's alone.
        if (m_iBlankCount != 0 && !m_bResultShown && !resultOnTop()) {
            playSound(services().sound, kClick);
            // Outside versus, an open popup or notice blocks the pause popup; in a match only an
            // open notice blocks the leave notice.
            if (!screenstate::popupOpen && !m_rules.versus && !screenstate::noticeOpen) {
                openPausePopup();
            } else if (!screenstate::noticeOpen && m_rules.versus) {
                // The in-game menu of a match: leaving it counts as a loss.
                if (engine::Node* notice = flow::openPopup(flow::Popup::NoticeLeave, this, DEPTH_TOP, place())) {
                    notice->setTag(TAG_NOTICE);
                }
            }
        }
    } else if (digit >= 1 && digit <= 9) {
        if (playing()) callback_btn(digit - 1);
    } else if (key == engine::KeyCode::BACKSPACE || key == engine::KeyCode::DELETE) {
        if (playing()) callback_btn(BTN_ERASER);
    } else if (key == engine::KeyCode::LEFT_ARROW || key == engine::KeyCode::RIGHT_ARROW ||
               key == engine::KeyCode::UP_ARROW || key == engine::KeyCode::DOWN_ARROW) {
        if (playing()) {
            const int dx = key == engine::KeyCode::LEFT_ARROW ? -1 : (key == engine::KeyCode::RIGHT_ARROW ? 1 : 0);
            const int dy = key == engine::KeyCode::UP_ARROW ? -1 : (key == engine::KeyCode::DOWN_ARROW ? 1 : 0);
            // One axis moves per key: left gives dx -1 and dy 0, down gives dx 0 and dy 1, so rows
            // count downwards.
            const game::CellRef to = game::moveSelection(
                {static_cast<std::int8_t>(m_puzzle.player().selX), static_cast<std::int8_t>(m_puzzle.player().selY)},
                dx, dy);
            m_puzzle.apply(game::Move::select(to.x, to.y));
            drawSelection();
        }
    } else if (key == engine::KeyCode::SPACE) {
        if (playing()) callback_btn(BTN_MEMO);
    } else if (key == engine::KeyCode::Q) {
        undo();
    } else if (key == engine::KeyCode::E) {
        redo();
    } else {
        handled = false;
    }
    if (handled && event != nullptr) event->stopPropagation();
}

// Called for the touch and again with lifted set. The first call makes the selection, so the lift
// can read selectedCell to choose its sound; the cursor sound plays even while the versus board is
// locked.
void SudokuGame::boardTouched(const AreaTouch& touch) {
    if (touch.lifted) {
        // The finger lifted over the board after it selected a given: the given's click.
        if (selectedCell().state == CELL_GIVEN) playSound(services().sound, kClick);
        return;
    }
    // Before the versus board exists, its cells have nothing to act on.
    if (!versusBoardLocked()) {
        const game::CellRef cell = game::cellAtTouch(geometry(), touch.point.x, touch.point.y);
        m_puzzle.apply(game::Move::select(cell.x, cell.y));
        drawSelection();
    }
    playSound(services().sound, "sound/cursor.ogg");
}

// Selects the current cell again, which redraws the marks, cursor and hint button without moving
// the selection.
void SudokuGame::SudokuZoneTouch() {
    m_puzzle.apply(game::Move::select(m_puzzle.player().selX, m_puzzle.player().selY));
    drawSelection();
}

void SudokuGame::drawSelection() {
    if (m_sameLayer->getChildrenCount() > 0) m_sameLayer->removeAllChildren();
    if (m_areaLayer->getChildrenCount() > 0) m_areaLayer->removeAllChildren();
    const std::int32_t state = selectedCell().state;
    // A cell without a digit of its own marks its area; a given or entered one marks the cells
    // with the same digit. Both layers were emptied above, so the two kinds of marks do not mix.
    if (state == CELL_BLANK || state == CELL_MEMO) {
        selectArea();
    } else {
        sameNumCheck();
    }
    // In memo mode a key looks pressed for a digit noted in the cell, so a new selection can
    // change several keys at once.
    if (m_puzzle.player().memoMode) renewAllKey();
    m_cursor->setPosition(dataZoneCoord(m_puzzle.player().selX, m_puzzle.player().selY));
    refreshHintButton();
}

void SudokuGame::selectArea() {
    for (const game::CellRef cell : game::areaCells(m_puzzle.player().selX, m_puzzle.player().selY)) {
        engine::Sprite* mark = m_pictures.make("ingame/cursor2.png");
        mark->setPosition(dataZoneCoord(cell.x, cell.y));
        m_areaLayer->addChild(mark);
    }
}

// Empties its layer first, so a repeated call, as in drawEntry, does not stack marks.
void SudokuGame::sameNumCheck() {
    m_sameLayer->removeAllChildren();
    for (const game::CellRef cell : game::sameNumCells(m_puzzle.cells(), selectedCell().num)) {
        engine::Sprite* mark = m_pictures.make("ingame/cursor_same.png");
        mark->setPosition(dataZoneCoord(cell.x, cell.y));
        m_sameLayer->addChild(mark);
    }
}

void SudokuGame::refreshHintButton() {
    // Without hints the button keeps the look and touch that renewHint gave it, so a tap still
    // opens the out-of-hints popup.
    if (services().store.Load_InfoData().hint < 1) return;
    engine::Sprite* hint = hintButton();
    if (hint == nullptr) return;
    if (game::hintAllowedOn(selectedCell().state)) {
        enableButton(hint, BTN_HINT);
    } else {
        disableButton(hint);
    }
}

void SudokuGame::digitKey(int d) {
    const game::MoveResult result = m_puzzle.apply(game::Move::digitKey(d));
    if (!result.done) {
        playSound(services().sound, kClick);
    } else if (m_puzzle.player().memoMode) {
        drawMemo(result);
    } else {
        drawEntry(result);
    }
}

// Expects the move already applied to the selected cell. Digits become key indexes by subtracting
// 1: replacing 5 with 7 renews key 4 and key 6, each only if its full state changed.
void SudokuGame::drawEntry(const game::MoveResult& result) {
    SudokuData* cell = &selectedCell();
    if (result.replacedFull != game::FullChange::None) renewKey(result.replaced - 1);
    createCell(cell);
    sameNumCheck();
    if (result.placedFull != game::FullChange::None) renewKey(result.placed - 1);
    dropMemos(result.memoPeers, result.placed);
    if (m_sameLayer->getChildrenCount() > 0) sameNumCheck();
    // correctCheck stands first because it also draws the warnings; swapped, rules without the
    // conflict sound would skip the drawing.
    if (!correctCheck(m_puzzle.conflicts()) && m_puzzle.rules().conflictSound) playSound(services().sound, "sound/d_check.ogg");
    playSound(services().sound, "sound/button_numpad.ogg");
    historyRecorded();
    gameFileSave();
    // Counted after correctCheck, which leaves the warnings alone at a count of 0. With one blank
    // left the count is still 1 up there, so the last digit's conflicts get drawn; then it drops
    // to 0 and updateGame runs the completion check.
    blankNum();
    if (result.judged) multiCorrectCheck(cell, result.right);
    refreshHintButton();
}

void SudokuGame::drawMemo(const game::MoveResult& result) {
    SudokuData* cell = &selectedCell();
    if (m_sameLayer->getChildrenCount() > 0) {
        m_sameLayer->removeAllChildren();
        selectArea();
    }
    if (result.memoRemoved) eraseMemo(cell, result.placed);
    if (result.memoAdded) createMemo(cell, result.placed);
    playSound(services().sound, "sound/memo.ogg");
    blankNum();
    historyRecorded();
    gameFileSave();
    refreshHintButton();
}

void SudokuGame::eraseSelected() {
    const game::MoveResult result = m_puzzle.apply(game::Move::of(game::Move::Kind::Erase));
    if (!result.done) {
        playSound(services().sound, kClick);
        return;
    }
    // A reference into the array, so clearing it below leaves no pointer to the removed node. A
    // null slot also tells createMemo to build a new container.
    engine::Node*& slot = m_numSprite[m_puzzle.player().selY][m_puzzle.player().selX];
    if (slot != nullptr) {
        slot->removeFromParent();
        slot = nullptr;
    }
    if (m_sameLayer->getChildrenCount() > 0) {
        m_sameLayer->removeAllChildren();
        selectArea();
    }
    if (result.memosCleared && m_puzzle.player().memoMode) renewAllKey();
    playSound(services().sound, "sound/erase.ogg");
    if (result.replacedFull != game::FullChange::None && !m_puzzle.player().memoMode) renewKey(result.replaced - 1);
    historyRecorded();
    gameFileSave();
    blankNum();
    if (m_puzzle.rules().judgesEntries) {
        multiRightCount();
        // Parked far outside the screen and not removed, so the same node can be found by its tag
        // and placed again.
        if (engine::Node* mark = getChildByTag(TAG_MY_MARK)) mark->setPosition(-5000.0f, -5000.0f);
    }
    refreshHintButton();
}

void SudokuGame::hintPressed() {
    hDataManager* store = &services().store;
    if (store->Load_InfoData().hint < 1) {
        playSound(services().sound, kClick);
        // Read before it is saved, so the first press without hints opens the first-time popup and
        // later ones the shop.
        const bool seenBefore = store->Load_HintZero();
        openHintZeroPopup(seenBefore);
        if (!seenBefore) store->Save_HintZero(true);
        return;
    }
    if (!game::hintFills(selectedCell().state)) {
        playSound(services().sound, kClick);
        return;
    }
    // completionCheck sets the count to -1 on a full board, so both 0 and -1 refuse the hint.
    if (m_iBlankCount > 0) {
        createHint();
        historyRecorded();
        gameFileSave();
        refreshHintButton();
    }
}

void SudokuGame::memoToggle() {
    playSound(services().sound, kClick);
    m_puzzle.apply(game::Move::of(game::Move::Kind::MemoMode));
    setMemoButtonLook();
    renewAllKey();
}

void SudokuGame::setMemoButtonLook() {
    if (auto* memo = dynamic_cast<engine::Sprite*>(getChildByTag(TAG_MEMO_BUTTON))) {
        memo->setTexture(m_puzzle.player().memoMode ? "ingame/button_memo_press.png" : "ingame/button_memo.png");
    }
}

void SudokuGame::pausePressed() {
    playSound(services().sound, kClick);
    services().clock.setRunning(!services().clock.running());
    openPausePopup();
}

void SudokuGame::undoByButton() {
    playSound(services().sound, kClick);
    undo();
    // In a difficulty game, undoing back to an untouched board makes gameFileSave drop the record
    // instead of writing the files.
    gameFileSave();
}

void SudokuGame::redoByButton() {
    playSound(services().sound, kClick);
    redo();
    gameFileSave();
}

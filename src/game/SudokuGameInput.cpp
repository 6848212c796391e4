// The puzzle scene's input: the button dispatcher, the keyboard, the
// selection with its highlights, and what each button does to the board.
#include <string>

#include "shell/hSound.h"
#include "data/hDataManager.h"
#include "engine/Event.h"
#include "engine/Sprite.h"
#include "game/BoardRules.h"
#include "game/GameLevel.h"
#include "game/SudokuGame.h"
#include "shell/SceneFlow.h"

namespace {

void playSound(const char* path) { hSound::SharedInstance()->Sound_Etc(path); }

constexpr const char* kClick = "sound/button_common.ogg";

}  // namespace

bool SudokuGame::playing() const { return m_bTimer && !m_bResultShown; }

void SudokuGame::callback_btn(int id) {
    m_pressedId = -1;
    // Before the versus board exists, its cells and the keypad have nothing to act on.
    if (versusBoardLocked() && ((id >= 0 && id <= 8) || id == BTN_ERASER || id == BTN_MEMO || id == kBoardId)) return;
    if (id >= 0 && id <= 8) {
        if (selectedCell().state == CELL_GIVEN) {
            playSound(kClick);
        } else if (m_bMemo) {
            memoEntry(id + 1);
        } else {
            numberEntry(id + 1);
        }
        return;
    }
    switch (id) {
    case BTN_ERASER: eraseSelected(); break;
    case BTN_HINT: hintPressed(); break;
    case BTN_MEMO: memoToggle(); break;
    case BTN_PAUSE: pausePressed(); break;
    case BTN_UNDO: undoByButton(); break;
    case BTN_REDO: redoByButton(); break;
    case kBoardId: SudokuZoneTouch(true); break;
    default:
        // The board's release after its touch-down lands here too.
        if (selectedCell().state == CELL_GIVEN) playSound(kClick);
        break;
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
            playSound(kClick);
            hDataManager* store = hDataManager::SharedInstance();
            if (!store->m_bPopupCheck && m_iLevel != LEVEL_MULTI && !store->m_bNoticeOpen) {
                openPausePopup();
            } else if (!store->m_bNoticeOpen && m_iLevel == LEVEL_MULTI) {
                // The in-game menu of a match: leaving it counts as a loss.
                if (engine::Node* notice = flow::openPopup(flow::Popup::NoticeLeave, this, DEPTH_TOP)) {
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
            const game::CellRef to =
                game::moveSelection({static_cast<std::int8_t>(m_iSelX), static_cast<std::int8_t>(m_iSelY)}, dx, dy);
            m_iSelX = to.x;
            m_iSelY = to.y;
            SudokuZoneTouch(false);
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

void SudokuGame::SudokuZoneTouch(bool byTouch) {
    if (m_sameLayer->getChildrenCount() > 0) m_sameLayer->removeAllChildren();
    if (m_areaLayer->getChildrenCount() > 0) m_areaLayer->removeAllChildren();
    if (byTouch) {
        const game::CellRef cell = game::cellAtTouch(geometry(), m_touchPoint.x, m_touchPoint.y);
        m_iSelX = cell.x;
        m_iSelY = cell.y;
    }
    const std::int32_t state = selectedCell().state;
    if (state == CELL_BLANK || state == CELL_MEMO) {
        selectArea();
        if (m_bMemo) {
            memoPressCheck();
            renewAllKey();
        }
    } else {
        sameNumCheck();
        if (m_bMemo) {
            setAllKeyType(NUMKEY_MEMO);
            renewAllKey();
        }
    }
    m_cursor->setPosition(dataZoneCoord(m_iSelX, m_iSelY));
    refreshHintButton();
}

void SudokuGame::selectArea() {
    for (const game::CellRef cell : game::areaCells(m_iSelX, m_iSelY)) {
        engine::Sprite* mark = m_pictures.make("ingame/cursor2.png");
        mark->setPosition(dataZoneCoord(cell.x, cell.y));
        m_areaLayer->addChild(mark);
    }
}

void SudokuGame::sameNumCheck() {
    m_sameLayer->removeAllChildren();
    for (const game::CellRef cell : game::sameNumCells(m_cell, selectedCell().num)) {
        engine::Sprite* mark = m_pictures.make("ingame/cursor_same.png");
        mark->setPosition(dataZoneCoord(cell.x, cell.y));
        m_sameLayer->addChild(mark);
    }
}

void SudokuGame::refreshHintButton() {
    if (hDataManager::SharedInstance()->Load_InfoData().hint < 1) return;
    engine::Sprite* hint = hintButton();
    if (hint == nullptr) return;
    if (game::hintAllowedOn(selectedCell().state)) {
        enableButton(hint, BTN_HINT);
    } else {
        disableButton(hint);
    }
}

void SudokuGame::numberEntry(int d) {
    SudokuData* cell = &selectedCell();
    if (cell->state == CELL_ENTERED || cell->state == CELL_MULTI_RIGHT || cell->state == CELL_MULTI_WRONG) {
        cell->state = CELL_BLANK;
        fullNumCheck(cell);
    }
    if (cell->state == CELL_MEMO) cell->initMemo();
    cell->num = static_cast<std::int8_t>(d);
    cell->state = CELL_ENTERED;
    createCell(cell);
    sameNumCheck();
    fullNumCheck(cell);
    eraseMemoCand(cell);
    if (m_sameLayer->getChildrenCount() > 0) sameNumCheck();
    if (!correctCheck() && m_iLevel != LEVEL_MULTI) playSound("sound/d_check.ogg");
    playSound("sound/button_numpad.ogg");
    saveUndo();
    gameFileSave();
    blankNum();
    if (m_iLevel == LEVEL_MULTI) multiCorrectCheck(cell);
    refreshHintButton();
}

void SudokuGame::memoEntry(int d) {
    SudokuData* cell = &selectedCell();
    if (cell->state == CELL_ENTERED || cell->state == CELL_MULTI_RIGHT || cell->state == CELL_MULTI_WRONG ||
        !cell->memo) {
        playSound(kClick);
        return;
    }
    if (m_sameLayer->getChildrenCount() > 0) {
        m_sameLayer->removeAllChildren();
        selectArea();
    }
    const int k = d - 1;
    if (cell->memo[k] == 1) {
        eraseMemo(cell, d);
        cell->memo[k] = 0;
    } else if (cell->memo[k] == 0) {
        cell->state = CELL_MEMO;
        createMemo(cell, d);
        cell->memo[k] = 1;
    }
    playSound("sound/memo.ogg");
    cell->num = 0;
    blankNum();
    saveUndo();
    gameFileSave();
    refreshHintButton();
}

void SudokuGame::eraseSelected() {
    SudokuData* cell = &selectedCell();
    if (cell->state < CELL_ENTERED) {
        playSound(kClick);
        return;
    }
    engine::Node*& slot = m_numSprite[m_iSelY][m_iSelX];
    if (slot != nullptr) {
        slot->removeFromParent();
        slot = nullptr;
    }
    if (m_sameLayer->getChildrenCount() > 0) {
        m_sameLayer->removeAllChildren();
        selectArea();
    }
    if (cell->state == CELL_MEMO) {
        cell->initMemo();
        if (m_bMemo) {
            memoPressCheck();
            renewAllKey();
        }
    }
    playSound("sound/erase.ogg");
    cell->state = CELL_BLANK;
    fullNumCheck(cell);
    cell->num = 0;
    saveUndo();
    gameFileSave();
    blankNum();
    if (m_iLevel == LEVEL_MULTI) {
        multiRightCount();
        if (engine::Node* mark = getChildByTag(TAG_MY_MARK)) mark->setPosition(-5000.0f, -5000.0f);
    }
    refreshHintButton();
}

void SudokuGame::hintPressed() {
    hDataManager* store = hDataManager::SharedInstance();
    if (store->Load_InfoData().hint < 1) {
        playSound(kClick);
        const bool seenBefore = store->Load_HintZero();
        openHintZeroPopup(seenBefore);
        if (!seenBefore) store->Save_HintZero(true);
        return;
    }
    if (!game::hintFills(selectedCell().state)) {
        playSound(kClick);
        return;
    }
    if (m_iBlankCount > 0) {
        createHint();
        saveUndo();
        gameFileSave();
        refreshHintButton();
    }
}

void SudokuGame::memoToggle() {
    playSound(kClick);
    m_bMemo = !m_bMemo;
    const bool onMemoCell = selectedCell().state == CELL_MEMO;
    if (m_bMemo && onMemoCell) memoPressCheck();
    setMemoButtonLook();
    if (!m_bMemo) {
        setAllKeyType(NUMKEY_NORMAL);
    } else if (!onMemoCell) {
        setAllKeyType(NUMKEY_MEMO);
    }
    renewAllKey();
}

void SudokuGame::setMemoButtonLook() {
    if (auto* memo = dynamic_cast<engine::Sprite*>(getChildByTag(TAG_MEMO_BUTTON))) {
        memo->setTexture(m_bMemo ? "ingame/button_memo_press.png" : "ingame/button_memo.png");
    }
}

void SudokuGame::pausePressed() {
    playSound(kClick);
    m_bTimer = !m_bTimer;
    openPausePopup();
}

void SudokuGame::undoByButton() {
    playSound(kClick);
    undo();
    gameFileSave();
}

void SudokuGame::redoByButton() {
    playSound(kClick);
    redo();
    gameFileSave();
}

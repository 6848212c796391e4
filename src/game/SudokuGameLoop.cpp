// The puzzle scene's clock, its hints and its per-frame step.
#include <algorithm>
#include <string>

#include "shell/hSound.h"
#include "data/ScreenState.h"
#include "data/PlayClock.h"
#include "bridge/SudokuNetwork.h"
#include "data/hDataManager.h"
#include "engine/Sprite.h"
#include "game/BoardRules.h"
#include "game/ClockFace.h"
#include "game/GameLevel.h"
#include "game/SpriteNumber.h"
#include "game/SudokuGame.h"

// Advances the clock, spends hints and runs the per-frame checks. timer adds 1 to m_iTime per
// call, or leaves the clock to versusClockTick in a match, and redraws the digits that changed.
// updateGame serves a pause request and the versus step first, then draws conflicts and tests a
// board without blanks.
void SudokuGame::timer(float /*dt*/) {
    if (!services().clock.running() || m_bResultShown) return;
    if (m_rules.versus) {
        versusClockTick();  // counts down, and decides the match at 0
    } else {
        ++m_iTime;
    }
    services().store.SumAdmobTime();
    int digits[6] = {};
    createTime(digits);
    for (int k = 0; k < 6; ++k) {
        // m_iTimeDigit holds the digits last handled, so an unchanged one costs no sprite lookup.
        if (digits[k] == m_iTimeDigit[k]) continue;
        if (auto* sprite = dynamic_cast<engine::Sprite*>(getChildByTag(TAG_CLOCK_FIRST_DIGIT + k))) {
            m_pictures.show(sprite, game::clockDigitImage(digits[k]));
        }
        m_iTimeDigit[k] = digits[k];
    }
}

void SudokuGame::createTime(int* digits) {
    if (digits == nullptr) return;
    const game::ClockDigits shown = game::clockDigits(m_iTime);
    std::copy(shown.begin(), shown.end(), digits);
}

// Fills the selected cell and pays for it; hintPressed, its caller, then updates the history
// buttons and saves the game.
void SudokuGame::createHint() {
    services().sound.Sound_Etc("sound/hint.ogg");
    const game::MoveResult result = m_puzzle.apply(game::Move::of(game::Move::Kind::Hint));
    // A refused hint ends here, before the count is charged.
    if (!result.done) return;
    createCell(&selectedCell());
    sameNumCheck();
    if (result.placedFull != game::FullChange::None && !m_puzzle.player().memoMode) renewKey(result.placed - 1);
    blankNum();
    hDataManager* store = &services().store;
    if (store->Load_InfoData().hint >= 1) {
        store->SaveAddHintCount(-1);
        renewHint();
    }
    dropMemos(result.memoPeers, result.placed);
}

void SudokuGame::renewHint() {
    engine::Sprite* hint = hintButton();
    if (hint == nullptr || m_hintNum == nullptr) return;
    const int count = services().store.Load_InfoData().hint;
    if (count >= 1) {
        hint->setTexture("ingame/button_item.png");
        if (game::hintAllowedOn(selectedCell().state)) {
            enableButton(hint, BTN_HINT);
        } else {
            disableButton(hint);
        }
        m_hintNum->setVisible(true);
        m_hintNum->setNum(count);
    } else {
        hint->setTexture("ingame/button_item_off.png");
        // With no hints left the button must stay touchable, since its tap opens the out-of-hints
        // popup.
        if (!hasTouchObject(hint)) addTouchObject(hint, BTN_HINT);
        m_hintNum->setVisible(false);
    }
}

void SudokuGame::updateGame(float dt) {
    SudokuNetwork* bridge = &services().bridge;
    hDataManager* store = &services().store;
    if (bridge->m_bPauseRequest) {
        if (!m_rules.versus && !screenstate::popupOpen && !m_bResultShown) openPausePopup();
        // Cleared even when no popup was opened, so a refused request cannot open one later.
        bridge->m_bPauseRequest = false;
    }
    if (!versusFrameStep(dt)) return;

    if (game::isKnownLevel(m_iLevel) && m_rules.solo) {
        const int hints = store->Load_InfoData().hint;
        // Comparing with the last count also catches hints added or spent elsewhere.
        if (hints != m_iHintCount) {
            renewHint();
            m_iHintCount = hints;
        }
    }

    correctCheck();
    // completionCheck changes the count to -1, or to the real number of blanks, so a full board is
    // judged once and not in every frame.
    if (m_iBlankCount == 0) completionCheck();
    ReceiveDataCheck();
    SendReceiveDataCheck();
}

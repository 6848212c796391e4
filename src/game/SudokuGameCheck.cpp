// The puzzle scene's checks: conflict warnings, the blank count, complete
// digits, and what a board without blanks leads to (the wrong-board banner
// or the cleared stage).
#include "shell/hSound.h"
#include "data/ScreenState.h"
#include "bridge/SudokuNetwork.h"
#include "data/HostMessage.h"
#include "data/ProgressRules.h"
#include "data/StageClear.h"
#include "data/hDataManager.h"
#include "engine/Action.h"
#include "engine/Sprite.h"
#include "game/BoardRules.h"
#include "game/GameLevel.h"
#include "game/SudokuGame.h"

bool SudokuGame::correctCheck() { return correctCheck(m_puzzle.checkConflicts()); }

bool SudokuGame::correctCheck(const game::ConflictList& found) {
    // A board without blanks keeps its warnings until the completion check.
    if (m_iBlankCount == 0) return found.count == 0;
    // The frame's check mostly finds what is already drawn: then nothing changes.
    if (!found.sameAs(m_shownConflicts)) {
        showWarnings(game::warnedCells(found));
        m_shownConflicts.count = found.count;
        std::copy(found.pairs.begin(), found.pairs.begin() + found.count, m_shownConflicts.pairs.begin());
    }
    return found.count == 0;
}

// One warning picture per cell, made the first time the cell is warned and
// afterwards only shown or hidden, so a change of the conflicts makes no sprites.
void SudokuGame::showWarnings(const game::CellMarks& warned) {
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const bool on = warned.test(static_cast<std::size_t>(9 * y + x));
            engine::WeakRef<engine::Node>& slot = m_warnings[y][x];
            if (slot != nullptr) {
                slot->setVisible(on);
            } else if (on) {
                engine::Sprite* warning = m_pictures.make("ingame/cursor_warning.png");
                warning->setPosition(dataZoneCoord(x, y));
                m_errorLayer->addChild(warning);
                slot = warning;
            }
        }
    }
}

void SudokuGame::removeErrorSpr() { m_topLayer->removeAllChildren(); }

void SudokuGame::blankNum() { m_iBlankCount = game::blankCount(m_puzzle.cells()); }

int SudokuGame::actualUseBlank() const { return game::touchedCount(m_puzzle.cells()); }

void SudokuGame::initFullNumCheck() {
    const std::uint32_t complete = m_puzzle.markLoadedComplete();
    for (int k = 0; k < 9; ++k) {
        if ((complete & (1u << k)) != 0) renewKey(k);
    }
}

void SudokuGame::completionCheck() {
    // An undo in the same frame as the last entry leaves the count at 0 on a
    // board with a blank again: that board is not complete. Counted anew, the
    // back key and the hint work on it again.
    if (game::blankCount(m_puzzle.cells()) != 0) {
        blankNum();
        return;
    }
    m_iBlankCount = -1;
    if (!correctCheck()) {
        if (!m_rules.versus) showWrongBoard();
        return;
    }
    stageCleared();
}

void SudokuGame::showWrongBoard() {
    services().sound.Sound_Etc("sound/error.ogg");
    const engine::Size visible = getContentSize();  // the layer spans the screen
    const engine::Vec2 at(visible.width / 2.0f, visible.height / 2.0f + 25.0f);
    engine::Sprite* bar = engine::Sprite::create("error/bar.png");
    bar->setPosition(at);
    m_topLayer->addChild(bar);
    engine::Sprite* banner = engine::Sprite::create("error/error.png");
    banner->setPosition(at);
    m_topLayer->addChild(banner);
    banner->setOpacity(0);  // the fade in starts from nothing
    banner->runAction(engine::Sequence::create(engine::FadeIn::create(0.7f), engine::FadeOut::create(0.7f),
                                               engine::CallFunc::create([this] { removeErrorSpr(); })));
}

void SudokuGame::stageCleared() {
    hDataManager* store = &services().store;
    if (screenstate::noticeOpen) removeChildByTag(TAG_NOTICE);
    if (m_rules.solo) store->stageInfoRemove();

    int reportA = 0;
    int reportB = 0;
    if (m_rules.versus) {
        // The first to complete the board wins; a match already decided stays so.
        if (services().bridge.m_iMultiResult == versus::kUndecided) {
            showVersusResult(versus::kWin);
            SudokuNetwork::JniMessage(hostmsg::kMsgVersusWin, 0);
        }
    } else if (m_rules.challenge) {
        const progress::ClearAward award = progress::awardChallengeClear(*store);
        showResult(ResultView::Challenge, award.stars);
        reportA = m_iTime;
        reportB = award.clearCount;
    } else {
        const progress::ClearAward award = progress::awardDifficultyClear(*store, m_iLevel, m_iStage);
        showResult(ResultView::Normal, award.stars);
        reportB = award.clearCount;
    }
    m_bResultShown = true;

    const int stars = store->Load_InfoData().star;
    const bool reviewShown = (store->Load_InitData() & hDataManager::kInitWriteReviewBit) != 0;
    if (progress::reviewRequestDue(stars, m_iLevel, reviewShown)) {
        openReviewNotice();
        store->Save_WriteReview(true);
    }
    SudokuNetwork::JniMessage(hostmsg::kMsgClearScore, stars, reportA);
    SudokuNetwork::JniMessage(hostmsg::kMsgBoardCompleted, reportB);
}

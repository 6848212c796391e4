// Playing the puzzle scene in process: real level files and pictures, keys
// and touches through the engine's dispatcher, frames of virtual time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "GameSceneFixture.h"
#include "data/ScreenState.h"
#include "data/PlayClock.h"
#include "app/ScreenWiring.h"
#include "shell/SceneFlow.h"
#include "bridge/SudokuNetwork.h"
#include "engine/Scene.h"
#include "screens/MainMenu.h"
#include "screens/NoticePopup.h"
#include "screens/PopupLayer.h"
#include "screens/ResultLayer.h"
#include "engine/EventDispatcher.h"
#include "engine/KeyCode.h"
#include "engine/Label.h"
#include "game/GameLevel.h"
#include "game/SpriteNumber.h"
#include "game/StageRules.h"

namespace {

const std::string kSolution =
    "534678912"
    "672195348"
    "198342567"
    "859761423"
    "426853791"
    "713924856"
    "961537284"
    "287419635"
    "345286179";

// The solution with the cells of `blanks` (indices 9 * row + column) left to solve.
std::string levelWithBlanks(std::initializer_list<int> blanks) {
    std::string level = kSolution;
    for (const int i : blanks)
        level[static_cast<std::size_t>(i)] = static_cast<char>('A' + (kSolution[static_cast<std::size_t>(i)] - '1'));
    return level;
}

// Row 4 and cell (0, 0) to solve.
const std::string kPlayLevel = levelWithBlanks({0, 36, 37, 38, 39, 40, 41, 42, 43, 44});

int answerAt(int x, int y) { return kSolution[static_cast<std::size_t>(9 * y + x)] - '0'; }

std::vector<std::string> imagesOf(engine::Node* node) {
    std::vector<std::string> images;
    for (engine::Node* child : node->getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) images.push_back(sprite->getFileName());
    }
    return images;
}

}  // namespace

class SudokuGamePlay : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        wireScreens(shell::servicesWith(clock_));  // the real popups and result screen, on the scene's clock
    }
    void TearDown() override {
        flow::ResetForTests();
        GameSceneFixture::TearDown();
    }
    SudokuGame* startPlay(const std::string& level = kPlayLevel, int mode = LEVEL_EASY) {
        writeAsset(game::levelFilePath(mode, 1), level);
        game_ = start(mode, 1);
        return game_;
    }
    void key(engine::KeyCode code, engine::KeyModifiers modifiers = {}) {
        auto* input = engine::Director::getInstance()->getEventDispatcher();
        input->dispatchKey(code, true, modifiers);
        input->dispatchKey(code, false, modifiers);
    }
    // The warning sprites on the board, shown or not, in drawing order.
    std::vector<engine::Node*> warningSprites() const {
        std::vector<engine::Node*> found;
        for (engine::Node* layer : game_->getChildren()) {
            if (layer->getLocalZOrder() != SudokuGame::DEPTH_WARNING) continue;
            for (engine::Node* child : layer->getChildren()) {
                auto* sprite = dynamic_cast<engine::Sprite*>(child);
                if (sprite != nullptr && sprite->getFileName() == "ingame/cursor_warning.png") found.push_back(child);
            }
        }
        return found;
    }
    // The cells (column, row) under a visible warning, row by row.
    std::vector<std::pair<int, int>> warnedCells() const {
        std::vector<std::pair<int, int>> cells;
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                const engine::Vec2 centre = game_->dataZoneCoord(x, y);
                for (engine::Node* n : warningSprites()) {
                    if (n->isVisible() && n->getPositionX() == centre.x && n->getPositionY() == centre.y)
                        cells.emplace_back(x, y);
                }
            }
        }
        return cells;
    }
    void select(int x, int y) {
        game_->puzzle().player().selX = x;
        game_->puzzle().player().selY = y;
        game_->SudokuZoneTouch();
    }
    void enter(int x, int y, int digit) {
        select(x, y);
        key(engine::digitKey(digit));
    }
    template <class T>
    std::size_t childrenOf() const {
        return static_cast<std::size_t>(std::count_if(game_->getChildren().begin(), game_->getChildren().end(),
                                                      [](engine::Node* n) { return dynamic_cast<T*>(n) != nullptr; }));
    }
    void fillBoard() {
        enter(0, 0, 5);
        for (int x = 0; x < 9; ++x) enter(x, 4, answerAt(x, 4));
    }
    int count(const std::string& effect) const {
        return static_cast<int>(std::count(audio_.begin(), audio_.end(), "effect " + effect));
    }
    std::string keyImage(int k) const { return keypadKey(game_, k + 1)->getFileName(); }
    std::size_t highlights() const { return layerAt(game_, SudokuGame::DEPTH_AREA)->getChildrenCount(); }
    std::size_t sameDigitMarks() const { return layerAt(game_, SudokuGame::DEPTH_SAME)->getChildrenCount(); }
    engine::Node* overlays() const { return layerAt(game_, SudokuGame::DEPTH_TOP); }
    bool resultShown() const { return flow::findPopup(flow::Popup::Result, game_) != nullptr; }

    SudokuGame* game_ = nullptr;
};

TEST_F(SudokuGamePlay, EachDigitKeyEntersOnceAndPopsTheDigitIn) {
    ASSERT_NE(startPlay(), nullptr);
    ASSERT_EQ(game_->puzzle().history().count, 1);
    enter(3, 4, 7);
    const SudokuData& cell = game_->puzzle().cells()[4][3];
    EXPECT_EQ(cell.num, 7);
    EXPECT_EQ(cell.state, CELL_ENTERED);
    EXPECT_EQ(game_->puzzle().history().count, 2);  // one entry: the key acted once
    EXPECT_EQ(count("sound/button_numpad.ogg"), 1);
    EXPECT_EQ(cellImage(game_, 3, 4), "ingame/num7.png");
    EXPECT_EQ(blanksLeft(game_), 9);
    EXPECT_EQ(highlights(), 0u);
    // Every 7 on the board is marked, the new one included.
    EXPECT_EQ(sameDigitMarks(), 9u);
    EXPECT_EQ(undoButton(game_)->getOpacity(), 255);
}

TEST_F(SudokuGamePlay, GivenCellsRefuseDigitsEraseAndHintsWithAClick) {
    ASSERT_NE(startPlay(), nullptr);
    select(1, 0);
    audio_.clear();
    key(engine::KeyCode::KEY_2);
    key(engine::KeyCode::BACKSPACE);
    game_->callback_btn(SudokuGame::BTN_HINT);
    EXPECT_EQ(count("sound/button_common.ogg"), 3);
    EXPECT_EQ(game_->puzzle().cells()[0][1].num, 3);
    EXPECT_EQ(game_->puzzle().history().count, 1);
}

TEST_F(SudokuGamePlay, ArrowsMoveTheSelectionAndWrapAround) {
    ASSERT_NE(startPlay(), nullptr);
    struct Step {
        engine::KeyCode key;
        int x, y;
    };
    select(0, 4);
    for (const Step s : {Step{engine::KeyCode::LEFT_ARROW, 8, 4}, Step{engine::KeyCode::RIGHT_ARROW, 0, 4},
                         Step{engine::KeyCode::UP_ARROW, 0, 3}, Step{engine::KeyCode::DOWN_ARROW, 0, 4},
                         Step{engine::KeyCode::DOWN_ARROW, 0, 5}}) {
        key(s.key);
        EXPECT_EQ(game_->puzzle().player().selX, s.x);
        EXPECT_EQ(game_->puzzle().player().selY, s.y);
        EXPECT_FLOAT_EQ(cursorOf(game_)->getPositionX(), game_->dataZoneCoord(s.x, s.y).x);
        EXPECT_FLOAT_EQ(cursorOf(game_)->getPositionY(), game_->dataZoneCoord(s.x, s.y).y);
    }
    select(4, 0);
    key(engine::KeyCode::UP_ARROW);
    EXPECT_EQ(game_->puzzle().player().selY, 8);
    // A paused game ignores the arrows.
    clock_.setRunning(false);
    key(engine::KeyCode::UP_ARROW);
    EXPECT_EQ(game_->puzzle().player().selY, 8);
}

TEST_F(SudokuGamePlay, TouchingTheBoardSelectsTheCellUnderTheFinger) {
    ASSERT_NE(startPlay(), nullptr);
    auto* input = engine::Director::getInstance()->getEventDispatcher();
    const engine::Vec2 at = game_->dataZoneCoord(6, 4);
    input->dispatchTouchBegan(0, at);
    EXPECT_EQ(game_->puzzle().player().selX, 6);
    EXPECT_EQ(game_->puzzle().player().selY, 4);
    EXPECT_EQ(highlights(), 20u);  // a blank cell: its row, column and box
    input->dispatchTouchEnded(0, at);
    // The lower-right corner of the frame selects (8, 8), never 9.
    const engine::Vec2 corner(boardFrameOf(game_)->getPositionX() + 216.9f,
                              boardFrameOf(game_)->getPositionY() - 216.9f);
    input->dispatchTouchBegan(1, corner);
    EXPECT_EQ(game_->puzzle().player().selX, 8);
    EXPECT_EQ(game_->puzzle().player().selY, 8);
    input->dispatchTouchEnded(1, corner);
    EXPECT_EQ(count("sound/cursor.ogg"), 2);
}

TEST_F(SudokuGamePlay, AConflictMarksBothCellsOnceAndIsRedrawnOnlyWhenItChanges) {
    ASSERT_NE(startPlay(), nullptr);
    enter(0, 0, 3);  // the row has a given 3 at (1, 0), the column one at (0, 8)
    EXPECT_EQ(count("sound/d_check.ogg"), 1);
    // (0, 0) is in both pairs and still shows one warning.
    using Cells = std::vector<std::pair<int, int>>;
    EXPECT_EQ(warnedCells(), (Cells{{0, 0}, {1, 0}, {0, 8}}));
    const std::vector<engine::Node*> before = warningSprites();
    EXPECT_EQ(before.size(), 3u);
    frames(5);
    EXPECT_EQ(warningSprites(), before);  // the same sprites: nothing rebuilt

    // Erased, the warnings go out of sight and the same sprites come back with the next conflict.
    key(engine::KeyCode::DELETE);
    frames(1);
    EXPECT_EQ(warnedCells(), Cells{});
    enter(0, 0, 3);
    frames(1);
    EXPECT_EQ(warnedCells(), (Cells{{0, 0}, {1, 0}, {0, 8}}));
    EXPECT_EQ(warningSprites(), before);
}

// Conflicts that come and go over many entries never stack warnings: at most
// one warning sprite per cell, however often the list changes.
TEST_F(SudokuGamePlay, ChangingConflictsKeepOneWarningPerCell) {
    ASSERT_NE(startPlay(), nullptr);
    for (int round = 0; round < 3; ++round) {
        for (int d = 1; d <= 9; ++d) enter(0, 0, d);
        for (int d = 1; d <= 9; ++d) enter(4, 4, d);
        frames(1);
    }
    const std::vector<engine::Node*> sprites = warningSprites();
    std::vector<std::pair<float, float>> at;
    for (engine::Node* n : sprites) at.emplace_back(n->getPositionX(), n->getPositionY());
    std::sort(at.begin(), at.end());
    EXPECT_EQ(std::adjacent_find(at.begin(), at.end()), at.end()) << "two warnings on one cell";
    EXPECT_FALSE(warnedCells().empty());  // the last 9s repeat givens
}

// A warning layer cleared by anyone leaves the scene no freed sprite to reach:
// the next conflict draws its warnings anew.
TEST_F(SudokuGamePlay, AClearedWarningLayerIsDrawnAgainAtTheNextConflict) {
    ASSERT_NE(startPlay(), nullptr);
    enter(0, 0, 3);
    ASSERT_EQ(warningSprites().size(), 3u);
    for (engine::Node* layer : game_->getChildren()) {
        if (layer->getLocalZOrder() == SudokuGame::DEPTH_WARNING) layer->removeAllChildren();
    }
    // Only the engine's per-frame pool, drained here, still held the freed warnings.
    engine::AutoreleasePool::getInstance().clear();
    enter(0, 0, 4);  // the row's given 4 at (2, 0)
    frames(1);
    EXPECT_EQ(warnedCells(), (std::vector<std::pair<int, int>>{{0, 0}, {2, 0}}));
}

TEST_F(SudokuGamePlay, MemosArePencilledRemovedAndClearedFromPeersByAPlacedDigit) {
    ASSERT_NE(startPlay(), nullptr);
    key(engine::KeyCode::SPACE);  // memo mode
    EXPECT_TRUE(game_->puzzle().player().memoMode);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(game_->getChildByTag(SudokuGame::TAG_MEMO_BUTTON))->getFileName(),
              "ingame/button_memo_press.png");
    enter(0, 4, 4);
    key(engine::KeyCode::KEY_6);
    key(engine::KeyCode::KEY_9);
    SudokuData& memoCell = game_->puzzle().cells()[4][0];
    EXPECT_EQ(memoCell.state, CELL_MEMO);
    EXPECT_EQ(memoCell.num, 0);
    engine::Node* container = cellNode(game_, 0, 4);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(container)->getFileName(), "ingame/cell_memo.png");
    EXPECT_EQ(container->getChildrenCount(), 3u);
    EXPECT_NE(container->getChildByTag(6), nullptr);
    EXPECT_EQ(keyImage(3), "ingame/button_press_num4.png");
    EXPECT_EQ(keyImage(4), "ingame/button_memo_num5.png");
    EXPECT_EQ(count("sound/memo.ogg"), 3);
    key(engine::KeyCode::KEY_9);  // pressed again: removed
    EXPECT_EQ(container->getChildrenCount(), 2u);
    EXPECT_EQ(memoCell.memo[8], 0);
    EXPECT_EQ(keyImage(8), "ingame/button_memo_num9.png");

    enter(8, 4, 4);  // same row, another memo 4
    // A cell with a given digit: all keys in the memo look.
    select(0, 0 + 3);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(game_->puzzle().player().keys[k], NUMKEY_MEMO) << k;

    key(engine::KeyCode::SPACE);  // memo mode off
    EXPECT_EQ(keyImage(3), "ingame/button_num4.png");
    enter(4, 4, 4);  // a 4 in the row takes memo 4 from both peers, and nothing else
    EXPECT_EQ(memoCell.memo[3], 0);
    EXPECT_EQ(memoCell.memo[5], 1);
    EXPECT_EQ(memoCell.state, CELL_MEMO);
    EXPECT_EQ(game_->puzzle().cells()[4][8].state, CELL_BLANK);  // its only memo went: blank again
    EXPECT_EQ(cellNode(game_, 8, 4), nullptr);
    EXPECT_EQ(container->getChildrenCount(), 1u);

    // Erasing a memo cell removes all its memos at once.
    select(0, 4);
    key(engine::KeyCode::BACKSPACE);
    EXPECT_EQ(memoCell.state, CELL_BLANK);
    EXPECT_EQ(cellNode(game_, 0, 4), nullptr);
    EXPECT_EQ(count("sound/erase.ogg"), 1);
}

TEST_F(SudokuGamePlay, MemoKeysOnACellWithADigitAreRefused) {
    ASSERT_NE(startPlay(), nullptr);
    enter(0, 4, 4);
    key(engine::KeyCode::SPACE);
    audio_.clear();
    key(engine::KeyCode::KEY_2);
    EXPECT_EQ(count("sound/button_common.ogg"), 1);
    EXPECT_EQ(game_->puzzle().cells()[4][0].num, 4);
}

TEST_F(SudokuGamePlay, UndoAndRedoStepThroughTheHistoryAndRestoreTheBoard) {
    ASSERT_NE(startPlay(), nullptr);
    enter(0, 4, 4);
    enter(1, 4, 2);
    enter(2, 4, 6);
    EXPECT_EQ(game_->puzzle().history().count, 4);
    EXPECT_EQ(game_->puzzle().history().position, 3);
    EXPECT_FALSE(game_->hasTouchObject(redoButton(game_)));

    for (int i = 0; i < 3; ++i) game_->callback_btn(SudokuGame::BTN_UNDO);
    EXPECT_EQ(game_->puzzle().history().position, 0);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(game_->puzzle().cells()[4][x].state, CELL_BLANK);
        EXPECT_EQ(cellNode(game_, x, 4), nullptr);
    }
    EXPECT_EQ(undoButton(game_)->getOpacity(), 100);
    EXPECT_FALSE(game_->hasTouchObject(undoButton(game_)));
    EXPECT_EQ(redoButton(game_)->getOpacity(), 255);
    // The selection comes back with the entry: the start was at the centre.
    EXPECT_EQ(game_->puzzle().player().selX, 4);
    EXPECT_EQ(game_->puzzle().player().selY, 4);

    key(engine::KeyCode::E);  // redo by key
    EXPECT_EQ(game_->puzzle().cells()[4][0].num, 4);
    EXPECT_EQ(game_->puzzle().player().selX, 0);
    EXPECT_EQ(cellImage(game_, 0, 4), "ingame/num4.png");

    // A new entry after an undo drops what came after.
    enter(5, 4, 3);
    EXPECT_EQ(game_->puzzle().history().count, 3);
    EXPECT_EQ(game_->puzzle().history().position, 2);
    EXPECT_FALSE(game_->hasTouchObject(redoButton(game_)));
    key(engine::KeyCode::Q);
    key(engine::KeyCode::Q);
    key(engine::KeyCode::Q);
    EXPECT_EQ(game_->puzzle().history().position, 0);
    EXPECT_EQ(count("sound/button_common.ogg"), 3);  // the three button undos only
}

// Undo leaves the blank count as the last change left it: on a board just
// filled, the back key still does nothing after an undo, until a change counts again.
TEST_F(SudokuGamePlay, UndoLeavesTheBlankCountToTheNextChange) {
    ASSERT_NE(startPlay(), nullptr);
    fillBoard();
    key(engine::KeyCode::Q);
    ASSERT_EQ(blanksLeft(game_), 1);
    audio_.clear();
    key(engine::KeyCode::ESCAPE);
    EXPECT_EQ(childrenOf<PopupLayer>(), 0u);
    EXPECT_EQ(count("sound/button_common.ogg"), 0);
    select(0, 0);
    key(engine::KeyCode::BACKSPACE);  // a change: two blanks counted
    key(engine::KeyCode::ESCAPE);
    EXPECT_EQ(childrenOf<PopupLayer>(), 1u);
}

// The last entry and an undo before the next frame: the frame finds a blank
// again and clears nothing; the board plays on and completes later.
TEST_F(SudokuGamePlay, AnUndoInTheFrameOfTheLastEntryClearsNothing) {
    hDataManager* store = hDataManager::SharedInstance();
    const int starsBefore = store->Load_InfoData().star;
    ASSERT_NE(startPlay(), nullptr);
    fillBoard();
    key(engine::KeyCode::Q);
    host_.clear();
    frames(2);
    EXPECT_FALSE(resultShown());
    EXPECT_EQ(store->Load_InfoData().star, starsBefore);
    EXPECT_TRUE(host_.empty());
    EXPECT_EQ(game_->puzzle().cells()[4][8].state, CELL_BLANK);
    EXPECT_TRUE(clock_.running());
    key(engine::KeyCode::ESCAPE);  // a blank is counted: the back key pauses
    EXPECT_EQ(childrenOf<PopupLayer>(), 1u);
    key(engine::KeyCode::ESCAPE);
    frames(12);
    clock_.setRunning(true);
    enter(8, 4, answerAt(8, 4));
    frames(1);
    EXPECT_TRUE(resultShown());
    EXPECT_EQ(store->Load_InfoData().star, starsBefore + 1);
}

TEST_F(SudokuGamePlay, CtrlShortcutsDoWhatTheUndoAndRedoButtonsDo) {
    ASSERT_NE(startPlay(), nullptr);
    const engine::KeyModifiers ctrl{true, false, false};
    const engine::KeyModifiers ctrlShift{true, true, false};
    audio_.clear();
    key(engine::KeyCode::Z, ctrl);  // nothing to undo: the dimmed button does not react
    EXPECT_EQ(count("sound/button_common.ogg"), 0);
    enter(0, 4, 4);
    enter(1, 4, 2);
    key(engine::KeyCode::Z, ctrl);
    EXPECT_EQ(game_->puzzle().history().position, 1);
    EXPECT_EQ(count("sound/button_common.ogg"), 1);
    key(engine::KeyCode::Z, ctrl);
    EXPECT_EQ(game_->puzzle().history().position, 0);
    key(engine::KeyCode::Z, ctrlShift);
    EXPECT_EQ(game_->puzzle().history().position, 1);
    key(engine::KeyCode::Y, ctrl);
    EXPECT_EQ(game_->puzzle().history().position, 2);
    EXPECT_EQ(count("sound/button_common.ogg"), 4);
    key(engine::KeyCode::KEY_5, ctrl);  // not the game's: nothing entered
    EXPECT_EQ(game_->puzzle().history().count, 3);
}

TEST_F(SudokuGamePlay, TheHundredAndFirstEntryDropsTheOldest) {
    ASSERT_NE(startPlay(), nullptr);
    select(0, 4);
    for (int i = 0; i < 100; ++i) key(engine::digitKey(1 + i % 9));
    EXPECT_EQ(game_->puzzle().history().count, 100);
    EXPECT_EQ(game_->puzzle().history().position, 99);
    for (int i = 0; i < 120; ++i) key(engine::KeyCode::Q);
    EXPECT_EQ(game_->puzzle().history().position, 0);
    // The oldest kept entry is the first digit entry, not the loaded stage.
    EXPECT_EQ(game_->puzzle().cells()[4][0].num, 1);
    EXPECT_EQ(game_->puzzle().cells()[4][0].state, CELL_ENTERED);
}

TEST_F(SudokuGamePlay, CompleteDigitsShowOnTheirKeyAndUndoRestoresTheNormalLook) {
    ASSERT_NE(startPlay(), nullptr);
    EXPECT_EQ(keyImage(3), "ingame/button_num4.png");
    enter(0, 4, 4);  // the ninth 4
    EXPECT_EQ(keyImage(3), "ingame/button_full4.png");
    EXPECT_EQ(game_->puzzle().player().full[3], 1);
    key(engine::KeyCode::Q);
    EXPECT_EQ(keyImage(3), "ingame/button_num4.png");
    EXPECT_EQ(game_->puzzle().player().full[3], 0);
    key(engine::KeyCode::E);
    EXPECT_EQ(keyImage(3), "ingame/button_full4.png");
    // Replacing it drops the mark again.
    key(engine::KeyCode::KEY_2);
    EXPECT_EQ(keyImage(3), "ingame/button_num4.png");
    EXPECT_EQ(game_->puzzle().player().full[3], 0);
}

TEST_F(SudokuGamePlay, DigitsOnTheLoadedBoardNineTimesAreCompleteFromTheStart) {
    ASSERT_NE(startPlay(levelWithBlanks({0})), nullptr);  // one 5 to find
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(game_->puzzle().player().full[k], k == 4 ? 0 : 1) << k;
        EXPECT_EQ(keyImage(k), (k == 4 ? "ingame/button_num" : "ingame/button_full") + std::to_string(k + 1) + ".png");
    }
}

TEST_F(SudokuGamePlay, AHintFillsTheSolutionClearsMemosAndCostsOne) {
    ASSERT_NE(startPlay(), nullptr);
    const int hints = hDataManager::SharedInstance()->Load_InfoData().hint;
    ASSERT_GE(hints, 2);
    key(engine::KeyCode::SPACE);
    enter(1, 4, 2);
    key(engine::KeyCode::KEY_8);
    enter(3, 4, 2);  // a peer with memo 2: the answer of (1, 4) is 2
    key(engine::KeyCode::SPACE);
    select(1, 4);
    audio_.clear();
    game_->callback_btn(SudokuGame::BTN_HINT);
    const SudokuData& cell = game_->puzzle().cells()[4][1];
    EXPECT_EQ(cell.num, answerAt(1, 4));
    EXPECT_EQ(cell.state, CELL_ENTERED);
    EXPECT_EQ(game_->puzzle().cells()[4][3].state, CELL_BLANK);  // memo 2 left the peer
    EXPECT_EQ(hDataManager::SharedInstance()->Load_InfoData().hint, hints - 1);
    EXPECT_EQ(count("sound/hint.ogg"), 1);
    EXPECT_EQ(hintCounter(game_)->getNum(), hints - 1);
    EXPECT_FALSE(game_->hasTouchObject(game_->hintButton()));  // the cell now shows a digit
    // Undo brings back the blank cell with its memos.
    key(engine::KeyCode::Q);
    EXPECT_EQ(cell.state, CELL_MEMO);
    EXPECT_EQ(cell.memo[1], 1);
    EXPECT_EQ(cell.memo[7], 1);
    EXPECT_EQ(game_->puzzle().cells()[4][3].memo[1], 1);
}

TEST_F(SudokuGamePlay, WithoutHintsTheButtonOpensTheOutOfHintsOffer) {
    hDataManager* store = hDataManager::SharedInstance();
    store->SaveAddHintCount(-store->Load_InfoData().hint);
    ASSERT_NE(startPlay(), nullptr);
    frames(1);
    EXPECT_EQ(game_->hintButton()->getFileName(), "ingame/button_item_off.png");
    EXPECT_FALSE(hintCounter(game_)->isVisible());
    EXPECT_TRUE(game_->hasTouchObject(game_->hintButton()));
    game_->callback_btn(SudokuGame::BTN_HINT);
    EXPECT_TRUE(store->Load_HintZero());
    EXPECT_EQ(game_->puzzle().cells()[4][4].state, CELL_BLANK);
    // Hints granted while playing show on the next frame.
    store->SaveAddHintCount(5);
    frames(1);
    EXPECT_EQ(game_->hintButton()->getFileName(), "ingame/button_item.png");
    EXPECT_TRUE(hintCounter(game_)->isVisible());
    EXPECT_EQ(hintCounter(game_)->getNum(), 5);
}

TEST_F(SudokuGamePlay, FillingTheBoardByTheRulesClearsTheStageOnce) {
    hDataManager* store = hDataManager::SharedInstance();
    const int starsBefore = store->Load_InfoData().star;
    ASSERT_NE(startPlay(), nullptr);
    enter(0, 0, 5);
    for (int x = 0; x < 9; ++x) enter(x, 4, answerAt(x, 4));
    EXPECT_EQ(blanksLeft(game_), 0);
    EXPECT_FALSE(resultShown());
    host_.clear();
    frames(1);
    EXPECT_TRUE(resultShown());
    EXPECT_EQ(store->Load_InfoData().star, starsBefore + 1);
    EXPECT_EQ(store->Load_Select_Stage(LEVEL_EASY)[0], '1');
    EXPECT_FALSE(store->stageFileCheck());
    ASSERT_EQ(host_.size(), 2u);
    EXPECT_NE(host_[0].find(" 116 " + std::to_string(starsBefore + 1) + " 0"), std::string::npos) << host_[0];
    EXPECT_NE(host_[1].find(" 113 1 "), std::string::npos) << host_[1];
    // The clock stops for good.
    const int time = game_->clockSeconds();
    frames(120);
    EXPECT_EQ(game_->clockSeconds(), time);
    EXPECT_EQ(host_.size(), 2u);  // checked once
}

TEST_F(SudokuGamePlay, AFullBoardWithAConflictFlashesTheBannerAndPlayGoesOn) {
    ASSERT_NE(startPlay(levelWithBlanks({0, 1})), nullptr);  // answers 5 and 3
    enter(0, 0, 3);
    enter(1, 0, 5);
    frames(1);
    EXPECT_FALSE(resultShown());
    EXPECT_EQ(count("sound/error.ogg"), 1);
    EXPECT_EQ(imagesOf(overlays()), (std::vector<std::string>{"error/bar.png", "error/error.png"}));
    EXPECT_FALSE(warnedCells().empty());
    // The banner fades in from nothing, full at 0.7 s, then out again.
    const engine::Node* banner = overlays()->getChildren().back();
    EXPECT_LT(banner->getOpacity(), 64);
    frames(41);
    EXPECT_GT(banner->getOpacity(), 191);
    frames(49);  // 1.4 s later the banner is gone, the warnings stay
    EXPECT_EQ(overlays()->getChildrenCount(), 0u);
    EXPECT_FALSE(warnedCells().empty());
    EXPECT_EQ(count("sound/error.ogg"), 1);
    // Putting it right clears the stage.
    enter(0, 0, 5);
    enter(1, 0, 3);
    frames(1);
    EXPECT_TRUE(resultShown());
}

TEST_F(SudokuGamePlay, TheClockCountsPlaySecondsAndStopsWhilePaused) {
    ASSERT_NE(startPlay(), nullptr);
    frames(60 * 3 + 1);
    EXPECT_EQ(game_->clockSeconds(), 3);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(game_->getChildByTag(9))->getFileName(), "ingame/time_num3.png");
    game_->callback_btn(SudokuGame::BTN_PAUSE);
    EXPECT_FALSE(clock_.running());
    frames(60 * 5);
    EXPECT_EQ(game_->clockSeconds(), 3);
    // From 100 hours on the face stays at 99:59:59 while the count goes on.
    clock_.setRunning(true);
    playSeconds(99 * 3600 + 59 * 60 + 58 - 3);
    EXPECT_EQ(game_->clockSeconds(), 99 * 3600 + 59 * 60 + 58);
    frames(60 * 3);
    EXPECT_GE(game_->clockSeconds(), 100 * 3600);
    const int shown[6] = {9, 9, 5, 9, 5, 9};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(game_->getChildByTag(4 + k))->getFileName(),
                  "ingame/time_num" + std::to_string(shown[k]) + ".png");
    }
}

TEST_F(SudokuGamePlay, AHostPauseRequestOpensOnePausePopup) {
    ASSERT_NE(startPlay(), nullptr);
    SudokuNetwork::ShardeInstance()->m_bPauseRequest = true;
    const std::size_t children = game_->getChildrenCount();
    frames(1);
    EXPECT_FALSE(SudokuNetwork::ShardeInstance()->m_bPauseRequest);
    EXPECT_EQ(game_->getChildrenCount(), children + 1);
    screenstate::popupOpen = true;
    SudokuNetwork::ShardeInstance()->m_bPauseRequest = true;
    frames(1);
    EXPECT_FALSE(SudokuNetwork::ShardeInstance()->m_bPauseRequest);
    EXPECT_EQ(game_->getChildrenCount(), children + 1);
    screenstate::popupOpen = false;
}

TEST_F(SudokuGamePlay, TheBackKeyOpensThePausePopupWhileBlanksRemain) {
    ASSERT_NE(startPlay(), nullptr);
    key(engine::KeyCode::ESCAPE);
    EXPECT_EQ(childrenOf<PopupLayer>(), 1u);
    EXPECT_EQ(count("sound/button_common.ogg"), 1);
    frames(1);
    EXPECT_TRUE(screenstate::popupOpen);
    // With the popup open the scene leaves the key to it.
    key(engine::KeyCode::BACK);
    frames(12);
    EXPECT_LE(childrenOf<PopupLayer>(), 1u);
}

TEST_F(SudokuGamePlay, AClearedStageShowsTheResultAndTheBackKeyIsItsAlone) {
    hDataManager* store = hDataManager::SharedInstance();
    store->SaveAddStarCount(9 - store->Load_InfoData().star);  // the tenth star asks for a review
    ASSERT_NE(startPlay(), nullptr);
    fillBoard();
    frames(1);
    EXPECT_EQ(childrenOf<ResultLayer>(), 1u);
    EXPECT_EQ(childrenOf<NoticePopup>(), 1u);  // the review notice
    EXPECT_TRUE((store->Load_InitData() & hDataManager::kInitWriteReviewBit) != 0);
    screenstate::noticeOpen = false;
    key(engine::KeyCode::BACK);
    EXPECT_EQ(childrenOf<PopupLayer>(), 0u);  // no pause popup under the result
}

// A refused stage says so on its screen, and each way out leads to the main menu once.
enum class WayOut { BackKey, Escape, Tap };

class SudokuGameRefused : public SudokuGamePlay, public testing::WithParamInterface<WayOut> {};

TEST_P(SudokuGameRefused, ARefusedStageSaysSoAndLeadsOutToTheMainMenu) {
    writeAsset("Level/Easy/Easy3", std::string(81, '0'));
    engine::Scene* scene = SudokuGame::scene(shell::servicesWith(clock_), LEVEL_EASY, 3);
    EXPECT_FALSE(SudokuGame::holdsPuzzle(scene));
    engine::Director::getInstance()->runWithScene(scene);
    frames(1);
    // The notice's two lines and nothing else: no board, no picture.
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    const engine::Node* notice = scene->getChildren().front();
    EXPECT_STREQ(notice->kindName(), "RefusedStage");
    using Line = std::tuple<std::string, float, float>;
    std::vector<Line> lines;
    for (engine::Node* child : notice->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child))
            lines.emplace_back(label->getString(), label->getPositionX(), label->getPositionY());
    }
    EXPECT_EQ(lines, (std::vector<Line>{{"This stage could not be loaded.", 240.0f, 420.0f},
                                        {"Tap or press back to return to the menu.", 240.0f, 380.0f}}));
    EXPECT_EQ(notice->getChildrenCount(), lines.size());
    EXPECT_TRUE(host_.empty());  // nothing sent to the host
    EXPECT_TRUE(audio_.empty());
    switch (GetParam()) {
    case WayOut::BackKey: key(engine::KeyCode::BACK); break;
    case WayOut::Escape: key(engine::KeyCode::ESCAPE); break;
    case WayOut::Tap: {
        auto* input = engine::Director::getInstance()->getEventDispatcher();
        input->dispatchTouchBegan(0, {100.0f, 700.0f});
        input->dispatchTouchEnded(0, {100.0f, 700.0f});
        break;
    }
    }
    frames(3);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_NE(dynamic_cast<MainMenu*>(running->getChildren().front()), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "GameSaveFile.plist"));
}

std::string wayOutName(const testing::TestParamInfo<WayOut>& info) {
    switch (info.param) {
    case WayOut::BackKey: return "BackKey";
    case WayOut::Escape: return "Escape";
    case WayOut::Tap: break;
    }
    return "Tap";
}

INSTANTIATE_TEST_SUITE_P(Table, SudokuGameRefused, testing::Values(WayOut::BackKey, WayOut::Escape, WayOut::Tap),
                         wayOutName);

TEST_F(SudokuGamePlay, ChallengeAfterAnotherModesSavedGameStillStartsItsHistory) {
    hDataManager::SharedInstance()->saveCurrentStage(5, LEVEL_HARD);
    ASSERT_TRUE(hDataManager::SharedInstance()->stageFileCheck());
    game_ = startChallenge(kPlayLevel);
    ASSERT_NE(game_, nullptr);
    EXPECT_EQ(game_->puzzle().history().count, 1);
    enter(0, 4, 4);
    EXPECT_TRUE(game_->hasTouchObject(undoButton(game_)));
    game_->callback_btn(SudokuGame::BTN_UNDO);
    EXPECT_EQ(game_->puzzle().cells()[4][0].state, CELL_BLANK);  // back to the untouched puzzle
}

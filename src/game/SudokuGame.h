#pragma once
// The puzzle scene: the 9x9 board loaded from a level file, its given digits,
// the mode banner and the stage number, on the board pictures; and the
// head-up display around it: the clock, the keypad, the memo, eraser, hint,
// undo, redo and pause buttons, and in versus the two players' flags, names
// and gauges.
#include <array>
#include <cstdint>
#include <optional>

#include "shell/CsLayer.h"
#include "engine/Ref.h"
#include "game/BoardGeometry.h"
#include "game/BoardRules.h"
#include "game/History.h"
#include "game/NumKeyType.h"
#include "game/PictureBook.h"
#include "game/Puzzle.h"
#include "shell/Services.h"
#include "game/StageRules.h"
#include "game/SudokuData.h"
#include "shell/SceneFlow.h"
#include "versus/MatchRules.h"

namespace engine {
class EventListenerKeyboard;
class Node;
class Scene;
class Sprite;
}  // namespace engine

class SpriteNumber;

class SudokuGame : public CsLayer {
public:
    // Depths of the scene layer, bottom to top.
    enum Depth {
        DEPTH_BACKGROUND = 0,  // background, board picture, banner, stage digits, versus flags and names
        DEPTH_FRAME = 1,       // board frame and the HUD buttons
        DEPTH_AREA = 2,        // row, column and box highlights
        DEPTH_SAME = 3,        // same-digit highlights
        DEPTH_WARNING = 4,
        DEPTH_MULTI_MARK = 5,
        DEPTH_CURSOR = 6,
        DEPTH_DIGIT = 7,  // digits, memo containers, clock
        DEPTH_MULTI_RESULT = 8,
        DEPTH_MULTI_GAUGE = 9,
        DEPTH_TOP = 12,  // popups, notices, result screen, top container
    };
    // Button ids in the touch map; the digit keys 1..9 are ids 0..8.
    enum ButtonId {
        BTN_ERASER = 9,
        BTN_HINT = 10,
        BTN_MEMO = 11,
        BTN_PAUSE = 101,
        BTN_UNDO = 137,
        BTN_REDO = 138,
    };
    // Tags of HUD children of the scene layer.
    enum HudTag {
        TAG_HINT_BUTTON = 0,
        TAG_MEMO_BUTTON = 2,
        TAG_CLOCK_FIRST_DIGIT = 4,  // hours tens; 4 + k for clock digit k, 9 = seconds units
        TAG_MY_GAUGE = 21,
        TAG_MY_COUNT_TENS = 22,
        TAG_MY_COUNT_ONES = 23,
        TAG_ENEMY_GAUGE = 24,
        TAG_ENEMY_COUNT_TENS = 25,
        TAG_ENEMY_COUNT_ONES = 26,
        TAG_MY_MARK = 27,  // the player's own versus judgement mark
        TAG_NOTICE = 28,   // the in-game notice
    };
    // The result screen's views.
    enum class ResultView { Normal, Challenge };
    static constexpr float kDigitPopScale = 1.3f;
    static constexpr float kDigitPopSeconds = 0.15f;
    static constexpr std::uint8_t kDisabledOpacity = 100;
    static constexpr std::uint8_t kEnabledOpacity = 255;
    static constexpr int kVersusSeconds = 180;
    // After the popups over the scene (priority 1): they hear a key first and
    // leave it to the scene, which then still sees them open.
    static constexpr int kKeyListenerPriority = 2;

    // A new scene holding one new puzzle layer for the mode's stage, using the
    // services given. When its initialisation fails (a missing, short or
    // invalid level file) the scene holds instead a bare layer on which the
    // back key leads to the main menu.
    static engine::Scene* scene(const shell::Services& services, int mode, int stage);
    // Whether the scene holds a puzzle layer: false for a refused stage.
    static bool holdsPuzzle(const engine::Scene* scene);
    static SudokuGame* create(const shell::Services& services, int mode, int stage) {
        return engine::createAutoreleasedWith<SudokuGame>(&SudokuGame::initFor, services, mode, stage);
    }

    SudokuGame() = default;
    ~SudokuGame() override;

    bool initFor(const shell::Services& services, int mode, int stage);
    bool init() override;
    const char* kindName() const override { return "SudokuGame"; }
    void onEnter() override;
    // The back key and the keyboard's cell and digit keys.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    void callback_btn(int id) override;

    // Background, board pictures, the frame, the grid geometry and the HUD.
    void resourceLoad();
    // Loads the scene's stage and draws it. False, with
    // nothing drawn, sent or stored, when the level file is missing or short.
    bool stageCreat();
    // The centre of cell (column x, row y) in scene coordinates.
    engine::Vec2 dataZoneCoord(int x, int y) const;
    // Cell pos (0..8) of box `box` (0..8), both row-major.
    SudokuData* getCelldata(int box, int pos);
    // Draws the digit of a cell whose num is set.
    void createCell(SudokuData* cell);
    // Rebuilds a cell's drawing from its record.
    void refreshCell(SudokuData* cell);
    // The puzzle the scene draws: the board, the player's state and the history.
    game::Puzzle& puzzle() { return m_puzzle; }
    const game::Puzzle& puzzle() const { return m_puzzle; }
    // The mode and the stage played (Challenge: the one it picked; versus:
    // the one the room named).
    int mode() const { return m_iLevel; }
    int stage() const { return m_iStage; }

    // A button that reacts: full opacity, in the touch map with its id.
    void enableButton(engine::Sprite* button, int id);
    // A button that is visible but inert: dimmed, out of the touch map.
    void disableButton(engine::Sprite* button);
    // The hint item button (Easy to Master only), or nullptr.
    engine::Sprite* hintButton() const;

    // Selection and highlights.
    // The board under the finger: the touch-down selects the cell at its point.
    void boardTouched(const AreaTouch& touch);
    // Keeps the selection and redraws the highlights, the cursor and the hint button.
    void SudokuZoneTouch();
    // The highlights, the cursor and the hint button of the selection.
    void drawSelection();
    void selectArea();
    void sameNumCheck();

    // Pencil memos and the keypad's looks, drawn from the puzzle.
    void createMemo(SudokuData* cell, int d);
    void eraseMemo(SudokuData* cell, int d);
    void renewKey(int k);
    void renewAllKey();

    // Checking and completion.
    // The frame's check of the board, and the drawing of a move's conflicts.
    bool correctCheck();
    bool correctCheck(const game::ConflictList& found);
    void removeErrorSpr();
    void blankNum();
    int actualUseBlank() const;
    void initFullNumCheck();

    // Undo and redo.
    void saveUndo();
    void undo();
    void redo();
    // What the undo and redo buttons do: the step, its click, and the save.
    // The desktop's undo and redo shortcuts call these.
    void undoByButton();
    void redoByButton();

    // The game in progress on disk (written after every move, read at load).
    void gameFileSave();
    void gameFileRead();

    // The one-second clock tick and the per-frame game step.
    void timer(float dt);
    void updateGame(float dt);
    // Splits m_iTime into the six clock digits (hours tens first).
    void createTime(int* digits);
    // Versus: the count displays at match start, the judgement of one entry,
    // the recount of correct cells, and the two queue consumers of the frame.
    void multiGageScore();
    void multiCorrectCheck(SudokuData* cell, bool right);
    void multiRightCount();
    void ReceiveDataCheck();
    void SendReceiveDataCheck();

    // Fills the selected cell with its solution and spends a hint.
    void createHint();
    void renewHint();

    // The seconds the clock counts: played so far, or in versus the seconds
    // left. Its face shows at most 99:59:59.
    int clockSeconds() const { return m_iTime; }

private:
    bool m_bResultShown = false;
    int m_iTime = 0;           // elapsed play seconds; in versus the seconds left
    int m_iTimeDigit[6] = {};  // hours tens, hours units, minutes tens/units, seconds tens/units
    int m_iBlankCount = -1;
    int m_iHintCount = 0;
    engine::Sprite* m_cursor = nullptr;
    engine::Sprite* m_numKey[9] = {};

    // The puzzle the scene draws.
    game::Puzzle m_puzzle;
    engine::Node* m_numSprite[9][9] = {};
    engine::Node* m_sameLayer = nullptr;
    engine::Node* m_areaLayer = nullptr;
    engine::Node* m_errorLayer = nullptr;
    // Each cell's warning and the other player's versus mark, once made; they
    // read null once their container is cleared.
    engine::WeakRef<engine::Node> m_warnings[9][9];
    engine::WeakRef<engine::Node> m_enemyMarks[9][9];
    engine::Node* m_topLayer = nullptr;
    engine::Vec2 m_boardOrigin{0.0f, 0.0f};
    engine::Size m_cellSize{0.0f, 0.0f};
    int m_iLevel = 10;
    // Set when the load resumed a saved game instead of starting fresh.
    bool m_bGameResumed = false;

    // The versus counts, the opponent's pending marker command and the
    // match-end flags.
    versus::MultiState m_multi;

    SpriteNumber* m_hintNum = nullptr;
    engine::Sprite* m_boardFrame = nullptr;

    // The undo and redo buttons (none in versus); children of the layer.
    engine::Sprite* m_undoBtn = nullptr;
    engine::Sprite* m_redoBtn = nullptr;
    // Given before init; set for the scene's whole life.
    std::optional<shell::Services> m_services;
    const shell::Services& services() const { return *m_services; }
    int m_iStage = 1;
    game::SceneRules m_rules;  // of the mode
    // The mode and stage the popups over the scene belong to.
    flow::StagePlace place() const { return {m_iLevel, m_iStage}; }
    SudokuData& selectedCell() { return m_puzzle.selected(); }
    bool playing() const;
    // The button actions.
    // A digit key: an entry, or a memo in memo mode.
    void digitKey(int d);
    void drawEntry(const game::MoveResult& result);
    void drawMemo(const game::MoveResult& result);
    // Undo and redo drawn: the cells the history brought back and the keypad.
    void drawRestored(const game::MoveResult& result);
    // The undo and redo buttons after a move recorded a history entry.
    void historyRecorded();
    // The memo `d` taken from each of the cells.
    void dropMemos(const game::CellList& cells, int d);
    void eraseSelected();
    void hintPressed();
    void memoToggle();
    void pausePressed();
    void refreshHintButton();
    void refreshHistoryButtons();
    void setMemoButtonLook();
    // The completion check of a board without blanks, run by the frame step.
    void completionCheck();
    void showWrongBoard();
    void stageCleared();
    // Popups and the result screen.
    void openPausePopup();
    void openHintZeroPopup(bool seenBefore);
    void showResult(ResultView view, int stars);
    bool resultOnTop() const;
    static engine::Node* refusedStageLayer();
    void openReviewNotice();
    // Versus: the intro over the scene, the frame's match steps (false when the
    // frame ends early), the clock's countdown, and a decided match's result.
    void openVersusIntro();
    bool versusFrameStep(float dt);
    void versusClockTick();
    void showVersusResult(int result);
    void startVersusBoard();
    // Board and keypad do nothing in versus until the match runs.
    bool versusBoardLocked() const;

    game::BoardGeometry geometry() const;
    void drawBannerAndStageNumber(int shownStage);
    void buildClock();
    void buildVersusPlayers();
    void buildButtons();
    void buildKeypad();

    // The warnings on the board and a scratch list for the frame's check:
    // the warnings change only when the pairs change.
    void showWarnings(const game::CellMarks& warned);
    game::ConflictList m_shownConflicts;
    game::PictureBook m_pictures;
};

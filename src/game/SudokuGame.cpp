/*
 * Builds the puzzle scene: containers, pictures, clock, buttons and keypad first, then, outside
 * versus, the board from a level file with any matching saved game laid over it. scene() makes the
 * layer, initFor() stores the services, mode and stage, and init() runs the rest in a fixed order.
 * m_puzzle holds the cell records and m_numSprite the node drawn for each; createCell() and
 * refreshCell() bring a node in line with its record. In versus the board stays empty behind the
 * intro. A level that cannot be read ends init() before the timers and the key listener exist.
 */
#include "game/SudokuGame.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "shell/SafeareaManager.h"
#include "shell/SceneFactory.h"
#include "bridge/SudokuNetwork.h"
#include "data/HostMessage.h"
#include "data/PlayClock.h"
#include "data/StageClear.h"
#include "data/hDataManager.h"
#include "engine/Action.h"
#include "engine/Clock.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/ClockFace.h"
#include "game/GameLevel.h"
#include "game/InProgressSave.h"
#include "game/LevelFile.h"
#include "game/SavedGame.h"
#include "game/SpriteNumber.h"
#include "game/StageRules.h"

namespace {

// An empty container node at a depth of the scene layer.
engine::Node* addContainer(engine::Node* parent, int depth) {
    engine::Node* node = engine::Node::create();
    parent->addChild(node, depth);
    return node;
}

// The level file's bytes through the asset search paths; nothing when missing.
std::optional<game::LevelBoard> readLevel(int level, int stage) {
    // An empty path, a name the search paths do not resolve and unreadable bytes all end as
    // nullopt, so stageCreat() has a single failure to test.
    const std::string path = game::levelFilePath(level, stage);
    if (path.empty()) return std::nullopt;
    auto& files = engine::FileUtils::getInstance();
    const std::string full = files.fullPathForFilename(path);
    if (full.empty()) return std::nullopt;
    const auto bytes = files.getDataFromFile(full);
    if (!bytes) return std::nullopt;
    return game::parseLevel(*bytes);
}

engine::Sprite* addSprite(engine::Node* parent, const std::string& image, float x, float y, int depth) {
    engine::Sprite* sprite = engine::Sprite::create(image);
    sprite->setPosition(x, y);
    parent->addChild(sprite, depth);
    return sprite;
}

const engine::Color4B kVersusLabelColour{226, 226, 172, 255};
constexpr float kVersusRowY = 708.0f;
constexpr float kGaugeY = 683.0f;
constexpr float kFlagScale = 0.4f;

}  // namespace

engine::Scene* SudokuGame::scene(const shell::Services& services, int mode, int stage) {
    engine::Scene* scene = shell::makeScene<SudokuGame>(services, mode, stage);
    // A layer whose initialisation fails is not in the scene, so an empty child list marks a
    // refused stage.
    if (scene->getChildren().empty()) scene->addChild(refusedStageLayer());
    return scene;
}

bool SudokuGame::holdsPuzzle(const engine::Scene* scene) {
    if (scene == nullptr) return false;
    for (engine::Node* child : scene->getChildren()) {
        // The layer put in for a refused stage is not a SudokuGame, so the cast tells the two
        // kinds of scene apart.
        if (dynamic_cast<SudokuGame*>(child) != nullptr) return true;
    }
    return false;
}

SudokuGame::~SudokuGame() {
    // Assigning a fresh record frees the cell's memo flags through their unique_ptr. The callbacks
    // set up in init() capture this, so they must be unscheduled before the object is gone.
    for (auto& row : m_puzzle.cells()) {
        for (SudokuData& cell : row) cell = SudokuData{};
    }
    unscheduleUpdate();
    unscheduleAllCallbacks();
}

bool SudokuGame::initFor(const shell::Services& services, int mode, int stage) {
    // services() dereferences this optional, so it must be filled before init() runs; the same
    // goes for the mode, stage and rules that init() branches on.
    m_services.emplace(services);
    m_iLevel = mode;
    m_iStage = stage;
    m_rules = game::sceneRulesFor(mode);
    return init();
}

bool SudokuGame::init() {
    if (!CsLayer::init()) return false;
    // Each container has its own depth, so highlights and warnings put into them stay below the
    // digits at DEPTH_DIGIT, whatever the order in which they are added.
    m_sameLayer = addContainer(this, DEPTH_SAME);
    m_areaLayer = addContainer(this, DEPTH_AREA);
    m_errorLayer = addContainer(this, DEPTH_WARNING);
    m_topLayer = addContainer(this, DEPTH_TOP);
    hDataManager* store = &services().store;
    m_puzzle.setRules(game::rulesFor(m_iLevel));
    // A save a killed run left half done is finished before the clock and the
    // board are read from it.
    game::finishInterruptedSave(store->directory());
    // Must come before the board is loaded: it sets the origin and cell size from which
    // createCell() places digits, and puts the selection on cell (4, 4), which selectedCell()
    // reads below.
    resourceLoad();

    if (m_rules.versus) {
        SudokuNetwork::JniMessage(hostmsg::kMsgBackToScreen, hostmsg::kNoValue);
        // The versus board stays empty until the match starts.
        openVersusIntro();
        services().clock.setRunning(false);
    } else {
        // A stage that cannot be loaded is refused: the scene shows no board.
        if (!stageCreat()) return false;
        initFullNumCheck();
        // The selected cell decides the first highlight: one with a digit marks equal digits, a
        // blank one its area. A memo cell, possible after a resumed game, gets neither here.
        const std::int32_t selected = selectedCell().state;
        if (selected == CELL_GIVEN || selected == CELL_ENTERED) {
            sameNumCheck();
        } else if (selected == CELL_BLANK) {
            selectArea();
        }
        blankNum();
        services().clock.setRunning(true);
        // A game that was not resumed starts its history here, also when a
        // saved game of another mode exists (Challenge never resumes one).
        if (m_bGameResumed) {
            refreshHistoryButtons();
        } else {
            saveUndo();
        }
        if (store->Load_InfoData().hint >= 1) {
            if (engine::Sprite* hint = hintButton()) {
                // A given or entered cell leaves a hint nothing to fill, so the button starts
                // inert there and live on a blank or memo cell. In Challenge hintButton() is null
                // and this is skipped; without hints the look from buildButtons() stays.
                const std::int32_t state = m_puzzle.cells()[m_puzzle.player().selY][m_puzzle.player().selX].state;
                if (state == CELL_GIVEN || state == CELL_ENTERED) {
                    disableButton(hint);
                } else {
                    enableButton(hint, BTN_HINT);
                }
            }
        }
    }

    services().bridge.m_bPauseRequest = false;
    // Scheduled only now, so a refused stage, which returned above, leaves no tick running. The
    // first callback comes once a second, the second, with interval 0, on each frame.
    schedule([this](float dt) { timer(dt); }, 1.0f, "timer");
    schedule([this](float dt) { updateGame(dt); }, 0.0f, "updateGame");
    // In Challenge, pickChallengeStage() left the C generator on the seed of its pick; this
    // reseeds it for later calls of rand().
    std::srand(static_cast<unsigned>(engine::Clock::now()));
    blankNum();

    // The scene's one key route, removed with the scene.
    addKeyListener(kKeyListenerPriority);
    return true;
}

void SudokuGame::resourceLoad() {
    const engine::Size win = getContentSize();  // the layer spans the screen
    const engine::Vec2 centre(win.width / 2.0f, win.height / 2.0f);

    engine::Sprite* background = engine::Sprite::create("ingame/board_bg.png");
    background->setPosition(centre);
    addChild(background);
    const engine::Vec2 bgScale = SafeareaManager::getInstance()->getBgScale();
    background->setScale(bgScale.x, bgScale.y);

    engine::Sprite* board = engine::Sprite::create("ingame/board.png");
    board->setPosition(centre);
    addChild(board);

    buildClock();

    m_boardFrame = engine::Sprite::create("ingame/board3.png");
    m_boardFrame->setPosition(win.width / 2.0f, win.height / 2.0f + 25.0f);
    addChild(m_boardFrame, DEPTH_FRAME);

    if (m_rules.versus) buildVersusPlayers();
    buildButtons();
    buildKeypad();

    addTouchArea(m_boardFrame, [this](const AreaTouch& touch) { boardTouched(touch); });
    // Ids 0 to 8 belong to the digits 1 to 9. buildKeypad() must have filled m_numKey by now.
    for (int k = 0; k < 9; ++k) addTouchObject(m_numKey[k], k);

    // The grid is measured from the frame's position and size, so moving or resizing the frame
    // moves the cells with it. Both fields must be set before dataZoneCoord() places the cursor
    // below.
    const game::BoardGeometry g =
        game::BoardGeometry::fromFrame(m_boardFrame->getPositionX(), m_boardFrame->getPositionY(),
                                       m_boardFrame->getContentSize().width, m_boardFrame->getContentSize().height);
    m_boardOrigin = engine::Vec2(g.origin.x, g.origin.y);
    m_cellSize = engine::Size(g.cellWidth, g.cellHeight);

    m_puzzle.player().selX = 4;
    m_puzzle.player().selY = 4;
    if (m_cursor == nullptr) {
        m_cursor = engine::Sprite::create("ingame/cursor1.png");
        m_cursor->setPosition(dataZoneCoord(4, 4));
        addChild(m_cursor, DEPTH_CURSOR);
    }
}

void SudokuGame::buildClock() {
    addSprite(this, "ingame/time.png", 200.0f, 693.0f, DEPTH_DIGIT);

    hDataManager* store = &services().store;
    // There are three starting times: versus counts down from kVersusSeconds, a solo game saved
    // for this mode and stage goes on from its stored seconds, and otherwise the initial 0 stays.
    if (m_rules.versus) {
        m_iTime = kVersusSeconds;
    } else if (!m_rules.challenge && game::savedGameIs(*store, m_iLevel, m_iStage)) {
        // A damaged record's negative time starts the clock at 0.
        m_iTime = std::max(store->Load_StageTime(), 0);
    }
    // The clock changes pictures every second: all ten are looked up once, here.
    for (int d = 0; d <= 9; ++d) m_pictures.preload(game::clockDigitImage(d));
    // Six digits, hours tens first: 180 seconds, or 00:03:00, gives 0, 0, 0, 3, 0, 0.
    const game::ClockDigits digits = game::clockDigits(m_iTime);
    std::copy(digits.begin(), digits.end(), m_iTimeDigit);

    const bool versus = m_rules.versus;
    const float rightX = versus ? game::kVersusClockRightX : game::kClockRightX;
    const int slots = versus ? game::kVersusClockSlotCount : game::kClockSlotCount;
    for (int slot = 0; slot < slots; ++slot) {
        const float x = game::clockSlotX(rightX, slot);
        // A separator keeps one picture and needs no tag. A digit is tagged by its slot, so that
        // it can be found again among the layer's children when the time changes.
        if (game::isClockSeparator(slot)) {
            addSprite(this, "ingame/time_num10.png", x, game::kClockY, DEPTH_DIGIT);
            continue;
        }
        engine::Sprite* digit = addSprite(this, game::clockDigitImage(m_iTimeDigit[game::clockDigitOfSlot(slot)]), x,
                                          game::kClockY, DEPTH_DIGIT);
        digit->setTag(game::clockTagOfSlot(slot));
    }
}

void SudokuGame::buildVersusPlayers() {
    const float width = getContentSize().width;
    SudokuNetwork* bridge = &services().bridge;

    engine::Sprite* myFlag = engine::Sprite::create(versus::flagImage(bridge->m_strNation));
    myFlag->setScale(kFlagScale);
    myFlag->setPosition(myFlag->getContentSize().width / 2.0f - 6.0f, kVersusRowY);
    addChild(myFlag);
    engine::Sprite* enemyFlag = engine::Sprite::create(versus::flagImage(bridge->m_strEnemyNation));
    enemyFlag->setScale(kFlagScale);
    enemyFlag->setPosition(width - enemyFlag->getContentSize().width / 2.0f + 6.0f, kVersusRowY);
    addChild(enemyFlag);

    engine::Label* me = engine::Label::createWithSystemFont("ME", "Courier", 15.0f);
    me->setTextColor(kVersusLabelColour);
    me->setPosition(60.0f, kVersusRowY);
    addChild(me);
    engine::Label* enemy =
        engine::Label::createWithSystemFont(versus::shownName(bridge->m_strEnemyName), "Courier", 15.0f);
    enemy->setTextColor(kVersusLabelColour);
    enemy->setPosition(width - 105.0f, kVersusRowY);
    addChild(enemy);

    engine::Sprite* myGauge = engine::Sprite::create("multi/gage00.png");
    myGauge->setPosition(myGauge->getContentSize().width / 2.0f + 8.0f, kGaugeY);
    addChild(myGauge, DEPTH_MULTI_GAUGE);
    engine::Sprite* myFill = engine::Sprite::create("multi/gage01.png");
    // The anchor at the left middle pins the left edge at x = 8: raising the x scale from 0
    // extends the fill to the right, and at 0 nothing shows.
    myFill->setAnchorPoint({0.0f, 0.5f});
    myFill->setPosition(8.0f, kGaugeY);
    myFill->setScaleX(0.0f);
    addChild(myFill, DEPTH_MULTI_GAUGE, TAG_MY_GAUGE);

    engine::Sprite* enemyGauge = engine::Sprite::create("multi/gage00.png");
    enemyGauge->setPosition(width - enemyGauge->getContentSize().width / 2.0f - 8.0f, kGaugeY);
    addChild(enemyGauge, DEPTH_MULTI_GAUGE);
    engine::Sprite* enemyFill = engine::Sprite::create("multi/gage01.png");
    // Same left anchor as the player's own fill, so x is the left edge and this gauge also grows
    // from left to right.
    enemyFill->setAnchorPoint({0.0f, 0.5f});
    enemyFill->setPosition(480.0f - enemyFill->getContentSize().width - 8.0f, kGaugeY);
    enemyFill->setScaleX(0.0f);
    addChild(enemyFill, DEPTH_MULTI_GAUGE, TAG_ENEMY_GAUGE);
}

void SudokuGame::buildButtons() {
    if (!m_rules.versus) {
        m_undoBtn = addSprite(this, "ingame/undo.png", 355.0f, 695.0f, DEPTH_FRAME);
        // Undo and redo start dimmed and outside the touch map, unlike pause, which is registered
        // at once. enableButton() later supplies both the opacity and the touch entry.
        m_undoBtn->setOpacity(kDisabledOpacity);
        m_redoBtn = addSprite(this, "ingame/redo.png", 405.0f, 695.0f, DEPTH_FRAME);
        m_redoBtn->setOpacity(kDisabledOpacity);
        addTouchObject(addSprite(this, "ingame/pause.png", 455.0f, 695.0f, DEPTH_FRAME), BTN_PAUSE);
    }

    if (m_rules.solo) {
        const int hints = services().store.Load_InfoData().hint;
        m_hintNum = SpriteNumber::create(hints, "ingame/button_item_num", "png");
        // Without hints the button shows its off picture and the count is hidden, yet the button
        // still enters the touch map, so a tap on it is not lost.
        const bool any = hints >= 1;
        engine::Sprite* hint =
            addSprite(this, any ? "ingame/button_item.png" : "ingame/button_item_off.png", 50.0f, 133.0f, DEPTH_FRAME);
        // hintButton() finds the picture by this tag, as no member points to it.
        hint->setTag(TAG_HINT_BUTTON);
        addTouchObject(hint, BTN_HINT);
        m_hintNum->setVisible(any);
        if (any) m_hintNum->setNum(hints);
        m_hintNum->setPosition(10.0f, 160.0f);
        m_hintNum->setAlign(SpriteNumber::ALIGN_LEFT);
        addChild(m_hintNum, DEPTH_FRAME);
    }

    engine::Sprite* memo = addSprite(this, "ingame/button_memo.png", 50.0f, 44.0f, DEPTH_FRAME);
    memo->setTag(TAG_MEMO_BUTTON);
    addTouchObject(memo, BTN_MEMO);

    addTouchObject(addSprite(this, "ingame/button_eraser.png", 431.0f, 89.0f, DEPTH_FRAME), BTN_ERASER);
}

void SudokuGame::buildKeypad() {
    for (int k = 0; k < 9; ++k) {
        // Three keys to a row, 95 apart, and rows 58 apart. For k = 5, the key of digit 6, x = 146
        // + 95 * 2 = 336 and y = 147 - 58 * 1 = 89.
        m_numKey[k] = addSprite(this, "ingame/button_num" + std::to_string(k + 1) + ".png",
                                146.0f + 95.0f * static_cast<float>(k % 3), 147.0f - 58.0f * static_cast<float>(k / 3),
                                DEPTH_FRAME);
    }
}

bool SudokuGame::stageCreat() {
    const int shownStage = m_iStage;
    if (m_rules.challenge) {
        const engine::TimeOfDay now = engine::Clock::timeOfDay();
        // The pick replaces the stage passed in, so the level read below, the remembered row and
        // stage() all use it.
        m_iStage = game::pickChallengeStage(game::challengeSeed(now.seconds, now.microseconds));
    }
    // Read first, so that a refused stage sends, draws and stores nothing.
    const std::optional<game::LevelBoard> level = readLevel(m_iLevel, m_iStage);
    if (!level) return false;

    SudokuNetwork::JniMessage(hostmsg::kMsgPuzzleCreated, game::levelCreatedSubcode(m_iLevel));
    drawBannerAndStageNumber(shownStage);

    // The level goes in first and its givens are drawn; a saved game is read over it afterwards.
    // The other order would let the level overwrite the player's progress.
    m_puzzle.load(*level);
    for (auto& row : m_puzzle.cells()) {
        for (SudokuData& cell : row) {
            if (cell.state == CELL_GIVEN) createCell(&cell);
        }
    }

    // Only the game this very mode and stage left: a record still naming
    // another stage (its delete failed) must not lay that board onto this one.
    hDataManager* store = &services().store;
    if (m_rules.solo && game::savedGameIs(*store, m_iLevel, m_iStage)) {
        gameFileRead();
        m_bGameResumed = true;
    }

    // Reached only after a successful load, so a refused stage is not remembered.
    progress::rememberStageRow(*store, m_iLevel, m_iStage);
    return true;
}

void SudokuGame::drawBannerAndStageNumber(int shownStage) {
    // Versus and unknown modes get neither banner nor number; Challenge returns further down with
    // its banner alone.
    if (m_rules.versus || !game::isKnownLevel(m_iLevel)) return;
    engine::Sprite* banner = engine::Sprite::create(game::levelBannerImage(m_iLevel));
    if (m_rules.challenge) {
        banner->setPosition(72.0f, 687.0f);
        addChild(banner, DEPTH_BACKGROUND);
        return;
    }
    banner->setPosition(50.0f, 687.0f);
    addChild(banner, DEPTH_BACKGROUND);
    const std::vector<int> digits = game::stageNumberDigits(shownStage);
    for (std::size_t k = 0; k < digits.size(); ++k) {
        engine::Sprite* digit = engine::Sprite::create("ingame/mode_num" + std::to_string(digits[k]) + ".png");
        // Stage 12 gives the digits 1 and 2, at x = 110 and x = 123.
        digit->setPosition(game::stageDigitX(static_cast<int>(k)), game::kStageDigitY);
        addChild(digit, DEPTH_BACKGROUND);
    }
}

game::BoardGeometry SudokuGame::geometry() const {
    // Puts together what resourceLoad() stored; before that call the cell size is still 0.
    game::BoardGeometry g;
    g.origin = {m_boardOrigin.x, m_boardOrigin.y};
    g.cellWidth = m_cellSize.width;
    g.cellHeight = m_cellSize.height;
    return g;
}

engine::Vec2 SudokuGame::dataZoneCoord(int x, int y) const {
    const game::BoardPoint p = geometry().cellCentre(x, y);
    return {p.x, p.y};
}

SudokuData* SudokuGame::getCelldata(int box, int pos) {
    // Box 4, pos 5 is row 4, column 5: the middle box starts at row 3, column 3, and pos 5 lies
    // one row down and two columns right. An index off the board gives null, which createCell()
    // and refreshCell() accept.
    const game::CellIndex index = game::boxCell(box, pos);
    if (index.row < 0 || index.row > 8 || index.column < 0 || index.column > 8) return nullptr;
    return &m_puzzle.cells()[index.row][index.column];
}

void SudokuGame::createCell(SudokuData* cell) {
    if (cell == nullptr || cell->num == 0 || cell->num == 10) return;
    if (cell->x < 0 || cell->x > 8 || cell->y < 0 || cell->y > 8) return;
    if (m_areaLayer != nullptr && m_areaLayer->getChildrenCount() > 0) {
        m_areaLayer->removeAllChildren();
    }
    // A reference into the grid, so the assignments below change m_numSprite itself. The plain
    // pointer does not keep its node alive: it must be cleared after removeFromParent(), or a
    // later call would use a node that may be gone.
    engine::Node*& slot = m_numSprite[cell->y][cell->x];
    if (slot != nullptr) {
        if (m_puzzle.player().memoMode) renewAllKey();
        slot->removeFromParent();
        slot = nullptr;
    }
    engine::Sprite* digit = m_pictures.make(game::digitImage(cell->state == CELL_GIVEN, cell->num));
    slot = digit;
    digit->setPosition(dataZoneCoord(cell->x, cell->y));
    // The digit appears at 1.3 times its size and shrinks to normal within 0.15 seconds.
    digit->setScale(kDigitPopScale);
    digit->runAction(engine::ScaleTo::create(kDigitPopSeconds, 1.0f));
    addChild(digit, DEPTH_DIGIT);
}

void SudokuGame::refreshCell(SudokuData* cell) {
    if (cell == nullptr || cell->x < 0 || cell->x > 8 || cell->y < 0 || cell->y > 8) return;
    engine::Node*& slot = m_numSprite[cell->y][cell->x];
    // The old drawing goes first whatever the state, which is all that a cell turned blank needs.
    // As the slot is then null, createCell() skips its own removal and, in memo mode, the keypad
    // redraw tied to it.
    if (slot != nullptr) {
        slot->removeFromParent();
        slot = nullptr;
    }
    if (cell->state == CELL_GIVEN || cell->state == CELL_ENTERED) {
        createCell(cell);
        sameNumCheck();
    } else if (cell->state == CELL_MEMO && cell->memo) {
        for (int d = 1; d <= 9; ++d) {
            // Flags are indexed from 0 and digits from 1: memo[4] == 1 draws a 5.
            if (cell->memo[d - 1] == 1) createMemo(cell, d);
        }
    }
    // Blank and versus cells show nothing.
}

void SudokuGame::enableButton(engine::Sprite* button, int id) {
    if (button == nullptr) return;
    button->setOpacity(kEnabledOpacity);
    // The check keeps a button that is enabled twice from being registered twice; one already in
    // the touch map keeps the id it has.
    if (!hasTouchObject(button)) addTouchObject(button, id);
}

void SudokuGame::disableButton(engine::Sprite* button) {
    if (button == nullptr) return;
    button->setOpacity(kDisabledOpacity);
    // Dimming alone would leave the button reacting, so it also leaves the touch map;
    // enableButton() needs the id again to put it back.
    removeTouchObject(button);
}

engine::Sprite* SudokuGame::hintButton() const {
    if (!m_rules.solo) return nullptr;
    // The cast turns a missing child into null as well, so callers must test the result.
    return dynamic_cast<engine::Sprite*>(getChildByTag(TAG_HINT_BUTTON));
}

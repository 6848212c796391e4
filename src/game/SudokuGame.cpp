#include "game/SudokuGame.h"

#include <string>

#include "app/SafeareaManager.h"
#include "bridge/SudokuNetwork.h"
#include "data/hDataManager.h"
#include "engine/Action.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/GameLevel.h"
#include "game/LevelFile.h"
#include "game/StageRules.h"

int SudokuGame::m_iStage = 1;
bool SudokuGame::m_bTimer = true;

namespace {

// An empty container node at a depth of the scene layer.
engine::Node* addContainer(engine::Node* parent, int depth)
{
    engine::Node* node = engine::Node::create();
    parent->addChild(node, depth);
    return node;
}

// The level file's bytes through the asset search paths; nothing when missing.
std::optional<game::LevelBoard> readLevel(int level, int stage)
{
    const std::string path = game::levelFilePath(level, stage);
    if (path.empty()) return std::nullopt;
    auto& files = engine::FileUtils::getInstance();
    const std::string full = files.fullPathForFilename(path);
    if (full.empty()) return std::nullopt;
    const auto bytes = files.getDataFromFile(full);
    if (!bytes) return std::nullopt;
    return game::parseLevel(*bytes);
}

}  // namespace

engine::Scene* SudokuGame::scene()
{
    engine::Scene* scene = engine::Scene::create();
    if (SudokuGame* layer = SudokuGame::create()) {
        const engine::Vec2 scale = SafeareaManager::getInstance()->getScreenScale();
        layer->setScale(scale.x, scale.y);
        scene->addChild(layer);
    }
    return scene;
}

SudokuGame::~SudokuGame()
{
    for (auto& row : m_cell) {
        for (SudokuData& cell : row) cell = SudokuData{};
    }
    unscheduleUpdate();
    unscheduleAllCallbacks();
}

bool SudokuGame::init()
{
    if (!CsLayer::init()) return false;
    m_sameLayer = addContainer(this, DEPTH_SAME);
    m_areaLayer = addContainer(this, DEPTH_AREA);
    m_errorLayer = addContainer(this, DEPTH_WARNING);
    m_topLayer = addContainer(this, DEPTH_TOP);
    m_iLevel = hDataManager::SharedInstance()->m_iGameLevel;
    resourceLoad();
    if (m_iLevel == LEVEL_MULTI) {
        // The versus board stays empty until the match starts.
        m_bTimer = false;
        return true;
    }
    // A stage that cannot be loaded is refused: the scene shows no board.
    if (!stageCreat()) return false;
    m_bTimer = true;
    return true;
}

void SudokuGame::resourceLoad()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 centre(win.width / 2.0f, win.height / 2.0f);

    engine::Sprite* background = engine::Sprite::create("ingame/board_bg.png");
    background->setPosition(centre);
    addChild(background);
    const engine::Vec2 bgScale = SafeareaManager::getInstance()->getBgScale();
    background->setScale(bgScale.x, bgScale.y);

    engine::Sprite* board = engine::Sprite::create("ingame/board.png");
    board->setPosition(centre);
    addChild(board);

    m_boardFrame = engine::Sprite::create("ingame/board3.png");
    m_boardFrame->setPosition(win.width / 2.0f, win.height / 2.0f + 25.0f);
    addChild(m_boardFrame, DEPTH_FRAME);
    addTouchObject(m_boardFrame, kBoardId);

    const game::BoardGeometry g =
        game::BoardGeometry::fromFrame(m_boardFrame->getPositionX(), m_boardFrame->getPositionY(),
                                       m_boardFrame->getContentSize().width,
                                       m_boardFrame->getContentSize().height);
    m_boardOrigin = engine::Vec2(g.origin.x, g.origin.y);
    m_cellSize = engine::Size(g.cellWidth, g.cellHeight);

    m_iSelX = 4;
    m_iSelY = 4;
    if (m_cursor == nullptr) {
        m_cursor = engine::Sprite::create("ingame/cursor1.png");
        m_cursor->setPosition(dataZoneCoord(4, 4));
        addChild(m_cursor, DEPTH_CURSOR);
    }
}

bool SudokuGame::stageCreat()
{
    const int shownStage = m_iStage;
    if (m_iLevel == LEVEL_CHALLENGE) {
        const engine::TimeOfDay now = engine::Clock::timeOfDay();
        m_iStage = game::pickChallengeStage(game::challengeSeed(now.seconds, now.microseconds));
    }
    // Read first, so that a refused stage sends, draws and stores nothing.
    const std::optional<game::LevelBoard> level = readLevel(m_iLevel, m_iStage);
    if (!level) return false;

    SudokuNetwork::JniMessage(112, game::levelCreatedSubcode(m_iLevel));
    drawBannerAndStageNumber(shownStage);

    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const game::LevelCell& source = (*level)[static_cast<std::size_t>(9 * r + c)];
            SudokuData& cell = m_cell[r][c];
            cell.x = static_cast<std::int8_t>(c);
            cell.y = static_cast<std::int8_t>(r);
            if (source.given) {
                cell.num = source.num;
                cell.state = CELL_GIVEN;
                createCell(&cell);
            } else {
                cell.num = 0;
                cell.state = CELL_BLANK;
                cell.createMemo();
                cell.answer = source.answer;
            }
        }
    }

    hDataManager* store = hDataManager::SharedInstance();
    // Hook: when store->stageFileCheck() reports a game in progress,
    // gameFileRead() overlays the player's entries, memos, time and history
    // here once resuming exists.

    const int position = game::stageSelectPosition(m_iStage);
    switch (m_iLevel) {
    case LEVEL_EASY: store->Save_EasyIndex(position); break;
    case LEVEL_NORMAL: store->Save_NormalIndex(position); break;
    case LEVEL_HARD: store->Save_HardIndex(position); break;
    case LEVEL_MASTER: store->Save_MaterIndex(position); break;
    default: break;
    }
    return true;
}

void SudokuGame::drawBannerAndStageNumber(int shownStage)
{
    if (m_iLevel == LEVEL_MULTI || !game::isKnownLevel(m_iLevel)) return;
    engine::Sprite* banner = engine::Sprite::create(game::levelBannerImage(m_iLevel));
    if (m_iLevel == LEVEL_CHALLENGE) {
        banner->setPosition(72.0f, 687.0f);
        addChild(banner, DEPTH_BACKGROUND);
        return;
    }
    banner->setPosition(50.0f, 687.0f);
    addChild(banner, DEPTH_BACKGROUND);
    const std::vector<int> digits = game::stageNumberDigits(shownStage);
    for (std::size_t k = 0; k < digits.size(); ++k) {
        engine::Sprite* digit =
            engine::Sprite::create("ingame/mode_num" + std::to_string(digits[k]) + ".png");
        digit->setPosition(game::stageDigitX(static_cast<int>(k)), game::kStageDigitY);
        addChild(digit, DEPTH_BACKGROUND);
    }
}

game::BoardGeometry SudokuGame::geometry() const
{
    game::BoardGeometry g;
    g.origin = {m_boardOrigin.x, m_boardOrigin.y};
    g.cellWidth = m_cellSize.width;
    g.cellHeight = m_cellSize.height;
    return g;
}

engine::Vec2 SudokuGame::dataZoneCoord(int x, int y) const
{
    const game::BoardPoint p = geometry().cellCentre(x, y);
    return {p.x, p.y};
}

SudokuData* SudokuGame::getCelldata(int box, int pos)
{
    const game::CellIndex index = game::boxCell(box, pos);
    if (index.row < 0 || index.row > 8 || index.column < 0 || index.column > 8) return nullptr;
    return &m_cell[index.row][index.column];
}

void SudokuGame::createCell(SudokuData* cell)
{
    if (cell == nullptr || cell->num == 0 || cell->num == 10) return;
    if (cell->x < 0 || cell->x > 8 || cell->y < 0 || cell->y > 8) return;
    if (m_areaLayer != nullptr && m_areaLayer->getChildrenCount() > 0) {
        m_areaLayer->removeAllChildren();
    }
    engine::Node*& slot = m_numSprite[cell->y][cell->x];
    if (slot != nullptr) {
        cell->initMemo();
        // Hook: in memo mode the keypad's memo looks are refreshed here
        // (memoPressCheck, then renewAllKey) once the keypad states exist.
        slot->removeFromParent();
        slot = nullptr;
    }
    const std::string image = cell->state == CELL_GIVEN
                                  ? "ingame/num_b" + std::to_string(cell->num) + ".png"
                                  : "ingame/num" + std::to_string(cell->num) + ".png";
    engine::Sprite* digit = engine::Sprite::create(image);
    slot = digit;
    digit->setPosition(dataZoneCoord(cell->x, cell->y));
    digit->setScale(kDigitPopScale);
    digit->runAction(engine::ScaleTo::create(kDigitPopSeconds, 1.0f));
    addChild(digit, DEPTH_DIGIT);
}

void SudokuGame::refreshCell(SudokuData* cell)
{
    if (cell == nullptr || cell->x < 0 || cell->x > 8 || cell->y < 0 || cell->y > 8) return;
    engine::Node*& slot = m_numSprite[cell->y][cell->x];
    if (slot != nullptr) {
        slot->removeFromParent();
        slot = nullptr;
    }
    if (cell->state == CELL_GIVEN || cell->state == CELL_ENTERED) {
        createCell(cell);
        // Hook: sameNumCheck(), fullNumCheck(cell) and eraseMemoCand(cell)
        // follow here once highlighting, checking and memos exist.
    } else if (cell->state == CELL_MEMO && cell->memo) {
        // Hook: createMemo(cell, d) draws each digit d whose flag is 1 once
        // the memo drawing exists. A memo cell shows no digit.
        cell->num = 0;
    }
    // Blank and versus cells show nothing.
}

void SudokuGame::setTouchObjectOpacity(engine::Sprite* sprite, float opacity)
{
    if (m_pressedId == kBoardId) return;
    CsLayer::setTouchObjectOpacity(sprite, opacity);
}

void SudokuGame::callback_btn(int id)
{
    // Selection and number entry come with the scene's input handling.
    static_cast<void>(id);
}

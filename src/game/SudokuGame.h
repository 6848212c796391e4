#pragma once
// The puzzle scene: the 9x9 board loaded from a level file, its given digits,
// the mode banner and the stage number, on the board pictures.
#include <array>

#include "app/CsLayer.h"
#include "game/BoardGeometry.h"
#include "game/SudokuData.h"

namespace engine {
class Node;
class Scene;
class Sprite;
}  // namespace engine

class SudokuGame : public CsLayer {
public:
    // Depths of the scene layer, bottom to top.
    enum Depth {
        DEPTH_BACKGROUND = 0,   // background, board picture, banner, stage digits
        DEPTH_FRAME = 1,        // board frame and the HUD buttons
        DEPTH_AREA = 2,         // row, column and box highlights
        DEPTH_SAME = 3,         // same-digit highlights
        DEPTH_WARNING = 4,
        DEPTH_MULTI_MARK = 5,
        DEPTH_CURSOR = 6,
        DEPTH_DIGIT = 7,        // digits, memo containers, clock
        DEPTH_MULTI_RESULT = 8,
        DEPTH_MULTI_GAUGE = 9,
        DEPTH_TOP = 12,         // popups, notices, result screen, top container
    };
    static constexpr int kBoardId = 200;
    static constexpr float kDigitPopScale = 1.3f;
    static constexpr float kDigitPopSeconds = 0.15f;

    // The stage the next puzzle scene loads (kept between scenes).
    static int m_iStage;
    // The play clock runs only while this is set.
    static bool m_bTimer;

    // A new scene holding one new puzzle layer; without the layer when its
    // initialisation fails (for example a missing or short level file).
    static engine::Scene* scene();
    static SudokuGame* create() { return engine::createAutoreleased<SudokuGame>(); }

    SudokuGame() = default;
    ~SudokuGame() override;

    bool init() override;
    const char* kindName() const override { return "SudokuGame"; }
    // The board frame never dims while pressed.
    void setTouchObjectOpacity(engine::Sprite* sprite, float opacity) override;
    void callback_btn(int id) override;

    // Background, board pictures, the frame and the grid geometry.
    void resourceLoad();
    // Loads the stage named by m_iLevel and m_iStage and draws it. False, with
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

    // Board: [row][column].
    SudokuData m_cell[9][9];
    engine::Node* m_numSprite[9][9] = {};
    engine::Vec2 m_boardOrigin{0.0f, 0.0f};
    engine::Size m_cellSize{0.0f, 0.0f};

    engine::Node* m_sameLayer = nullptr;
    engine::Node* m_areaLayer = nullptr;
    engine::Node* m_errorLayer = nullptr;
    engine::Node* m_topLayer = nullptr;
    engine::Sprite* m_cursor = nullptr;
    engine::Sprite* m_boardFrame = nullptr;
    int m_iSelX = 0;
    int m_iSelY = 0;
    bool m_bMemo = false;
    int m_iLevel = 10;

private:
    game::BoardGeometry geometry() const;
    void drawBannerAndStageNumber(int shownStage);
};

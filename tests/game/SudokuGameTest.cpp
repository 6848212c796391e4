// The puzzle scene loading real level files through the asset search path,
// with a real 434 x 434 board frame picture (cells of 48 x 48).
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "data/PlayClock.h"
#include "engine/EventDispatcher.h"
#include "game/GameLevel.h"
#include "game/StageRules.h"

// The tests here share one order of work: put the level file in the asset folder, call start(),
// then inspect the scene it returns. The file has to come first, because start() returns nullptr
// when the mode and stage have no valid level file; the versus board is the exception and starts
// without one. Pictures, safe area scales and virtual time are likewise set before start(), since
// the scene takes them in while it is built. The parameterised suites below derive from this
// fixture and only add a table row per run.
class SudokuGameTest : public GameSceneFixture {};

// Compares the two kinds of cell a level file yields. A given holds its digit in num and has no
// memo array, so code that touches memo must check the state or the pointer first; a blank keeps
// num at 0, has its solution in answer and owns a memo array.
TEST_F(SudokuGameTest, LoadsGivensAndBlanksIntoTheBoard) {
    // The trailing newline checks that bytes after the 81 cells do not make the file invalid.
    writeAsset("Level/Easy/Easy12", kLevel + "\n");
    SudokuGame* game = start(LEVEL_EASY, 12);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->mode(), LEVEL_EASY);
    for (int c = 0; c < 9; ++c) {
        const SudokuData& given = game->puzzle().cells()[0][c];
        EXPECT_EQ(given.x, c);
        EXPECT_EQ(given.y, 0);
        EXPECT_EQ(given.num, c + 1);
        EXPECT_EQ(given.state, CELL_GIVEN);
        EXPECT_EQ(given.memo, nullptr);
        const SudokuData& blank = game->puzzle().cells()[1][c];
        EXPECT_EQ(blank.y, 1);
        EXPECT_EQ(blank.num, 0);
        EXPECT_EQ(blank.answer, c + 1);
        EXPECT_EQ(blank.state, CELL_BLANK);
        EXPECT_NE(blank.memo, nullptr);
        // A blank has no node at all, so a null from cellNode is the normal result for an empty
        // cell.
        EXPECT_EQ(cellNode(game, c, 1), nullptr);
    }
    EXPECT_EQ(game->puzzle().cells()[8][8].answer, 5);
    EXPECT_TRUE(clock_.running());
    // Nine pictures for the whole board means that only row 0 is drawn as givens.
    EXPECT_EQ(countSprites(game, "ingame/num_b"), 9u);
}

TEST_F(SudokuGameTest, GivensPopIntoPlaceAtTheirCellCentres) {
    writeAsset("Level/Easy/Easy12", kLevel);
    SudokuGame* game = start(LEVEL_EASY, 12);
    ASSERT_NE(game, nullptr);
    // The grid's top left corner at (23, 642), cells of 48 x 48.
    EXPECT_FLOAT_EQ(game->dataZoneCoord(0, 0).x, 23.0f + 24.0f);
    EXPECT_FLOAT_EQ(game->dataZoneCoord(0, 0).y, 642.0f - 24.0f);
    // Cells (0,0) and (1,1) lie in the same 3 x 3 box, so their distance is exactly one cell size,
    // with no gap between boxes mixed in.
    EXPECT_FLOAT_EQ(game->dataZoneCoord(1, 1).x - game->dataZoneCoord(0, 0).x, 48.0f);
    EXPECT_FLOAT_EQ(game->dataZoneCoord(0, 0).y - game->dataZoneCoord(1, 1).y, 48.0f);
    for (int c = 0; c < 9; ++c) {
        engine::Node* digit = cellNode(game, c, 0);
        ASSERT_NE(digit, nullptr);
        EXPECT_EQ(static_cast<engine::Sprite*>(digit)->getFileName(), "ingame/num_b" + std::to_string(c + 1) + ".png");
        EXPECT_EQ(digit->getLocalZOrder(), SudokuGame::DEPTH_DIGIT);
        // The integer division c / 3 adds one pixel for each box border to the left of the column:
        // 0 for columns 0 to 2, 1 for 3 to 5, 2 for 6 to 8. Column 4 lands on 23 + 192 + 24 + 1 =
        // 240, the middle of the scene.
        EXPECT_FLOAT_EQ(digit->getPositionX(), 23.0f + 48.0f * c + 24.0f + static_cast<float>(c / 3));
        EXPECT_FLOAT_EQ(digit->getPositionY(), 642.0f - 24.0f);
        // Checked before any frame has run, while the digit still has the enlarged scale its pop
        // starts from.
        EXPECT_FLOAT_EQ(digit->getScaleX(), SudokuGame::kDigitPopScale);
    }
    frames(12);  // 0.2 s: the pop is over
    EXPECT_FLOAT_EQ(cellNode(game, 4, 0)->getScaleX(), 1.0f);
}

// Pins the mapping from cell to scene position, then the lookup by box and place within the box.
// Nine cells of 48 make 432, and the two one-pixel gaps between boxes fill the 434 of the frame.
TEST_F(SudokuGameTest, CellCentresAndBoxesOnTheScene) {
    writeAsset("Level/Easy/Easy1", kLevel);
    SudokuGame* game = start(LEVEL_EASY, 1);
    ASSERT_NE(game, nullptr);
    const engine::Vec2 first = game->dataZoneCoord(0, 0);
    EXPECT_FLOAT_EQ(first.x, 23.0f + 24.0f);
    EXPECT_FLOAT_EQ(first.y, 642.0f - 24.0f);
    const engine::Vec2 fourth = game->dataZoneCoord(3, 0);
    // Column 3 is the first one past a box border, so one pixel is added: 23 + 168 + 1 = 192.
    EXPECT_FLOAT_EQ(fourth.x, 23.0f + 3.5f * 48.0f + 1.0f);
    const engine::Vec2 last = game->dataZoneCoord(8, 8);
    EXPECT_FLOAT_EQ(last.x, 23.0f + 8.5f * 48.0f + 2.0f);
    // Scene y grows upwards while rows count downwards, so the gaps are subtracted here: 642 - 408
    // - 2 = 232.
    EXPECT_FLOAT_EQ(last.y, 642.0f - 8.5f * 48.0f - 2.0f);
    EXPECT_EQ(game->getCelldata(4, 4), &game->puzzle().cells()[4][4]);
    // The arguments are the box and the place in it, both counted row by row from 0, whereas
    // cells() is indexed by row and then column. Box 8 starts at row 6, column 6.
    EXPECT_EQ(game->getCelldata(8, 0), &game->puzzle().cells()[6][6]);
    // Box 2 covers rows 0 to 2 and columns 6 to 8; place 5 is its second row and third column,
    // hence row 1, column 8.
    EXPECT_EQ(game->getCelldata(2, 5), &game->puzzle().cells()[1][8]);
    // The cursor starts on the centre cell.
    ASSERT_NE(cursorOf(game), nullptr);
    EXPECT_FLOAT_EQ(cursorOf(game)->getPositionX(), game->dataZoneCoord(4, 4).x);
    EXPECT_FLOAT_EQ(cursorOf(game)->getPositionY(), game->dataZoneCoord(4, 4).y);
    EXPECT_EQ(game->puzzle().player().selX, 4);
    EXPECT_EQ(game->puzzle().player().selY, 4);
}

// One row of the banner table: the mode and stage to start, and what the scene must show and send
// for them. digitXs and digits run from left to right and need the same length, because the number
// of digit sprites is checked against digits and their positions against digitXs.
struct BannerCase {
    int level;
    int stage;
    const char* banner;
    std::vector<float> digitXs;
    std::vector<int> digits;
    // The second number of the message sent to the host; it differs by mode, from 20 for easy to
    // 23 for master.
    int subcode;
};

class SudokuGameBanner : public SudokuGameTest, public testing::WithParamInterface<BannerCase> {};

TEST_P(SudokuGameBanner, BannerStageDigitsAndTheCreatedMessage) {
    const BannerCase& c = GetParam();
    writeAsset(game::levelFilePath(c.level, c.stage), kLevel);
    SudokuGame* game = start(c.level, c.stage);
    ASSERT_NE(game, nullptr);
    engine::Sprite* banner = findSprite(game, c.banner);
    ASSERT_NE(banner, nullptr);
    EXPECT_FLOAT_EQ(banner->getPositionX(), 50.0f);
    EXPECT_FLOAT_EQ(banner->getPositionY(), 687.0f);
    EXPECT_EQ(banner->getLocalZOrder(), 0);
    ASSERT_EQ(countSprites(game, "ingame/mode_num"), c.digits.size());
    for (std::size_t k = 0; k < c.digits.size(); ++k) {
        // The lookup is by file name, so a repeated digit can find the same sprite more than once:
        // the three zeros of stage 2000 all ask for mode_num0. Positions are therefore collected
        // separately below.
        engine::Sprite* digit = findSprite(game, "ingame/mode_num" + std::to_string(c.digits[k]) + ".png");
        ASSERT_NE(digit, nullptr) << k;
        EXPECT_EQ(digit->getLocalZOrder(), 0);
        EXPECT_FLOAT_EQ(digit->getPositionY(), 688.0f);
    }
    std::vector<float> xs;
    for (engine::Node* child : game->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->getFileName().rfind("ingame/mode_num", 0) == 0) {
            xs.push_back(sprite->getPositionX());
        }
    }
    // Compares order as well as values, so the digit sprites must be added from left to right.
    EXPECT_EQ(xs, c.digitXs);
    // The whole list is compared, so the start must send exactly this one message and nothing
    // before or after it.
    EXPECT_EQ(host_, (std::vector<std::string>{"com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V 112 " +
                                               std::to_string(c.subcode) + " 0"}));
}

// Digits start at x 110 and advance by 13, so stage 1234 ends at 110 + 3 * 13 = 149. Stage 0 shows
// the banner and still sends the message, but has no digits.
INSTANTIATE_TEST_SUITE_P(
    Table, SudokuGameBanner,
    testing::Values(
        BannerCase{LEVEL_EASY, 5, "ingame/mode_easy.png", {110.0f}, {5}, 20},
        BannerCase{LEVEL_NORMAL, 1234, "ingame/mode_normal.png", {110.0f, 123.0f, 136.0f, 149.0f}, {1, 2, 3, 4}, 21},
        BannerCase{LEVEL_HARD, 12, "ingame/mode_hard.png", {110.0f, 123.0f}, {1, 2}, 22},
        BannerCase{LEVEL_MASTER, 2000, "ingame/mode_master.png", {110.0f, 123.0f, 136.0f, 149.0f}, {2, 0, 0, 0}, 23},
        BannerCase{LEVEL_EASY, 0, "ingame/mode_easy.png", {}, {}, 20}));

// Starting a stage stores a position for its own mode only, one array slot per mode in the order
// of modes[]. Neighbouring stages can share a position: 16 and 20 both give 2, and 1991 and 1992
// both give 494.
TEST_F(SudokuGameTest, StoresTheStageSelectPositionOfItsMode) {
    const int modes[] = {LEVEL_EASY, LEVEL_NORMAL, LEVEL_HARD, LEVEL_MASTER};
    const int stages[] = {16, 20, 1991, 1992};
    for (int i = 0; i < 4; ++i) {
        writeAsset(game::levelFilePath(modes[i], stages[i]), kLevel);
        ASSERT_NE(start(modes[i], stages[i]), nullptr);
    }
    const auto rows = hDataManager::SharedInstance()->Load_StageIndex();
    EXPECT_EQ(rows, (std::array<std::int32_t, 4>{2, 2, 494, 494}));
}

TEST_F(SudokuGameTest, ChallengePicksAStageFromTheClock) {
    for (std::int64_t epoch : {1'700'000'000LL, 1'700'000'001LL, 1'234'567'890LL}) {
        // Virtual time has to be set before both the prediction below and start(), so that the
        // test and the scene derive the same seed from the same moment.
        engine::Clock::useVirtualTime(epoch);
        const engine::TimeOfDay now = engine::Clock::timeOfDay();
        const int expected = game::pickChallengeStage(game::challengeSeed(now.seconds, now.microseconds));
        ASSERT_GE(expected, 1);
        ASSERT_LE(expected, 200);
        // The level can only be written once the stage is predicted, since start() needs the file
        // of the stage the scene picks by itself.
        writeAsset(game::levelFilePath(LEVEL_CHALLENGE, expected), kLevel);
        host_.clear();
        // The 777 is a stage that must be ignored: challenge replaces it with its own pick from 1
        // to 200.
        SudokuGame* game = start(LEVEL_CHALLENGE, 777);
        ASSERT_NE(game, nullptr) << epoch;
        // The scene must report the picked stage, not the one passed in.
        EXPECT_EQ(game->stage(), expected);
        EXPECT_EQ(countSprites(game, "ingame/num_b"), 9u);
        engine::Sprite* banner = findSprite(game, "ingame/mode_challenge.png");
        ASSERT_NE(banner, nullptr);
        EXPECT_FLOAT_EQ(banner->getPositionX(), 72.0f);
        EXPECT_FLOAT_EQ(banner->getPositionY(), 687.0f);
        EXPECT_EQ(countSprites(game, "ingame/mode_num"), 0u);  // no stage number
        EXPECT_EQ(host_.back(), "com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V 112 24 0");
    }
    // Challenge stores no stage-select position.
    EXPECT_EQ(hDataManager::SharedInstance()->Load_StageIndex(), (std::array<std::int32_t, 4>{}));
}

// A versus start loads no level, so no file is written here. The cells exist but have no memo
// arrays, unlike the blanks of a loaded level, and the play clock does not run yet.
TEST_F(SudokuGameTest, VersusBoardStaysEmptyUntilTheMatch) {
    SudokuGame* game = start(LEVEL_MULTI, 3);
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(clock_.running());
    for (const auto& row : game->puzzle().cells()) {
        for (const SudokuData& cell : row) {
            EXPECT_EQ(cell.state, CELL_BLANK);
            EXPECT_EQ(cell.memo, nullptr);
        }
    }
    // The prefix covers both the num_b pictures of givens and the num pictures of entered digits,
    // so no digit of either kind may be present.
    EXPECT_EQ(countSprites(game, "ingame/num"), 0u);
    EXPECT_EQ(countSprites(game, "ingame/mode_"), 0u);
}

// A refused start must leave no trace: no scene, no host message, no changed stage position and no
// saved game files. Easy 99 and mode 15 have no file here, while the other three have one that is
// empty, 80 bytes instead of 81, or holds a character that is not a cell.
TEST_F(SudokuGameTest, AMissingShortOrInvalidLevelFileIsRefusedAndNothingIsStored) {
    hDataManager* store = hDataManager::SharedInstance();
    // Read before the failed starts, so the comparison at the end holds whether or not the file
    // already existed.
    const std::string rowsBefore = readData("save_15.plist");
    writeAsset("Level/Hard/Hard30", kLevel.substr(0, 80));  // one byte short
    writeAsset("Level/Master/Master31", "");
    writeAsset("Level/Normal/Normal32", "." + kLevel.substr(1));  // a dot where a cell belongs
    for (const auto& [level, stage] :
         {std::pair<int, int>{LEVEL_EASY, 99}, std::pair<int, int>{LEVEL_HARD, 30},
          std::pair<int, int>{LEVEL_MASTER, 31}, std::pair<int, int>{LEVEL_NORMAL, 32}, std::pair<int, int>{15, 1}}) {
        host_.clear();
        EXPECT_EQ(start(level, stage), nullptr) << level << "/" << stage;
        EXPECT_TRUE(host_.empty()) << level;  // no "puzzle created" message
    }
    EXPECT_EQ(readData("save_15.plist"), rowsBefore);
    EXPECT_EQ(store->Load_StageIndex(), (std::array<std::int32_t, 4>{}));
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "GameSaveFile.plist"));
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "undoData.dat"));
}

// createCell draws from the record and replaces an earlier drawing, while refreshCell also removes
// the drawing when the record has become blank. Neither may leave a second node behind, as lookups
// by cell expect one at most.
TEST_F(SudokuGameTest, CreateAndRefreshCellKeepOneNodePerCell) {
    writeAsset("Level/Easy/Easy1", kLevel);
    SudokuGame* game = start(LEVEL_EASY, 1);
    ASSERT_NE(game, nullptr);
    SudokuData* cell = &game->puzzle().cells()[1][0];
    cell->memo[2] = 1;
    cell->num = 7;
    cell->state = CELL_ENTERED;
    game->createCell(cell);
    engine::Node* first = cellNode(game, 0, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(static_cast<engine::Sprite*>(first)->getFileName(), "ingame/num7.png");
    game->createCell(cell);  // drawn again: the old node goes
    EXPECT_EQ(countSprites(game, "ingame/num7.png"), 1u);

    cell->num = 0;
    cell->state = CELL_BLANK;
    // After changing a record directly, the caller has to ask for the redraw; until then the 7
    // would stay on the board.
    game->refreshCell(cell);
    EXPECT_EQ(cellNode(game, 0, 1), nullptr);
    EXPECT_EQ(countSprites(game, "ingame/num7.png"), 0u);

    cell->num = 10;  // 10 draws nothing
    cell->state = CELL_ENTERED;
    game->createCell(cell);
    EXPECT_EQ(cellNode(game, 0, 1), nullptr);
}

TEST_F(SudokuGameTest, TheBoardFrameNeverDimsWhilePressed) {
    writeAsset("Level/Easy/Easy1", kLevel);
    SudokuGame* game = start(LEVEL_EASY, 1);
    ASSERT_NE(game, nullptr);
    auto& input = *engine::Director::getInstance()->getEventDispatcher();
    // The point is the centre of column 2, row 6, which is (143, 328) with the default frame: 23 +
    // 2.5 * 48 and 642 - 6.5 * 48 - 2.
    const engine::Vec2 at = game->dataZoneCoord(2, 6);
    input.dispatchTouchBegan(0, at);
    // The board selected the cell under the finger at touch-down.
    EXPECT_EQ(game->puzzle().player().selX, 2);
    EXPECT_EQ(game->puzzle().player().selY, 6);
    EXPECT_EQ(boardFrameOf(game)->getOpacity(), 255);
    input.dispatchTouchEnded(0, at);
    EXPECT_EQ(boardFrameOf(game)->getOpacity(), 255);
    // Counted over the start, the press and the release together, so the cursor sound belongs to
    // the touch-down alone and must not repeat on release.
    EXPECT_EQ(std::count(audio_.begin(), audio_.end(), "effect sound/cursor.ogg"), 1);
}

// The two scales have different targets: the screen scale goes to the scene node and the
// background scale to the background picture only. They are uneven in x and y so that swapped axes
// would show.
TEST_F(SudokuGameTest, BoardPicturesLieInDepthOrderAndFollowTheSafeAreaScales) {
    SafeareaManager::getInstance()->setScreenScale({0.9f, 0.95f});
    SafeareaManager::getInstance()->setBgScale({1.25f, 1.5f});
    writeAsset("Level/Easy/Easy12", kLevel);
    SudokuGame* game = start(LEVEL_EASY, 12);
    ASSERT_NE(game, nullptr);
    EXPECT_FLOAT_EQ(game->getScaleX(), 0.9f);
    EXPECT_FLOAT_EQ(game->getScaleY(), 0.95f);

    // Depth 0 in the order of adding: background, board picture, banner, stage digits.
    std::vector<std::string> bottom;
    // Pictures at equal depth are drawn in the order they were added, so the order of this list
    // matters and it is not sorted.
    for (engine::Node* child : game->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite != nullptr && child->getLocalZOrder() == SudokuGame::DEPTH_BACKGROUND) {
            bottom.push_back(sprite->getFileName());
        }
    }
    EXPECT_EQ(bottom, (std::vector<std::string>{"ingame/board_bg.png", "ingame/board.png", "ingame/mode_easy.png",
                                                "ingame/mode_num1.png", "ingame/mode_num2.png"}));
    engine::Sprite* background = findSprite(game, "ingame/board_bg.png");
    EXPECT_FLOAT_EQ(background->getPositionX(), 240.0f);
    EXPECT_FLOAT_EQ(background->getPositionY(), 400.0f);
    EXPECT_FLOAT_EQ(background->getScaleX(), 1.25f);
    EXPECT_FLOAT_EQ(background->getScaleY(), 1.5f);
    engine::Sprite* board = findSprite(game, "ingame/board.png");
    EXPECT_FLOAT_EQ(board->getPositionX(), 240.0f);
    EXPECT_FLOAT_EQ(board->getPositionY(), 400.0f);
    // The board picture keeps scale 1, because the grid is laid out from unscaled frame sizes and
    // stretching the picture would move its lines off the cells.
    EXPECT_FLOAT_EQ(board->getScaleX(), 1.0f);

    // The frame, 25 above the centre, is the board's touch target.
    engine::Sprite* frame = boardFrameOf(game);
    ASSERT_EQ(countSprites(game, "ingame/board3.png"), 1u);
    EXPECT_FLOAT_EQ(frame->getPositionX(), 240.0f);
    EXPECT_FLOAT_EQ(frame->getPositionY(), 425.0f);
    EXPECT_EQ(frame->getLocalZOrder(), SudokuGame::DEPTH_FRAME);
    EXPECT_EQ(touchId(*game, frame), CsLayer::kAreaId);

    // The containers of the highlights, the same-digit marks, the warnings and
    // the overlays, one at each of their depths, in that order.
    std::vector<int> containers;
    for (engine::Node* child : game->getChildren()) {
        // The kind name separates plain container nodes from sprites, which are nodes as well. A
        // new plain child of the scene would add to this list.
        if (std::string(child->kindName()) == "Node") containers.push_back(child->getLocalZOrder());
    }
    std::sort(containers.begin(), containers.end());
    EXPECT_EQ(containers, (std::vector<int>{2, 3, 4, 12}));
    ASSERT_EQ(countSprites(game, "ingame/cursor1.png"), 1u);
    EXPECT_EQ(cursorOf(game)->getLocalZOrder(), SudokuGame::DEPTH_CURSOR);
}

// Uses a frame that is not square, so that width and height cannot be confused: 9 * 33 + 2 = 299
// and 9 * 27 + 2 = 245.
TEST_F(SudokuGameTest, GridGeometryFollowsTheFrameSize) {
    // A 299 x 245 frame at (240, 425): cells of 33 x 27.
    ASSERT_TRUE(writeTestPng(assetDir() / "ingame/board3.png", 299, 245));
    writeAsset("Level/Easy/Easy1", kLevel);
    SudokuGame* game = start(LEVEL_EASY, 1);
    ASSERT_NE(game, nullptr);
    // The grid's top left corner at (240 - 149.5, 425 + 122.5).
    const engine::Vec2 first = game->dataZoneCoord(0, 0);
    EXPECT_FLOAT_EQ(first.x, 240.0f - 149.5f + 16.5f);
    EXPECT_FLOAT_EQ(first.y, 425.0f + 122.5f - 13.5f);
    EXPECT_FLOAT_EQ(game->dataZoneCoord(1, 1).x - first.x, 33.0f);
    EXPECT_FLOAT_EQ(first.y - game->dataZoneCoord(1, 1).y, 27.0f);
    const engine::Vec2 centre = game->dataZoneCoord(4, 4);
    // This works out as 90.5 + 148.5 + 1 = 240, and the y below as 547.5 - 121.5 - 1 = 425, so the
    // centre cell sits exactly on the centre of the frame.
    EXPECT_FLOAT_EQ(centre.x, 90.5f + 4.5f * 33.0f + 1.0f);
    EXPECT_FLOAT_EQ(centre.y, 547.5f - 4.5f * 27.0f - 1.0f);
    EXPECT_FLOAT_EQ(cursorOf(game)->getPositionX(), centre.x);
    EXPECT_FLOAT_EQ(cursorOf(game)->getPositionY(), centre.y);
}

TEST_F(SudokuGameTest, DrawingADigitClearsTheAreaHighlights) {
    writeAsset("Level/Easy/Easy1", kLevel);
    SudokuGame* game = start(LEVEL_EASY, 1);
    ASSERT_NE(game, nullptr);
    SudokuData* cell = &game->puzzle().cells()[1][4];
    engine::Node* area = layerAt(game, SudokuGame::DEPTH_AREA);
    ASSERT_NE(area, nullptr);
    area->removeAllChildren();  // the centre cell's own highlights
    // A single marker sprite gives a known count of 1, so the checks below show whether createCell
    // emptied the container.
    area->addChild(engine::Sprite::create("ingame/area.png"));

    cell->num = 0;  // nothing to draw: the highlights stay
    cell->state = CELL_ENTERED;
    game->createCell(cell);
    EXPECT_EQ(area->getChildrenCount(), 1u);
    EXPECT_EQ(cellNode(game, 4, 1), nullptr);

    cell->num = 3;
    // The state is still CELL_ENTERED from above; only the digit changes from 0 to 3, and that
    // alone makes createCell draw and clear.
    game->createCell(cell);
    EXPECT_EQ(area->getChildrenCount(), 0u);
    engine::Node* digit = cellNode(game, 4, 1);
    ASSERT_NE(digit, nullptr);
    EXPECT_EQ(digit->getParent(), game);
    EXPECT_EQ(digit->getLocalZOrder(), SudokuGame::DEPTH_DIGIT);
    EXPECT_FLOAT_EQ(digit->getPositionX(), game->dataZoneCoord(4, 1).x);
    EXPECT_FLOAT_EQ(digit->getPositionY(), game->dataZoneCoord(4, 1).y);
    EXPECT_FLOAT_EQ(digit->getScaleY(), SudokuGame::kDigitPopScale);
    frames(12);  // 0.2 s: the pop is over
    EXPECT_FLOAT_EQ(digit->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(digit->getScaleY(), 1.0f);
}

// One row of the refresh table: the record given to the cell, the picture expected for it and the
// digit left in the record. Every row expects num to stay as it was, since refreshing redraws the
// cell without editing it.
struct RefreshCase {
    int state;
    int num;
    const char* image;  // nullptr: nothing drawn
    int numAfter;
};

class SudokuGameRefresh : public SudokuGameTest, public testing::WithParamInterface<RefreshCase> {};

TEST_P(SudokuGameRefresh, RebuildsTheCellFromItsRecord) {
    const RefreshCase& c = GetParam();
    writeAsset("Level/Easy/Easy1", kLevel);
    SudokuGame* game = start(LEVEL_EASY, 1);
    ASSERT_NE(game, nullptr);
    SudokuData* cell = &game->puzzle().cells()[1][2];
    // An old drawing of the cell, then the record changes.
    cell->num = 8;
    cell->state = CELL_ENTERED;
    game->createCell(cell);
    engine::Node* old = cellNode(game, 2, 1);
    ASSERT_NE(old, nullptr);
    // refreshCell detaches the old node, which could free it; the extra reference keeps it alive
    // for the parent check and is given back right after.
    old->retain();
    // Set for every row, so the table also shows that a memo mark is drawn only in the memo state:
    // the entered 9 appears as a digit despite it.
    cell->memo[6] = 1;
    cell->num = static_cast<std::int8_t>(c.num);
    cell->state = c.state;

    game->refreshCell(cell);
    EXPECT_EQ(old->getParent(), nullptr);
    old->release();
    EXPECT_EQ(cell->num, c.numAfter);
    // One node per cell: the nine givens of row 0, and this cell's digit, if any.
    const bool digitDrawn = c.image != nullptr && std::string(c.image).rfind("ingame/num", 0) == 0;
    // The memo picture is named cell_memo, outside the counted prefix, so a memo cell leaves the
    // count at 9 like a cell with nothing drawn.
    EXPECT_EQ(countSprites(game, "ingame/num"), digitDrawn ? 10u : 9u);
    if (c.image == nullptr) {
        EXPECT_EQ(cellNode(game, 2, 1), nullptr);
    } else {
        auto* digit = dynamic_cast<engine::Sprite*>(cellNode(game, 2, 1));
        ASSERT_NE(digit, nullptr);
        EXPECT_EQ(digit->getFileName(), c.image);
        EXPECT_EQ(digit->getLocalZOrder(), SudokuGame::DEPTH_DIGIT);
    }
}

// The two CELL_MULTI states keep their digits 8 and 2 in the record but draw no node here, so a
// non-zero num alone does not mean the cell has a picture.
INSTANTIATE_TEST_SUITE_P(Table, SudokuGameRefresh,
                         testing::Values(RefreshCase{CELL_GIVEN, 4, "ingame/num_b4.png", 4},
                                         RefreshCase{CELL_ENTERED, 9, "ingame/num9.png", 9},
                                         RefreshCase{CELL_MEMO, 0, "ingame/cell_memo.png", 0},  // memo 7 pencilled in
                                         RefreshCase{CELL_BLANK, 0, nullptr, 0},
                                         RefreshCase{CELL_MULTI_RIGHT, 8, nullptr, 8},
                                         RefreshCase{CELL_MULTI_WRONG, 2, nullptr, 2}));

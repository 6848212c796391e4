// The puzzle scene's head-up display: clock, keypad, buttons and their touch
// ids, and the versus players' row, on real level files and real pictures
// where a picture's size matters.
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "data/PlayClock.h"
#include "bridge/SudokuNetwork.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "game/GameLevel.h"
#include "game/SpriteNumber.h"
#include "game/StageRules.h"
#include "shell/SceneFlow.h"

namespace {

// kLevel with a given 7 on the centre cell.
std::string levelWithGivenCentre() {
    std::string level = kLevel;
    // The level text is row-major, so index 40 is row 4, column 4, the cell selected when a game
    // starts.
    level[40] = '7';
    return level;
}

// Looks at direct children only and returns the first with exactly this text, or null when there
// is none.
engine::Label* findLabel(engine::Node* parent, const std::string& text) {
    for (engine::Node* child : parent->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child);
        if (label != nullptr && label->getString() == text) return label;
    }
    return nullptr;
}

// The clock face's slot sprites in the order they were added (slot 0 first).
std::vector<engine::Sprite*> clockSlots(engine::Node* parent) {
    std::vector<engine::Sprite*> slots;
    for (engine::Node* child : parent->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        // The prefix matches the digit pictures and the separator "time_num10", but not the
        // clock's background "ingame/time.png".
        if (sprite != nullptr && sprite->getFileName().rfind("ingame/time_num", 0) == 0) slots.push_back(sprite);
    }
    return slots;
}

}  // namespace

class SudokuGameHudTest : public GameSceneFixture {
protected:
    // The bridge is a shared instance that outlives each test. Without this reset, a nation, name
    // or pause request set here would carry over into the next scene started.
    void TearDown() override {
        SudokuNetwork* bridge = SudokuNetwork::ShardeInstance();
        bridge->m_strNation = SudokuNetwork::kNoNation;
        bridge->m_strEnemyNation = SudokuNetwork::kNoNation;
        bridge->m_strEnemyName.clear();
        bridge->m_bPauseRequest = false;
        GameSceneFixture::TearDown();
    }

    // The store offers an addition and no plain set, so the difference is added: from a new
    // player's 4, asking for 0 adds -4. Call it before the scene starts, as the button and counter
    // are checked right after the start.
    static void setHints(int hints) {
        hDataManager* store = hDataManager::SharedInstance();
        store->SaveAddHintCount(hints - store->Load_InfoData().hint);
    }
};

// Expected state of one sprite. Tag -1 means untagged, and kNoId means the sprite isn't registered
// for touches.
struct HudCase {
    const char* image;
    float x;
    float y;
    int z;
    int tag;
    int id;
    int opacity;
};

TEST_F(SudokuGameHudTest, EveryElementOfAFreshEasyGameHasItsPlaceDepthTagAndId) {
    // The centre cell is blank, so the hint button is live.
    const HudCase table[] = {
        {"ingame/board3.png", 240, 425, 1, -1, CsLayer::kAreaId, 255},
        {"ingame/time.png", 200, 693, 7, -1, kNoId, 255},
        {"ingame/undo.png", 355, 695, 1, -1, kNoId, 100},
        {"ingame/redo.png", 405, 695, 1, -1, kNoId, 100},
        {"ingame/pause.png", 455, 695, 1, -1, 101, 255},
        {"ingame/button_item.png", 50, 133, 1, 0, 10, 255},
        {"ingame/button_memo.png", 50, 44, 1, 2, 11, 255},
        {"ingame/button_eraser.png", 431, 89, 1, -1, 9, 255},
        {"ingame/button_num1.png", 146, 147, 1, -1, 0, 255},
        {"ingame/button_num2.png", 241, 147, 1, -1, 1, 255},
        {"ingame/button_num3.png", 336, 147, 1, -1, 2, 255},
        {"ingame/button_num4.png", 146, 89, 1, -1, 3, 255},
        {"ingame/button_num5.png", 241, 89, 1, -1, 4, 255},
        {"ingame/button_num6.png", 336, 89, 1, -1, 5, 255},
        {"ingame/button_num7.png", 146, 31, 1, -1, 6, 255},
        {"ingame/button_num8.png", 241, 31, 1, -1, 7, 255},
        {"ingame/button_num9.png", 336, 31, 1, -1, 8, 255},
    };
    // Set before the start on purpose: the scene has to clear the request, which is checked
    // further down.
    SudokuNetwork::ShardeInstance()->m_bPauseRequest = true;
    writeAsset("Level/Easy/Easy1", kLevel);
    SudokuGame* game = start(LEVEL_EASY, 1);
    ASSERT_NE(game, nullptr);
    for (const HudCase& c : table) {
        SCOPED_TRACE(c.image);
        // Asserted before the lookup, so the sprite found is the only one with that image and the
        // pointer can't be null.
        ASSERT_EQ(countSprites(game, c.image), 1u);
        engine::Sprite* sprite = findSprite(game, c.image);
        EXPECT_FLOAT_EQ(sprite->getPositionX(), c.x);
        EXPECT_FLOAT_EQ(sprite->getPositionY(), c.y);
        EXPECT_EQ(sprite->getLocalZOrder(), c.z);
        EXPECT_EQ(sprite->getTag(), c.tag);
        EXPECT_EQ(touchId(*game, sprite), c.id);
        EXPECT_EQ(sprite->getOpacity(), c.opacity);
        EXPECT_TRUE(sprite->isVisible());
    }
    // Key ids and the `keys` and `full` arrays count from 0, while the digit on a key counts from
    // 1.
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(keypadKey(game, k + 1)->getFileName(), "ingame/button_num" + std::to_string(k + 1) + ".png");
        EXPECT_EQ(game->puzzle().player().keys[k], NUMKEY_NORMAL);
        EXPECT_EQ(game->puzzle().player().full[k], 0);
    }
    EXPECT_NE(undoButton(game), nullptr);
    EXPECT_NE(redoButton(game), nullptr);
    EXPECT_EQ(game->hintButton(), findSprite(game, "ingame/button_item.png"));
    // Board, pause, hint, memo, eraser and the nine keys; nothing else reacts.
    EXPECT_EQ(reactingSprites(*game), 14u);

    SpriteNumber* counter = hintCounter(game);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->getParent(), game);
    EXPECT_FLOAT_EQ(counter->getPositionX(), 10.0f);
    EXPECT_FLOAT_EQ(counter->getPositionY(), 160.0f);
    EXPECT_EQ(counter->getLocalZOrder(), 1);
    EXPECT_EQ(counter->getAlign(), SpriteNumber::ALIGN_LEFT);
    EXPECT_EQ(counter->getString(), "4");  // a new player's hints
    EXPECT_TRUE(counter->isVisible());

    // The rest of a fresh scene.
    EXPECT_EQ(flow::findPopup(flow::Popup::Result, game), nullptr);
    EXPECT_EQ(game->clockSeconds(), 0);
    EXPECT_EQ(blanksLeft(game), 72);  // every cell but the nine givens
    EXPECT_FALSE(game->puzzle().player().memoMode);
    EXPECT_EQ(game->puzzle().history().count, 1);  // the starting position
    EXPECT_EQ(game->puzzle().history().position, 0);
    EXPECT_TRUE(clock_.running());
    EXPECT_FALSE(SudokuNetwork::ShardeInstance()->m_bPauseRequest);

    // The pause the host asked for before the scene started opens no popup,
    // neither at start nor at the next frame.
    frames(1);
    EXPECT_EQ(countSprites(game, "multi/"), 0u);  // no versus mark outside versus
    // Goes through the enum up to Count, so a popup kind added before Count is covered without a
    // change here.
    for (int popup = 0; popup < static_cast<int>(flow::Popup::Count); ++popup) {
        EXPECT_EQ(flow::findPopup(static_cast<flow::Popup>(popup), game), nullptr)
            << flow::nameOf(static_cast<flow::Popup>(popup));
    }
    // The back key opens the pause popup, which the lookup then finds over the scene.
    auto& input = *engine::Director::getInstance()->getEventDispatcher();
    // Press and release are both sent, as one real push of the key would do.
    input.dispatchKey(engine::KeyCode::BACK, true);
    input.dispatchKey(engine::KeyCode::BACK, false);
    engine::Node* pause = flow::findPopup(flow::Popup::Pause, game);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getParent(), game);
    // The popup is a child of the scene and needs the top depth to be drawn over the board and
    // buttons.
    EXPECT_EQ(pause->getLocalZOrder(), SudokuGame::DEPTH_TOP);
    EXPECT_EQ(flow::findPopup(flow::Popup::Result, game), nullptr);
}

struct ClockCase {
    const char* name;
    int level;
    int recordLevel;    // the mode a stored in-progress record of stage 3 names (0: none stored)
    int storedTime;     // the stored play time (written when not 0)
    int time;           // m_iTime afterwards
    const char* shown;  // digits, hours (or minutes in versus) first
};

// Reuses the HUD fixture, so the bridge is reset after the versus case too.
class SudokuGameClock : public SudokuGameHudTest, public testing::WithParamInterface<ClockCase> {};

TEST_P(SudokuGameClock, TheFaceShowsTheStartingTime) {
    const ClockCase& c = GetParam();
    hDataManager* store = hDataManager::SharedInstance();
    // The record and the time are stored separately, so a case can have a time with no game to go
    // with it. Both must be in the store before the scene starts and reads them.
    if (c.recordLevel != 0) store->saveCurrentStage(3, c.recordLevel);
    if (c.storedTime != 0) store->Save_StageTime(c.storedTime);
    // The virtual clock lets the test compute the same seed, and so the same challenge stage, as
    // the scene will. On real time the level file could be written for another stage than the one
    // picked.
    engine::Clock::useVirtualTime(1'700'000'000);
    const engine::TimeOfDay now = engine::Clock::timeOfDay();
    const int challengeStage = game::pickChallengeStage(game::challengeSeed(now.seconds, now.microseconds));
    writeAsset(game::levelFilePath(LEVEL_CHALLENGE, challengeStage), kLevel);
    writeAsset("Level/Easy/Easy3", kLevel);
    writeAsset("Level/Hard/Hard3", kLevel);

    SudokuGame* game = start(c.level, 3);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->clockSeconds(), c.time);

    const bool versus = c.level == LEVEL_MULTI;
    const std::vector<engine::Sprite*> slots = clockSlots(game);
    // Six digits and two separators, or four digits and one separator in versus, which has no
    // hours.
    ASSERT_EQ(slots.size(), versus ? 5u : 8u);
    const std::string shown = c.shown;  // most significant first
    for (std::size_t j = 0; j < slots.size(); ++j) {
        SCOPED_TRACE(j);
        engine::Sprite* slot = slots[j];
        // Slot 0 is the rightmost and the others step 12 to the left. Both faces end at the same
        // left edge: 316 - 7 * 12 and 280 - 4 * 12 are both 232.
        EXPECT_FLOAT_EQ(slot->getPositionX(), (versus ? 280.0f : 316.0f) - 12.0f * static_cast<float>(j));
        EXPECT_FLOAT_EQ(slot->getPositionY(), 690.0f);
        EXPECT_EQ(slot->getLocalZOrder(), 7);
        // Slots 2 and 5 hold the separators. They have no tag, because their picture doesn't
        // change with the time.
        if (j == 2 || j == 5) {
            EXPECT_EQ(slot->getFileName(), "ingame/time_num10.png");
            EXPECT_EQ(slot->getTag(), -1);
            continue;
        }
        // Takes off the separators already passed: slots 0, 1, 3, 4, 6 and 7 have 0, 1, 2, 3, 4
        // and 5 digits to their right.
        const std::size_t digitsBelow = j - j / 3;  // digits to the right of this slot
        const char digit = shown[shown.size() - 1 - digitsBelow];
        EXPECT_EQ(slot->getFileName(), std::string("ingame/time_num") + digit + ".png");
        // Tags run from 9 for the unit seconds down to 4 for the tens of hours. The lookup by tag
        // below must return this very sprite, so no earlier child may use the same tag.
        EXPECT_EQ(slot->getTag(), 9 - static_cast<int>(digitsBelow));
        EXPECT_EQ(game->getChildByTag(slot->getTag()), slot);
    }
    if (versus) {
        EXPECT_EQ(game->getChildByTag(4), nullptr);  // no hours
        EXPECT_EQ(game->getChildByTag(5), nullptr);
    }
}

// 3725 seconds are 1 h, 2 min and 5 s, shown as 010205. A stored time counts only when a game in
// progress of the same mode goes with it; otherwise the clock starts at 0. A negative time starts
// at 0 as well, and versus starts at 180 whatever is stored.
INSTANTIATE_TEST_SUITE_P(
    Table, SudokuGameClock,
    testing::Values(ClockCase{"FreshEasy", LEVEL_EASY, 0, 0, 0, "000000"},
                    ClockCase{"ResumedEasy", LEVEL_EASY, LEVEL_EASY, 3725, 3725, "010205"},
                    ClockCase{"ResumedHard", LEVEL_HARD, LEVEL_HARD, 36000, 36000, "100000"},
                    ClockCase{"TimeWithoutAGameInProgress", LEVEL_EASY, 0, 500, 0, "000000"},
                    ClockCase{"EasyIgnoresAnotherModesGame", LEVEL_EASY, LEVEL_HARD, 3725, 0, "000000"},
                    ClockCase{"DamagedNegativeTime", LEVEL_HARD, LEVEL_HARD, -40, 0, "000000"},
                    ClockCase{"ChallengeIgnoresAnotherModesGame", LEVEL_CHALLENGE, LEVEL_HARD, 3725, 0, "000000"},
                    ClockCase{"VersusCountsDownFromThreeMinutes", LEVEL_MULTI, LEVEL_HARD, 3725, 180, "0300"}),
    [](const testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

// `id` and `opacity` describe the button, and `counterXs` the counter beside it. An empty list
// means the counter exists but is hidden.
struct HintCase {
    const char* name;
    int hints;
    bool centreGiven;
    const char* image;
    int opacity;
    int id;
    std::vector<float> counterXs;  // world x of the counter's digits; empty: hidden
};

class SudokuGameHint : public SudokuGameHudTest, public testing::WithParamInterface<HintCase> {};

TEST_P(SudokuGameHint, TheHintButtonFollowsTheCountAndTheSelectedCell) {
    const HintCase& c = GetParam();
    // The counter places its digits by picture width, so the pictures need a real size: 12 wide
    // puts the first centre at 10 + 6 = 16 and the second at 28.
    for (int d = 0; d <= 9; ++d) {
        ASSERT_TRUE(writeTestPng(assetDir() / ("ingame/button_item_num" + std::to_string(d) + ".png"), 12, 18));
    }
    // The hint count and the level file both have to be in place before the start, because the
    // button's look depends on the count and on whether the centre cell is a given.
    setHints(c.hints);
    writeAsset("Level/Normal/Normal4", c.centreGiven ? levelWithGivenCentre() : kLevel);
    SudokuGame* game = start(LEVEL_NORMAL, 4);
    ASSERT_NE(game, nullptr);
    engine::Sprite* hint = game->hintButton();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getFileName(), c.image);
    EXPECT_EQ(hint->getOpacity(), c.opacity);
    EXPECT_EQ(touchId(*game, hint), c.id);
    EXPECT_FLOAT_EQ(hint->getPositionX(), 50.0f);
    EXPECT_FLOAT_EQ(hint->getPositionY(), 133.0f);

    SpriteNumber* counter = hintCounter(game);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->isVisible(), !c.counterXs.empty());
    if (c.counterXs.empty()) return;
    std::vector<float> xs;
    for (const auto& digit : counter->getNumSprites()) {
        // Converting the anchor point gives the digit's centre in world coordinates, which takes
        // in the counter's own position as well as the digit's place inside it.
        xs.push_back(digit->convertToWorldSpace(digit->getAnchorPointInPoints()).x);
        EXPECT_FLOAT_EQ(digit->convertToWorldSpace(digit->getAnchorPointInPoints()).y, 160.0f);
    }
    EXPECT_EQ(xs, c.counterXs);
    EXPECT_EQ(counter->getNum(), c.hints);
}

INSTANTIATE_TEST_SUITE_P(Table, SudokuGameHint,
                         testing::Values(
                             // Out of hints: the off picture, no counter, but it still reacts (the out-of-hints offer).
                             HintCase{"NoneLeft", 0, false, "ingame/button_item_off.png", 255, 10, {}},
                             HintCase{"NoneLeftOnAGiven", 0, true, "ingame/button_item_off.png", 255, 10, {}},
                             HintCase{"SevenOnABlankCell", 7, false, "ingame/button_item.png", 255, 10, {16.0f}},
                             // A given centre cell has nothing to hint: dimmed and inert.
                             HintCase{
                                 "TwelveOnAGiven", 12, true, "ingame/button_item.png", 100, kNoId, {16.0f, 28.0f}}),
                         [](const testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

TEST_F(SudokuGameHudTest, ChallengeHasNoHintButton) {
    engine::Clock::useVirtualTime(1'234'567'890);
    const engine::TimeOfDay now = engine::Clock::timeOfDay();
    // Only the stage picked from the clock gets a level file, and the virtual time makes the scene
    // pick that same one.
    writeAsset(game::levelFilePath(LEVEL_CHALLENGE,
                                   game::pickChallengeStage(game::challengeSeed(now.seconds, now.microseconds))),
               kLevel);
    SudokuGame* game = start(LEVEL_CHALLENGE, 1);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->hintButton(), nullptr);
    EXPECT_EQ(hintCounter(game), nullptr);
    // The prefix covers both the normal and the off picture of the hint button.
    EXPECT_EQ(countSprites(game, "ingame/button_item"), 0u);
    for (engine::Node* child : game->getChildren()) EXPECT_EQ(dynamic_cast<SpriteNumber*>(child), nullptr);
    EXPECT_NE(findSprite(game, "ingame/pause.png"), nullptr);
    // Undo does exist in this mode. It is merely dimmed and unregistered until there is a move to
    // take back.
    EXPECT_EQ(undoButton(game)->getOpacity(), 100);
    EXPECT_FALSE(game->hasTouchObject(undoButton(game)));
    EXPECT_EQ(reactingSprites(*game), 13u);  // board, pause, memo, eraser, nine keys
}

TEST_F(SudokuGameHudTest, VersusShowsBothPlayersAndNoUndoRedoPauseOrHint) {
    // The flags, gauge frames and gauge fills are placed by their widths, so these four pictures
    // need real sizes. The two flags differ in width to show that each side uses its own.
    ASSERT_TRUE(writeTestPng(assetDir() / "nationflag/kr.png", 50, 30));
    ASSERT_TRUE(writeTestPng(assetDir() / "nationflag/us.png", 60, 40));
    ASSERT_TRUE(writeTestPng(assetDir() / "multi/gage00.png", 112, 22));
    ASSERT_TRUE(writeTestPng(assetDir() / "multi/gage01.png", 100, 16));
    SudokuNetwork* bridge = SudokuNetwork::ShardeInstance();
    bridge->m_strNation = "kr";
    bridge->m_strEnemyNation = "us";
    bridge->m_strEnemyName = "Rival";
    // As in a solo game, a pause asked for before the start must be dropped, though versus has no
    // pause button.
    bridge->m_bPauseRequest = true;

    SudokuGame* game = start(LEVEL_MULTI, 1);
    ASSERT_NE(game, nullptr);
    // Compares the whole log, so starting a versus game must send this one message to the host and
    // nothing else.
    EXPECT_EQ(host_, (std::vector<std::string>{"com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V 126 -1 0"}));
    EXPECT_FALSE(clock_.running());
    EXPECT_FALSE(bridge->m_bPauseRequest);

    EXPECT_EQ(undoButton(game), nullptr);
    EXPECT_EQ(redoButton(game), nullptr);
    EXPECT_EQ(hintCounter(game), nullptr);
    EXPECT_EQ(game->hintButton(), nullptr);
    for (const char* image : {"ingame/undo.png", "ingame/redo.png", "ingame/pause.png", "ingame/button_item.png",
                              "ingame/button_item_off.png"}) {
        EXPECT_EQ(findSprite(game, image), nullptr) << image;
    }
    // Memo, eraser and keypad stay.
    EXPECT_EQ(touchId(*game, findSprite(game, "ingame/button_memo.png")), 11);
    EXPECT_EQ(touchId(*game, findSprite(game, "ingame/button_eraser.png")), 9);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(touchId(*game, keypadKey(game, k + 1)), k);
    // The fourteen of a solo game less the pause and hint buttons: board, memo, eraser and nine
    // keys.
    EXPECT_EQ(reactingSprites(*game), 12u);

    struct Placed {
        engine::Node* node;
        float x, y, scaleX;
        int z, tag;
    };
    engine::Sprite* myFlag = findSprite(game, "nationflag/kr.png");
    engine::Sprite* enemyFlag = findSprite(game, "nationflag/us.png");
    ASSERT_NE(myFlag, nullptr);
    ASSERT_NE(enemyFlag, nullptr);
    // Both players use the same two pictures, so a lookup by file name can't tell them apart.
    // Collected in child order, the player's own come first and the opponent's second.
    std::vector<engine::Node*> gauges;
    std::vector<engine::Node*> fills;
    for (engine::Node* child : game->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite == nullptr) continue;
        if (sprite->getFileName() == "multi/gage00.png") gauges.push_back(sprite);
        if (sprite->getFileName() == "multi/gage01.png") fills.push_back(sprite);
    }
    ASSERT_EQ(gauges.size(), 2u);
    ASSERT_EQ(fills.size(), 2u);
    engine::Label* me = findLabel(game, "ME");
    engine::Label* enemy = findLabel(game, "Rival");
    ASSERT_NE(me, nullptr);
    ASSERT_NE(enemy, nullptr);
    // Each fill lies inside its frame with the edges lined up. The player's frame, 112 wide and
    // centred on 64, starts at x = 8, where the fill starts too. The opponent's, centred on 416,
    // ends at 472, and the fill from 372 ends there as well once it is 100 wide. Both fills begin
    // at scale 0 and so show nothing yet.
    const Placed table[] = {
        {myFlag, 19, 708, 0.4f, 0, -1},      // half of 50, less 6
        {enemyFlag, 456, 708, 0.4f, 0, -1},  // 480 - half of 60 + 6
        {me, 60, 708, 1, 0, -1},
        {enemy, 375, 708, 1, 0, -1},
        {gauges[0], 64, 683, 1, 9, -1},
        {fills[0], 8, 683, 0, 9, 21},
        {gauges[1], 416, 683, 1, 9, -1},
        {fills[1], 372, 683, 0, 9, 24},  // 480 - 100 - 8
    };
    for (const Placed& p : table) {
        SCOPED_TRACE(p.x);
        EXPECT_FLOAT_EQ(p.node->getPositionX(), p.x);
        EXPECT_FLOAT_EQ(p.node->getPositionY(), p.y);
        EXPECT_FLOAT_EQ(p.node->getScaleX(), p.scaleX);
        EXPECT_EQ(p.node->getLocalZOrder(), p.z);
        EXPECT_EQ(p.node->getTag(), p.tag);
    }
    EXPECT_FLOAT_EQ(myFlag->getScaleY(), 0.4f);
    // The anchor in the middle of the left edge holds that edge still while the horizontal scale
    // changes, so a fill grows to the right only.
    for (engine::Node* fill : fills) {
        EXPECT_FLOAT_EQ(fill->getAnchorPoint().x, 0.0f);
        EXPECT_FLOAT_EQ(fill->getAnchorPoint().y, 0.5f);
    }
    // The gauges are found by tag later on, so each tag has to lead to the fill of the right
    // player.
    EXPECT_EQ(game->getChildByTag(SudokuGame::TAG_MY_GAUGE), fills[0]);
    EXPECT_EQ(game->getChildByTag(SudokuGame::TAG_ENEMY_GAUGE), fills[1]);
    EXPECT_EQ(me->getTextColor().r, 226);
    EXPECT_EQ(me->getTextColor().b, 172);
    EXPECT_FLOAT_EQ(enemy->getSystemFontSize(), 15.0f);
}

struct NationCase {
    const char* code;
    const char* image;
};

class SudokuGameNation : public SudokuGameHudTest, public testing::WithParamInterface<NationCase> {};

// The player's own nation is unset and gives none.png as the first flag. The second belongs to the
// opponent and is the one under test.
TEST_P(SudokuGameNation, TheOpponentsCountryNamesOnlyAFlagPicture) {
    SudokuNetwork::ShardeInstance()->m_strEnemyNation = GetParam().code;
    SudokuGame* game = start(LEVEL_MULTI, 1);
    ASSERT_NE(game, nullptr);
    std::vector<std::string> flags;
    for (engine::Node* child : game->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite != nullptr && sprite->getFileName().rfind("nationflag/", 0) == 0)
            flags.push_back(sprite->getFileName());
    }
    EXPECT_EQ(flags, (std::vector<std::string>{"nationflag/none.png", GetParam().image}));
}

// The code becomes part of a file name, so one with a slash is replaced by the neutral flag: "../"
// would otherwise lead out of the flag folder. An empty code gets the neutral flag too, and letter
// case is kept as given.
INSTANTIATE_TEST_SUITE_P(Table, SudokuGameNation,
                         testing::Values(NationCase{"us", "nationflag/us.png"}, NationCase{"USA", "nationflag/USA.png"},
                                         NationCase{"../", "nationflag/none.png"},
                                         NationCase{"a/b", "nationflag/none.png"},
                                         NationCase{"", "nationflag/none.png"}));

TEST_F(SudokuGameHudTest, EnablingAndDisablingAButton) {
    writeAsset("Level/Easy/Easy1", kLevel);
    SudokuGame* game = start(LEVEL_EASY, 1);
    ASSERT_NE(game, nullptr);
    // Enabling restores full opacity and registers the touch id together; disabling undoes both. A
    // button that looked live without its id would not react.
    game->enableButton(undoButton(game), SudokuGame::BTN_UNDO);
    EXPECT_EQ(undoButton(game)->getOpacity(), 255);
    EXPECT_EQ(touchId(*game, undoButton(game)), 137);
    // Registering a button twice doesn't replace its id, so a button has to be disabled before it
    // can take another one.
    game->enableButton(undoButton(game), SudokuGame::BTN_REDO);  // already there: keeps its id
    EXPECT_EQ(touchId(*game, undoButton(game)), 137);
    game->disableButton(undoButton(game));
    EXPECT_EQ(undoButton(game)->getOpacity(), 100);
    EXPECT_EQ(touchId(*game, undoButton(game)), kNoId);
    game->disableButton(undoButton(game));  // not there: stays out
    EXPECT_EQ(touchId(*game, undoButton(game)), kNoId);
    // Null is accepted by both calls, which matters for modes without some of the buttons. The
    // count below is back at 14 because undo was disabled again.
    game->enableButton(nullptr, 1);
    game->disableButton(nullptr);
    EXPECT_EQ(reactingSprites(*game), 14u);
}

TEST_F(SudokuGameHudTest, AKeyReactsToATapAndADimmedUndoDoesNot) {
    // Touches are matched against a sprite's area, so the two pictures tapped here need a real
    // size.
    ASSERT_TRUE(writeTestPng(assetDir() / "ingame/button_num5.png", 88, 52));
    ASSERT_TRUE(writeTestPng(assetDir() / "ingame/undo.png", 44, 44));
    writeAsset("Level/Easy/Easy1", kLevel);
    SudokuGame* game = start(LEVEL_EASY, 1);
    ASSERT_NE(game, nullptr);
    auto& input = *engine::Director::getInstance()->getEventDispatcher();

    engine::Sprite* key5 = keypadKey(game, 5);
    ASSERT_NE(key5, nullptr);

    // Drops what the start of the scene played, so that a sound found below can only come from the
    // tap on the dimmed button.
    audio_.clear();
    // Not held: a held button would come back to full opacity on release, and be pressed.
    input.dispatchTouchBegan(1, {355.0f, 695.0f});
    input.dispatchTouchEnded(1, {355.0f, 695.0f});
    EXPECT_EQ(undoButton(game)->getOpacity(), 100);
    EXPECT_TRUE(audio_.empty());
    EXPECT_EQ(game->puzzle().history().count, 1);

    // The point is 39 right of and 21 above the key's centre, within the half sizes of 44 and 26
    // but close to the corner.
    input.dispatchTouchBegan(0, {280.0f, 110.0f});  // inside key 5's 88 x 52 around (241, 89)
    EXPECT_EQ(key5->getOpacity(), 100);
    input.dispatchTouchEnded(0, {280.0f, 110.0f});
    EXPECT_EQ(key5->getOpacity(), 255);
    // The handler let the press go: a press look asked for now changes nothing.
    game->setTouchObjectOpacity(key5, CsLayer::kPressedOpacity);
    EXPECT_EQ(key5->getOpacity(), 255);
    // The 5 went into the selected centre cell: now there is a move to undo.
    EXPECT_EQ(game->puzzle().cells()[4][4].num, 5);
    // The first move brings the undo button to life: it turns opaque and is registered for
    // touches, the reverse of what the first tap met.
    EXPECT_EQ(undoButton(game)->getOpacity(), 255);
    EXPECT_TRUE(game->hasTouchObject(undoButton(game)));
}

TEST_F(SudokuGameHudTest, TheKeyListenerLivesAsLongAsTheScene) {
    auto& input = *engine::Director::getInstance()->getEventDispatcher();
    // Other listeners may already be present, so the test compares with this count rather than
    // with fixed numbers.
    const std::size_t before = input.getListenerCount();
    EXPECT_EQ(start(LEVEL_EASY, 404), nullptr);  // a refused stage listens for the back key and a tap only
    EXPECT_EQ(input.getListenerCount(), before + 2);

    writeAsset("Level/Easy/Easy1", kLevel);
    ASSERT_NE(start(LEVEL_EASY, 1), nullptr);
    frames(1);  // the new scene replaces the empty one
    // The layer's touch listener and its own fixed-priority key listener: keys
    // reach the scene once, after the popups over it.
    EXPECT_EQ(input.getListenerCount(), before + 2);
    // Opens the pause popup over the scene, so the popup's listeners have to disappear along with
    // the scene's own.
    input.dispatchKey(engine::KeyCode::BACK, true);
    input.dispatchKey(engine::KeyCode::BACK, false);

    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // Replacing a scene takes effect in a later frame and not at the call, so the count is read
    // only after frames have run.
    frames(2);
    EXPECT_EQ(input.getListenerCount(), before);
    // A listener that outlived its scene would be called here on an object that no longer exists.
    input.dispatchKey(engine::KeyCode::BACK, false);  // nobody is left to hear it
}

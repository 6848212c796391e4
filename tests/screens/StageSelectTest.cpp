// The stage select on the real pictures and levels: what each button shows for
// the stored window, dragging, gliding, the tabs, the wheel, starting a stage
// and going back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ScreenFixture.h"
#include "data/hDataManager.h"
#include "engine/Menu.h"
#include "screens/MainMenu.h"
#include "screens/StageSelectLayer.h"
#include "screens/StageSelectRules.h"

using stageselect::buttonTag;

namespace {

class StageSelectTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The real puzzle scene, with each stage start noted as it is asked for.
        flow::setStage([this](int mode, int stage) {
            started_ = stage;
            engine::Scene* scene = SudokuGame::scene(services(), mode, stage);
            return flow::BuiltStage{scene, SudokuGame::holdsPuzzle(scene)};
        });
    }

    StageSelectLayer* open(int level) {
        run(StageSelectLayer::scene(services(), level));
        StageSelectLayer* layer = running<StageSelectLayer>();
        EXPECT_NE(layer, nullptr);
        return layer;
    }

    // The container that moves with the list, and where it is.
    static engine::Node* list(StageSelectLayer* layer) { return drawn::named(layer, StageSelectLayer::kListName); }
    static float listY(StageSelectLayer* layer) { return list(layer)->getPositionY(); }
    static bool lineShown(StageSelectLayer* layer, int tag) { return list(layer)->getChildByTag(tag)->isVisible(); }

    static engine::Node* button(StageSelectLayer* layer, int row, int column) {
        return list(layer)->getChildByTag(buttonTag(row, column));
    }

    static std::string label(StageSelectLayer* layer, int row, int column) {
        engine::Node* number = button(layer, row, column)->getChildByTag(StageSelectLayer::kNumberTag);
        return digitsShown(number, "select/stage_num");
    }

    static bool cleared(StageSelectLayer* layer, int row, int column) {
        return button(layer, row, column)->getChildByTag(StageSelectLayer::kClearTag)->isVisible();
    }

    // The path row the bottom row of buttons shows (four stages a row).
    static int bottomRow(StageSelectLayer* layer) { return (std::stoi(label(layer, 0, 0)) - 1) / 4; }

    // A flick: the finger is still moving, dy, when it lifts, so the list glides on.
    static void flick(float x, float y, float dy) {
        dispatcher()->dispatchTouchBegan(0, {x, y});
        dispatcher()->dispatchTouchMoved(0, {x, y + dy});
        dispatcher()->dispatchTouchEnded(0, {x, y + dy});
    }

    // Whether the list moves in the next frame.
    static bool moving(StageSelectLayer* layer) {
        const float before = listY(layer);
        frames(1);
        return listY(layer) != before;
    }

    // A drag from (x, y) by dy in steps of at most 40 points, one frame apart.
    static void drag(float x, float y, float dy) {
        dispatcher()->dispatchTouchBegan(0, {x, y});
        const int steps = static_cast<int>(std::ceil(std::fabs(dy) / 40.0f));
        for (int i = 1; i <= steps; ++i) {
            dispatcher()->dispatchTouchMoved(0, {x, y + dy * static_cast<float>(i) / static_cast<float>(steps)});
            frames(1);
        }
        dispatcher()->dispatchTouchEnded(0, {x, y + dy});
    }

    // Frames until the glide has ended.
    static void settle() { frames(30); }

    // The star total as the header's digits show it, right to left from x = 453.
    static std::string starTotal(StageSelectLayer* layer) {
        std::string shown;
        for (float x = 453.0f; x > 300.0f; x -= 12.0f) {
            bool found = false;
            for (engine::Node* child : layer->getChildren()) {
                auto* sprite = dynamic_cast<engine::Sprite*>(child);
                if (sprite == nullptr || sprite->getPositionX() != x || sprite->getPositionY() != 690.0f) continue;
                const std::string& file = sprite->getFileName();
                if (file.rfind("select/star_num", 0) != 0) continue;
                shown.insert(shown.begin(), file[std::string("select/star_num").size()]);
                found = true;
            }
            if (!found) break;
        }
        return shown;
    }

    int started_ = -1;  // the stage last asked for
};

}  // namespace

TEST_F(StageSelectTest, NewPlayerSeesStageOneBottomLeftOnAWindingPath) {
    StageSelectLayer* layer = open(10);
    ASSERT_NE(layer, nullptr);
    // Easy's banner.
    EXPECT_NE(childWithImage(layer, "ingame/mode_easy.png"), nullptr);
    EXPECT_EQ(bottomRow(layer), 0);
    EXPECT_EQ(listY(layer), 0.0f);
    const char* bottom[] = {"1", "2", "3", "4"};
    const char* second[] = {"8", "7", "6", "5"};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(label(layer, 0, column), bottom[column]);
        EXPECT_EQ(label(layer, 1, column), second[column]);
        EXPECT_EQ(label(layer, 7, column), std::to_string(32 - column));
        EXPECT_FALSE(cleared(layer, 0, column));
        // Nothing lies below stage 1.
        EXPECT_FALSE(button(layer, -1, column)->isVisible());
    }
    EXPECT_FALSE(lineShown(layer, StageSelectLayer::kLowerLineTag));
    EXPECT_TRUE(lineShown(layer, StageSelectLayer::kUpperLineTag));
    EXPECT_EQ(starTotal(layer), "0");
    EXPECT_EQ(count(audio_, "music sound/stage_select.ogg loop"), 1u);
    // The number sits centred on the button: two digits at bw/2 + 11.
    engine::Node* number = button(layer, 2, 1)->getChildByTag(StageSelectLayer::kNumberTag);
    EXPECT_EQ(label(layer, 2, 1), "10");
    EXPECT_EQ(number->getPositionX(), 50.0f + 11.0f);
    EXPECT_EQ(number->getPositionY(), 56.0f - 10.0f);
}

TEST_F(StageSelectTest, ClearedStagesShowTheirMarkAndTheStarTotalIsCapped) {
    hDataManager* store = hDataManager::SharedInstance();
    store->Save_Select_Stage(10, 5);  // stage 6
    store->SaveAddStarCount(1234567);
    StageSelectLayer* layer = open(10);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(cleared(layer, 1, 2));   // stage 6: row 1 runs right to left
    EXPECT_FALSE(cleared(layer, 1, 1));  // stage 7
    EXPECT_EQ(starTotal(layer), "999999");
}

TEST_F(StageSelectTest, StoredRowOpensItsDifficultyThere) {
    hDataManager::SharedInstance()->Save_NormalIndex(100);
    StageSelectLayer* layer = open(11);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(bottomRow(layer), 100);
    EXPECT_EQ(label(layer, 0, 0), "401");
    EXPECT_EQ(label(layer, 0, 3), "404");
    EXPECT_EQ(label(layer, 1, 0), "408");
    EXPECT_EQ(label(layer, 1, 3), "405");
    EXPECT_EQ(label(layer, -4, 0), "385");
    EXPECT_TRUE(lineShown(layer, StageSelectLayer::kLowerLineTag));
    EXPECT_EQ(listY(layer), 0.0f);
}

TEST_F(StageSelectTest, DraggingUpAtTheFirstWindowStopsAtRest) {
    StageSelectLayer* layer = open(10);
    ASSERT_NE(layer, nullptr);
    drag(240.0f, 300.0f, 120.0f);
    settle();
    EXPECT_EQ(bottomRow(layer), 0);
    EXPECT_EQ(listY(layer), 0.0f);
}

TEST_F(StageSelectTest, DraggingDownShiftsTheWindowAndTheNumbersRunOn) {
    StageSelectLayer* layer = open(10);
    ASSERT_NE(layer, nullptr);
    drag(240.0f, 560.0f, -320.0f);
    EXPECT_EQ(bottomRow(layer), 2);
    // Stage 9 (row 2 at window 0) is now in row 0 and sits about where it was.
    EXPECT_EQ(label(layer, 0, 0), "9");
    EXPECT_EQ(label(layer, 5, 0), "32");
    const float y = listY(layer);
    EXPECT_GT(y, -60.0f);
    EXPECT_LE(y, 0.0f);
}

TEST_F(StageSelectTest, LastWindowHoldsTheTopRowsInView) {
    hDataManager::SharedInstance()->Save_EasyIndex(494);
    StageSelectLayer* layer = open(10);
    ASSERT_NE(layer, nullptr);
    for (int i = 0; i < 4; ++i) drag(240.0f, 560.0f, -200.0f);
    settle();
    EXPECT_EQ(bottomRow(layer), 494);
    EXPECT_EQ(listY(layer), -320.0f);
    EXPECT_FALSE(lineShown(layer, StageSelectLayer::kUpperLineTag));
    // Row 5 is row 499: stages 2000 to 1997, right to left.
    EXPECT_EQ(label(layer, 5, 0), "2000");
    EXPECT_EQ(label(layer, 5, 3), "1997");
    // Rows past stage 2000 are not shown and cannot be tapped.
    EXPECT_FALSE(button(layer, 6, 0)->isVisible());
    EXPECT_FALSE(button(layer, 7, 3)->isVisible());
}

TEST_F(StageSelectTest, TabsJumpToTheirRows) {
    StageSelectLayer* layer = open(10);
    ASSERT_NE(layer, nullptr);
    tap(400.0f, 623.0f);  // the third tab
    EXPECT_EQ(bottomRow(layer), 350);
    EXPECT_EQ(label(layer, 0, 0), "1401");
    EXPECT_EQ(label(layer, 0, 3), "1404");
    frames(10);
    EXPECT_EQ(listY(layer), 0.0f);
    tap(240.0f, 623.0f);
    EXPECT_EQ(bottomRow(layer), 200);
    EXPECT_EQ(label(layer, 0, 0), "801");
    tap(80.0f, 623.0f);
    frames(10);
    EXPECT_EQ(bottomRow(layer), 0);
    EXPECT_EQ(label(layer, 0, 0), "1");
    EXPECT_EQ(listY(layer), 0.0f);
    // The tabs make no sound.
    EXPECT_EQ(count(audio_, "effect sound/button_common.ogg"), 0u);
    // The distance moved starts again from rest: the same drag as on a new
    // list shifts the window at the same point.
    drag(240.0f, 560.0f, -320.0f);
    EXPECT_EQ(bottomRow(layer), 2);
    EXPECT_EQ(label(layer, 0, 0), "9");
}

TEST_F(StageSelectTest, WheelScrollsTheListAsADragWould) {
    StageSelectLayer* layer = open(10);
    ASSERT_NE(layer, nullptr);
    // Toward the user: the list would move up past stage 1 and stays.
    dispatcher()->dispatchMouseScroll(-1.0f, {240.0f, 300.0f});
    settle();
    EXPECT_EQ(listY(layer), 0.0f);
    // Away from the user: the stages above come down into view, then glide on a little.
    dispatcher()->dispatchMouseScroll(1.0f, {240.0f, 300.0f});
    EXPECT_EQ(listY(layer), -StageSelectLayer::kWheelStep);
    settle();
    const float glided = listY(layer);
    EXPECT_LT(glided, -StageSelectLayer::kWheelStep);
    for (int i = 0; i < 10; ++i) {
        dispatcher()->dispatchMouseScroll(1.0f, {240.0f, 300.0f});
        frames(1);
    }
    settle();
    EXPECT_EQ(bottomRow(layer), 2);
    // Over the header the wheel does nothing.
    const float y = listY(layer);
    dispatcher()->dispatchMouseScroll(3.0f, {240.0f, 700.0f});
    settle();
    EXPECT_EQ(listY(layer), y);
}

TEST_F(StageSelectTest, TappingAStageStartsItAndStoresItsRow) {
    hDataManager* store = hDataManager::SharedInstance();
    StageSelectLayer* layer = open(11);
    ASSERT_NE(layer, nullptr);
    // Row 2, column 1 shows stage 10.
    EXPECT_EQ(label(layer, 2, 1), "10");
    EXPECT_EQ(button(layer, 2, 1)->getPosition(), engine::Vec2(180.0f, 375.0f));
    tap(180.0f, 375.0f);
    EXPECT_EQ(started_, 10);
    EXPECT_EQ(store->Load_StageIndex()[1], 0);
    EXPECT_EQ(count(audio_, "effect sound/button_common.ogg"), 1u);
    EXPECT_EQ(audio_.back(), "music-stop");
    frames(40);
    SudokuGame* game = running<SudokuGame>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->mode(), 11);
    EXPECT_EQ(game->stage(), 10);
}

TEST_F(StageSelectTest, RowsBelowTheBottomRowCanBeTappedWhileThePathIsPulledUp) {
    hDataManager::SharedInstance()->Save_EasyIndex(2);
    StageSelectLayer* layer = open(10);
    ASSERT_NE(layer, nullptr);
    // Pull the list up by 200 points: row -1 (stages 8 to 5) comes into view.
    dispatcher()->dispatchTouchBegan(0, {300.0f, 300.0f});
    for (int i = 1; i <= 5; ++i) dispatcher()->dispatchTouchMoved(0, {300.0f, 300.0f + 40.0f * static_cast<float>(i)});
    // The finger rests before it lifts: no glide.
    dispatcher()->dispatchTouchMoved(0, {300.0f, 500.0f});
    dispatcher()->dispatchTouchEnded(0, {300.0f, 500.0f});
    ASSERT_EQ(bottomRow(layer), 2);
    ASSERT_EQ(listY(layer), 200.0f);
    ASSERT_FALSE(moving(layer));
    tap(60.0f, 125.0f);  // row -1, column 0, drawn at 75 - 150 + 200
    EXPECT_EQ(started_, 8);
}

TEST_F(StageSelectTest, MovingListDoesNotStartAStage) {
    // No stage has the number 0: a started stage would overwrite it.
    constexpr int kNoStage = 0;
    StageSelectLayer* layer = open(10);
    ASSERT_NE(layer, nullptr);
    started_ = kNoStage;
    // The finger moves more than 15 points between two moves: a scroll.
    dispatcher()->dispatchTouchBegan(0, {60.0f, 375.0f});
    dispatcher()->dispatchTouchMoved(0, {60.0f, 355.0f});
    EXPECT_EQ(listY(layer), -20.0f);
    // Released over the same button, which moved along with the finger.
    dispatcher()->dispatchTouchEnded(0, {60.0f, 355.0f});
    EXPECT_EQ(started_, kNoStage);
    settle();
    // A release on stage 1 while the list still glides.
    flick(240.0f, 400.0f, -30.0f);
    ASSERT_TRUE(moving(layer));
    tap(60.0f, 75.0f + listY(layer));
    EXPECT_EQ(started_, kNoStage);
    // The same tap once the list has come to rest starts stage 1.
    settle();
    ASSERT_FALSE(moving(layer));
    tap(60.0f, 75.0f + listY(layer));
    EXPECT_EQ(started_, 1);
}

TEST_F(StageSelectTest, StageWhoseLevelIsMissingShowsTheRefusalWithItsWayBack) {
    // Master stage 1 with its level file hidden behind an empty one of the test's own.
    writeAsset("Level/Master/Master1", "");
    hDataManager::SharedInstance()->SaveAddStarCount(30);
    StageSelectLayer* layer = open(13);
    ASSERT_NE(layer, nullptr);
    tap(60.0f, 75.0f);
    EXPECT_EQ(started_, 1);
    frames(40);
    EXPECT_EQ(running<StageSelectLayer>(), nullptr);
    EXPECT_EQ(runningKind(), "RefusedStage");
    backKey();
    frames(2);
    EXPECT_NE(running<MainMenu>(), nullptr);
}

TEST_F(StageSelectTest, BackKeyAndBackButtonReturnToTheMainMenu) {
    StageSelectLayer* layer = open(10);
    ASSERT_NE(layer, nullptr);
    // Not while the list moves.
    flick(240.0f, 400.0f, -30.0f);
    ASSERT_TRUE(moving(layer));
    backKey();
    frames(1);
    EXPECT_EQ(running<StageSelectLayer>(), layer);
    settle();
    backKey();
    EXPECT_EQ(count(audio_, "effect sound/button_common.ogg"), 1u);
    EXPECT_EQ(audio_.back(), "music-stop");
    frames(2);
    ASSERT_NE(running<MainMenu>(), nullptr);

    open(12);
    tap(25.0f, 695.0f);
    frames(2);
    EXPECT_NE(running<MainMenu>(), nullptr);
}

TEST_F(StageSelectTest, MissingPicturesStillLeaveAWayBack) {
    // The back button's and a tab's pictures are damaged: those items are left out.
    writeAsset("title/back.png", "not a picture");
    writeAsset("select/stage10.png", "");
    StageSelectLayer* layer = open(10);
    ASSERT_NE(layer, nullptr);
    tap(25.0f, 695.0f);
    frames(2);
    EXPECT_EQ(running<StageSelectLayer>(), layer);
    // The other tabs still work, and the back key leads back.
    tap(400.0f, 623.0f);
    EXPECT_EQ(bottomRow(layer), 350);
    frames(10);
    backKey();
    frames(2);
    EXPECT_NE(running<MainMenu>(), nullptr);
}

// The result screen over a running puzzle scene on the real pictures and
// levels: its two views, the unlock banners, the Challenge records, and where
// each button and the back key lead.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "data/HostMessage.h"
#include "data/ScreenState.h"
#include "data/PlayClock.h"
#include "data/hDataManager.h"
#include "game/GameLevel.h"
#include "screens/MainMenu.h"
#include "screens/ResultLayer.h"
#include "versus/MatchRules.h"

namespace {

// Checks the result screen by building it over a scene, calling one of its clear methods and
// reading back what that left behind. The helper over() places it on a live puzzle and leaves the
// clear call to the test, while versusResult() uses an empty scene and makes the call itself. Both
// empty the sound and host logs just before the clear, so what the logs then hold comes from the
// result and the taps after it. Assertions look at child sprites, registered buttons, those two
// logs and the shared store, whose contents carry over between results within one test.
class ResultLayerTest : public ScreenFixture {
protected:
    // A puzzle scene of the mode and stage with a result layer over it.
    ResultLayer* over(int level, int stage) {
        // A test may call over() several times: run() replaces the scene already running, so a
        // layer from an earlier call is no longer on screen and should not be used afterwards.
        run(SudokuGame::scene(services(), level, stage));
        game_ = running<SudokuGame>();
        EXPECT_NE(game_, nullptr);
        // ASSERT macros need a void function, so a failed start is handed on as nullptr and the
        // caller's ASSERT_NE stops the test.
        if (game_ == nullptr) return nullptr;
        ResultLayer* result = ResultLayer::create(services());
        // The place must be known before a clear call, since the buttons depend on it: stage 2000
        // gets no next button.
        result->setPlace({level, stage});
        game_->addChild(result, ResultLayer::kDepth);
        // Starting the puzzle may log sounds and messages of its own. With them gone,
        // audio_.front() is the first sound of the result.
        audio_.clear();
        host_.clear();
        return result;
    }

    // Gives nullptr for a button the layout left out. The ids used below are 127 for menu, 128 for
    // retry and 130 for next; 127 is also the code of the host message that asks for an ad.
    static engine::Sprite* registered(ResultLayer* result, int id) { return result->touchObjectWithId(id); }

    // The glyph pictures of a drawn time at a row, left to right, as text ("00:00:59").
    static std::string timeAt(ResultLayer* result, float y) {
        // Keyed by x, so the text comes out left to right whatever order the sprites were added
        // in.
        std::map<float, std::string> glyphs;
        for (engine::Node* child : result->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite == nullptr || sprite->getPositionY() != y) continue;
            const std::string& file = sprite->getFileName();
            if (file == "result/time_colon.png") glyphs[sprite->getPositionX()] = ":";
            // The prefix is 15 characters long, so index 15 is the digit: "result/time_num5.png"
            // gives "5".
            if (file.rfind("result/time_num", 0) == 0) glyphs[sprite->getPositionX()] = file.substr(15, 1);
        }
        std::string text;
        for (const auto& [x, glyph] : glyphs) text += glyph;
        return text;
    }

    // A versus result over a plain screen, on the bridge given.
    ResultLayer* versusResult(SudokuNetwork& bridge, int outcome) {
        run(engine::Scene::create());
        // The bridge passed in replaces the game's shared one for this layer, so match flags can
        // be set and checked without touching the singleton.
        ResultLayer* result = ResultLayer::create(services(bridge));
        result->setPlace({LEVEL_MULTI, 1});
        director()->getRunningScene()->addChild(result, ResultLayer::kDepth);
        audio_.clear();
        host_.clear();
        result->clearMulti(outcome);
        return result;
    }

    // Set by over() and left alone by versusResult(). Comparing it with running<SudokuGame>()
    // tells the same scene from a restarted one.
    SudokuGame* game_ = nullptr;
};

}  // namespace

TEST_F(ResultLayerTest, FirstClearShowsOneStarAndThePulsingNextButton) {
    ResultLayer* result = over(10, 1);
    ASSERT_NE(result, nullptr);
    result->clearNormal(1);
    EXPECT_EQ(audio_.front(), "effect sound/clear.ogg");
    engine::Sprite* clear = childWithImage(result, "result/clear.png");
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->getPositionY(), 514.0f);
    // The star line: one digit, its container at (w/2 + 30, h/2 - 20).
    engine::Node* line = nullptr;
    // childWithImage() looks at direct children, so the star container is found by searching one
    // level down for the child that holds the star picture.
    for (engine::Node* child : result->getChildren()) {
        if (childWithImage(child, "result/star.png") != nullptr) line = child;
    }
    ASSERT_NE(line, nullptr);
    // On the 480 by 800 screen, 240 + 30 gives 270 and 400 - 20 gives 380.
    EXPECT_EQ(line->getPositionX(), 270.0f);
    EXPECT_EQ(line->getPositionY(), 380.0f);
    EXPECT_NE(childWithImage(line, "result/star_num1.png"), nullptr);
    EXPECT_EQ(registered(result, 127)->getPositionX(), 92.0f);
    EXPECT_EQ(registered(result, 128)->getPositionX(), 240.0f);
    engine::Sprite* next = registered(result, 130);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getPositionX(), 391.0f);
    EXPECT_EQ(next->getNumberOfRunningActions(), 1u);
    // The pulse is sampled after some frames, when the button has grown past its normal size.
    frames(15);
    EXPECT_GT(next->getScaleX(), 1.0f);
    // One star opens nothing.
    EXPECT_EQ(childWithImage(result, "result/unlock_hard.png"), nullptr);
    // The dimmer covers the screen.
    engine::Sprite* dim = drawn::dimRectangle(result);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getOpacity(), 200);
    EXPECT_EQ(dim->getContentSize(), engine::Size(480.0f, 800.0f));
}

TEST_F(ResultLayerTest, ReplayShowsNoStarsAndTheLastStageNoNext) {
    ResultLayer* replay = over(11, 5);
    ASSERT_NE(replay, nullptr);
    // Zero stars stands for a stage cleared before: the star line goes, but the next button stays.
    replay->clearNormal(0);
    for (engine::Node* child : replay->getChildren()) EXPECT_EQ(childWithImage(child, "result/star.png"), nullptr);
    EXPECT_NE(registered(replay, 130), nullptr);

    ResultLayer* last = over(10, 2000);
    ASSERT_NE(last, nullptr);
    last->clearNormal(1);
    EXPECT_EQ(registered(last, 130), nullptr);
    // Without a next button the remaining two move from 92 and 240 to 120 and 360.
    EXPECT_EQ(registered(last, 127)->getPositionX(), 120.0f);
    EXPECT_EQ(registered(last, 128)->getPositionX(), 360.0f);
}

TEST_F(ResultLayerTest, UnlockBannersComeOneAtATimeHardFirst) {
    hDataManager* store = hDataManager::SharedInstance();
    // The stored total qualifies for both unlocks at once, which is what makes the order of the
    // banners visible.
    store->SaveAddStarCount(30);
    ResultLayer* first = over(13, 1);
    ASSERT_NE(first, nullptr);
    first->clearNormal(20);
    engine::Sprite* hard = childWithImage(first, "result/unlock_hard.png");
    ASSERT_NE(hard, nullptr);
    EXPECT_EQ(hard->getPositionY(), 205.0f);
    EXPECT_EQ(childWithImage(first, "result/unlock_master.png"), nullptr);
    EXPECT_TRUE(store->m_bUnlockHard);
    EXPECT_FALSE(store->m_bUnlockMaster);

    ResultLayer* second = over(13, 2);
    ASSERT_NE(second, nullptr);
    // No stars are earned here, so the Master banner comes from the total already stored and a
    // flag that was still unset.
    second->clearNormal(0);
    EXPECT_NE(childWithImage(second, "result/unlock_master.png"), nullptr);
    EXPECT_TRUE(store->m_bUnlockMaster);
    // Two digits: the container at (w/2 - 5, h/2 - 10).
    ResultLayer* third = over(13, 3);
    ASSERT_NE(third, nullptr);
    // Both flags are set by now, so earning more stars announces nothing again.
    third->clearNormal(20);
    EXPECT_EQ(childWithImage(third, "result/unlock_master.png"), nullptr);
}

TEST_F(ResultLayerTest, TimesSplitIntoHoursMinutesAndSeconds) {
    struct Case {
        int seconds;
        std::array<int, 6> digits;
    };
    // 3725 is 3600 + 120 + 5, hence 01:02:05. 359999 is 99:59:59, the largest time six digits can
    // show; 360000 is held there, and a negative time becomes zero.
    for (const Case& c : {Case{0, {0, 0, 0, 0, 0, 0}}, Case{59, {0, 0, 0, 0, 5, 9}}, Case{60, {0, 0, 0, 1, 0, 0}},
                          Case{3725, {0, 1, 0, 2, 0, 5}}, Case{359999, {9, 9, 5, 9, 5, 9}},
                          Case{360000, {9, 9, 5, 9, 5, 9}}, Case{-5, {0, 0, 0, 0, 0, 0}}}) {
        // No expected digit is 7, so a position that createTime() fails to write shows up as a
        // mismatch.
        int digits[6] = {7, 7, 7, 7, 7, 7};
        ResultLayer::createTime(digits, c.seconds);
        for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(digits[i], c.digits[i]) << c.seconds << " digit " << i;
    }
}

TEST_F(ResultLayerTest, ChallengeShowsTheTimeTheBestBadgeAndTheRecords) {
    hDataManager* store = hDataManager::SharedInstance();
    store->SaveAddStarCount(30);
    ResultLayer* result = over(14, 1);
    ASSERT_NE(result, nullptr);
    result->clearChallenge(59, 30);
    // The row at 390 is the time just played; 328, 288 and 248 are the three records, best first.
    EXPECT_EQ(timeAt(result, 390.0f), "00:00:59");
    EXPECT_EQ(timeAt(result, 328.0f), "00:00:59");
    EXPECT_EQ(timeAt(result, 288.0f), "00:00:00");
    EXPECT_EQ(timeAt(result, 248.0f), "00:00:00");
    engine::Sprite* best = childWithImage(result, "result/best.png");
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->getNumberOfRunningActions(), 1u);
    // A zero record means an empty place, not an unbeatable time: 59 goes in front of the zeros.
    EXPECT_EQ(store->Load_RankTime(), (std::array<std::int32_t, 3>{59, 0, 0}));
    // The Hard flag silently, the Master banner shown.
    EXPECT_TRUE(store->m_bUnlockHard);
    // Unlike clearNormal(), which sets one flag per result, a single Challenge clear sets both.
    EXPECT_TRUE(store->m_bUnlockMaster);
    EXPECT_EQ(childWithImage(result, "result/unlock_hard.png"), nullptr);
    engine::Sprite* master = childWithImage(result, "result/unlock_master.png");
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->getPositionY(), 188.0f);
    EXPECT_EQ(registered(result, 127)->getPositionX(), 120.0f);
    EXPECT_EQ(registered(result, 128)->getPositionX(), 360.0f);
    EXPECT_EQ(registered(result, 130), nullptr);

    // A time equal to the best is no best; it goes after it.
    ResultLayer* again = over(14, 1);
    ASSERT_NE(again, nullptr);
    again->clearChallenge(59, 30);
    EXPECT_EQ(childWithImage(again, "result/best.png"), nullptr);
    EXPECT_EQ(timeAt(again, 288.0f), "00:00:59");
    ResultLayer* long_ = over(14, 1);
    ASSERT_NE(long_, nullptr);
    // The records are now 59, 59 and 0, so 3725 takes the third place and appears in the lowest
    // row.
    long_->clearChallenge(3725, 30);
    EXPECT_EQ(timeAt(long_, 390.0f), "01:02:05");
    EXPECT_EQ(timeAt(long_, 248.0f), "01:02:05");
}

TEST_F(ResultLayerTest, MenuButtonAsksForAnAdAndFadesToTheMainMenu) {
    hDataManager* store = hDataManager::SharedInstance();
    // 75 is well under the three minutes that retry and next wait for, which shows that the menu
    // button asks regardless and resets the count.
    store->SaveAdmobTime(75);
    ResultLayer* result = over(10, 1);
    ASSERT_NE(result, nullptr);
    result->clearNormal(1);
    engine::Sprite* menu = registered(result, 127);
    tap(menu->getPositionX(), menu->getPositionY());
    EXPECT_EQ(count(host_, jni(127, -1)), 1u);
    EXPECT_EQ(store->Load_InfoData().admobTime, 0);
    EXPECT_EQ(count(audio_, "music-stop"), 1u);
    tap(menu->getPositionX(), menu->getPositionY());  // a second tap changes nothing
    EXPECT_EQ(count(host_, jni(127, -1)), 1u);
    // Long enough for the fade to finish and the new scene to be the running one.
    frames(40);
    EXPECT_NE(running<MainMenu>(), nullptr);
}

TEST_F(ResultLayerTest, RetryAndNextAskForAnAdOnlyAfterThreeMinutesOfPlay) {
    hDataManager* store = hDataManager::SharedInstance();
    // One short of 180 seconds, so retry must neither ask for an ad nor reset the count.
    store->m_iAdmobTime = 179;
    ResultLayer* result = over(10, 1);
    ASSERT_NE(result, nullptr);
    result->clearNormal(1);
    engine::Sprite* retry = registered(result, 128);
    tap(retry->getPositionX(), retry->getPositionY());
    EXPECT_EQ(count(host_, jni(127, -1)), 0u);
    EXPECT_EQ(store->Load_InfoData().admobTime, 179);
    frames(40);
    ASSERT_NE(running<SudokuGame>(), nullptr);
    EXPECT_EQ(running<SudokuGame>()->stage(), 1);

    // Takes the count from 179 to the limit, so the next button asks and the count returns to
    // zero.
    store->SumAdmobTime();
    ResultLayer* second = over(10, 1);
    ASSERT_NE(second, nullptr);
    second->clearNormal(0);
    engine::Sprite* next = registered(second, 130);
    tap(next->getPositionX(), next->getPositionY());
    EXPECT_EQ(count(host_, jni(127, -1)), 1u);
    EXPECT_EQ(store->Load_InfoData().admobTime, 0);
    frames(40);
    ASSERT_NE(running<SudokuGame>(), nullptr);
    EXPECT_EQ(running<SudokuGame>()->stage(), 2);
}

TEST_F(ResultLayerTest, NextStageWhoseLevelIsMissingShowsTheRefusalWithItsWayBack) {
    // The test's asset folder is searched before the built-in content, so this damaged file hides
    // the real level of stage 2, the one next leads to.
    writeAsset("Level/Easy/Easy2", "short");
    ResultLayer* result = over(10, 1);
    ASSERT_NE(result, nullptr);
    result->clearNormal(1);
    // Read after the clear, so the comparison below covers just the refused start, which must not
    // move the stored rows.
    const auto rowsBefore = hDataManager::SharedInstance()->Load_StageIndex();
    engine::Sprite* next = registered(result, 130);
    tap(next->getPositionX(), next->getPositionY());
    // Chosen once: a second tap starts nothing more.
    tap(next->getPositionX(), next->getPositionY());
    frames(40);
    EXPECT_EQ(running<SudokuGame>(), nullptr);
    EXPECT_EQ(runningKind(), "RefusedStage");
    EXPECT_EQ(count(host_, jni(hostmsg::kMsgPuzzleCreated, game::levelCreatedSubcode(10))), 0u);
    EXPECT_EQ(hDataManager::SharedInstance()->Load_StageIndex(), rowsBefore);
    // The refusal's back key leads to the main menu.
    backKey();
    frames(3);
    EXPECT_NE(running<MainMenu>(), nullptr);
}

TEST_F(ResultLayerTest, BackKeyLeavesForTheMainMenuUnlessANoticeIsOpen) {
    ResultLayer* result = over(10, 1);
    ASSERT_NE(result, nullptr);
    result->clearNormal(1);
    // A global flag, not part of the layer: while it is set the back key is ignored, and it has to
    // be cleared again for the second press to work.
    screenstate::noticeOpen = true;
    backKey();
    EXPECT_EQ(count(host_, jni(127, -1)), 0u);
    screenstate::noticeOpen = false;
    // The layer runs on this same clock, so stopping it here shows that leaving by the back key
    // starts it again.
    clock_.setRunning(false);
    backKey();
    EXPECT_EQ(count(host_, jni(127, -1)), 1u);
    EXPECT_TRUE(clock_.running());
    // The back key leaves the music to the main menu.
    EXPECT_EQ(count(audio_, "music-stop"), 0u);
    frames(40);
    EXPECT_NE(running<MainMenu>(), nullptr);
}

TEST_F(ResultLayerTest, MissingButtonPicturesStillLeaveTheBackKey) {
    // Written before the layer is built, because the pictures are read while it is set up. One
    // file is garbage and the other empty, two ways for loading to fail.
    writeAsset("result/button_menu.png", "not a picture");
    writeAsset("result/button_retry.png", "");
    ResultLayer* result = over(10, 1);
    ASSERT_NE(result, nullptr);
    result->clearNormal(1);
    tap(110.0f, 100.0f);  // where the button would be: nothing to tap there
    frames(40);
    // Compares the pointer and not just the type, since a retry would also leave a SudokuGame
    // running.
    EXPECT_EQ(running<SudokuGame>(), game_);
    backKey();
    frames(40);
    EXPECT_NE(running<MainMenu>(), nullptr);
}

TEST_F(ResultLayerTest, VersusResultRecordsTheOutcomeAndEndsTheMatchOnItsBridge) {
    struct Case {
        int outcome;
        const char* title;
        const char* sound;
        int wins;
        int losses;
        int hints;
    };
    // The last three numbers are changes, not totals: a win adds one win and one hint, a loss adds
    // one loss, and a draw alters nothing.
    const Case cases[] = {
        {versus::kWin, "result/win.png", "effect sound/Multi_win_gethint.ogg", 1, 0, 1},
        {versus::kDraw, "result/draw.png", "effect sound/Multi_draw.ogg", 0, 0, 0},
        {versus::kLose, "result/lose.png", "effect sound/Multi_lose.ogg", 0, 1, 0},
    };
    hDataManager* store = hDataManager::SharedInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The match as the host bridge of the test's own reports it.
        SudokuNetwork& bridge = bridge_;
        // Set to a match in progress first, so the checks at the end of the loop prove that the
        // result reset these fields.
        bridge.m_bMatchRunning = true;
        bridge.m_bStageReceived = true;
        bridge.m_iMultiResult = c.outcome;
        // The store keeps its totals from one case to the next, so each case is measured against
        // the values just before it.
        const hDataManager::MultiScore before = store->Load_MultiScore();
        const int hints = store->Load_InfoData().hint;
        ResultLayer* result = versusResult(bridge, c.outcome);
        EXPECT_NE(childWithImage(result, c.title), nullptr);
        // Compares the whole log: exactly one sound, and no music started or stopped.
        EXPECT_EQ(audio_, std::vector<std::string>{c.sound});
        EXPECT_EQ(store->Load_MultiScore().win, before.win + c.wins);
        EXPECT_EQ(store->Load_MultiScore().lose, before.lose + c.losses);
        EXPECT_EQ(store->Load_InfoData().hint, hints + c.hints);
        EXPECT_EQ(childWithImage(result, "result/text_reward.png") != nullptr, c.outcome == versus::kWin);
        // The match is over on that bridge: the next one starts clean.
        EXPECT_FALSE(bridge.m_bMatchRunning);
        EXPECT_FALSE(bridge.m_bStageReceived);
        EXPECT_EQ(bridge.m_iMultiResult, versus::kUndecided);
    }
}

TEST_F(ResultLayerTest, RematchIsAskedForOnceAndOnlyWhileTheOpponentIsInTheRoom) {
    const std::string retry = jni(static_cast<int>(hostmsg::kMsgVersusRetry), 0);
    for (const bool inRoom : {true, false}) {
        SCOPED_TRACE(inRoom);
        SudokuNetwork& bridge = bridge_;
        // Set before the layer is built, since the button's opacity already reflects it: 255 when
        // a rematch can be asked for, 100 when it cannot.
        bridge.m_bEnemyInRoom = inRoom;
        ResultLayer* result = versusResult(bridge, versus::kDraw);
        engine::Sprite* rematch = registered(result, ResultLayer::BTN_REMATCH);
        ASSERT_NE(rematch, nullptr);
        EXPECT_EQ(rematch->getOpacity(), inRoom ? 255 : 100);
        tap(rematch->getPositionX(), rematch->getPositionY());
        // With the opponent present the second tap must not send another request; with the room
        // empty neither tap sends one.
        tap(rematch->getPositionX(), rematch->getPositionY());
        EXPECT_EQ(count(host_, retry), inRoom ? 1u : 0u);
    }
}

// The main menu on the real pictures: what it shows, what each button asks of
// the host or opens, the locks of Hard and Master, a saved game, the daily
// hint, the title music, an accepted invitation and the back key.
#include <gtest/gtest.h>

#include <string>

#include "ScreenFixture.h"
#include "data/ScreenState.h"
#include "shell/hSound.h"
#include "data/hDataManager.h"
#include "engine/Clock.h"
#include "screens/MainMenu.h"
#include "screens/NoticePopup.h"
#include "screens/PopupLayer.h"
#include "screens/StageSelectLayer.h"

namespace {

const std::string kPlusHidden = "com/velmora/sudokuGame/sudokuNetwork plusBtn_visible (ZZ)V false false";

class MainMenuTest : public ScreenFixture {
protected:
    MainMenu* open() { return open(services()); }
    MainMenu* open(const shell::Services& with) {
        run(MainMenu::scene(with));
        return running<MainMenu>();
    }

    // The registered sprite with the id, or nullptr.
    static engine::Sprite* buttonWithId(MainMenu* menu, int id) { return menu->touchObjectWithId(id); }

    void press(MainMenu* menu, int id) {
        engine::Sprite* button = buttonWithId(menu, id);
        ASSERT_NE(button, nullptr) << id;
        tap(button->getPositionX(), button->getPositionY());
    }

    std::size_t clicks() const { return count(audio_, "effect sound/button_common.ogg"); }
};

}  // namespace

TEST_F(MainMenuTest, ShowsEveryButtonTheTitleAndTheLocksOfANewPlayer) {
    SudokuNetwork& bridge = bridge_;  // reports Japanese
    bridge.m_iLanguage = 2;
    MainMenu* menu = open(services(bridge));
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(childWithImage(menu, "title/title_j.png"), nullptr);
    EXPECT_NE(childWithImage(menu, "title/bg.png"), nullptr);
    EXPECT_NE(childWithImage(menu, "title/bar_bottom.png"), nullptr);
    struct Expected {
        int id;
        const char* image;
        float x;
        float y;
    };
    for (const Expected& e :
         {Expected{10, "title/menu_easy.png", 123, 465}, Expected{11, "title/menu_normal.png", 360, 465},
          Expected{12, "title/menu_hard.png", 123, 371}, Expected{13, "title/menu_master.png", 360, 371},
          Expected{14, "title/menu_challenge.png", 123, 275}, Expected{120, "title/menu_multi.png", 360, 275},
          Expected{121, "title/menu_achive.png", 123, 176}, Expected{122, "title/menu_leader.png", 360, 176},
          Expected{100, "title/back.png", 25, 695}, Expected{101, "title/pause.png", 455, 695},
          Expected{103, "etc/more_480x800.png", 55, 30}, Expected{104, "title/bottom_share.png", 185, 30},
          Expected{106, "etc/youtube_480x800.png", 315, 30}, Expected{108, "title/bottom_control.png", 445, 30}}) {
        engine::Sprite* button = buttonWithId(menu, e.id);
        ASSERT_NE(button, nullptr) << e.id;
        EXPECT_EQ(button->getFileName(), e.image);
        EXPECT_EQ(button->getPositionX(), e.x) << e.id;
        EXPECT_EQ(button->getPositionY(), e.y) << e.id;
        EXPECT_EQ(button->getLocalZOrder(), 2);
    }
    EXPECT_EQ(buttonWithId(menu, 105), nullptr);
    // The locks sit on their buttons, in the buttons' own space.
    engine::Sprite* lock = childWithImage(buttonWithId(menu, 12), "title/lock_10.png");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->getPositionX(), 105.0f + 10.0f);
    EXPECT_EQ(lock->getPositionY(), 42.0f + 7.0f);
    EXPECT_NE(childWithImage(buttonWithId(menu, 13), "title/lock_30.png"), nullptr);
    EXPECT_TRUE(hostSent(jni(123, -1)));
    // The title music starts in the first frame.
    EXPECT_EQ(count(audio_, "music sound/title.ogg loop"), 1u);
    EXPECT_TRUE(hSound::SharedInstance()->m_bTitleBgm);
}

TEST_F(MainMenuTest, TitleFollowsTheLanguageAndTheBottomLinkTakesTurns) {
    struct Case {
        int language;
        const char* title;
        int link;
    };
    const Case cases[] = {{1, "title/title_k.png", 106},
                          {0, "title/title.png", 105},
                          {5, "title/title.png", 106},
                          {2, "title/title_j.png", 105}};
    for (const Case& c : cases) {
        SudokuNetwork& bridge = bridge_;  // the device language it reports
        bridge.m_iLanguage = c.language;
        MainMenu* menu = open(services(bridge));
        ASSERT_NE(menu, nullptr);
        EXPECT_NE(childWithImage(menu, c.title), nullptr) << c.language;
        EXPECT_NE(buttonWithId(menu, c.link), nullptr) << c.language;
        EXPECT_EQ(buttonWithId(menu, c.link == 105 ? 106 : 105), nullptr);
        // A new main menu starts the title music again.
        EXPECT_TRUE(hSound::SharedInstance()->m_bTitleBgm);
    }
}

TEST_F(MainMenuTest, AnnouncedUnlocksDropTheLockBadges) {
    hDataManager* store = hDataManager::SharedInstance();
    store->Save_UnlockHard(true);
    MainMenu* menu = open();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(childWithImage(buttonWithId(menu, 12), "title/lock_10.png"), nullptr);
    EXPECT_NE(childWithImage(buttonWithId(menu, 13), "title/lock_30.png"), nullptr);
}

TEST_F(MainMenuTest, HardAndMasterOpenByTheStarTotalAlone) {
    struct Case {
        int id;
        int stars;
        bool opens;
    };
    for (const Case c : {Case{12, 9, false}, Case{12, 10, true}, Case{13, 29, false}, Case{13, 30, true}}) {
        hDataManager::ResetForTests();
        wireScreens(services());  // the screens the menu leads to use the fresh store
        hDataManager* store = hDataManager::SharedInstance();
        store->SaveAddStarCount(c.stars - store->Load_InfoData().star);
        MainMenu* menu = open();
        ASSERT_NE(menu, nullptr);
        const std::size_t before = clicks();
        press(menu, c.id);
        frames(2);
        EXPECT_EQ(clicks(), before + 1) << c.id << " " << c.stars;
        if (c.opens) {
            StageSelectLayer* select = running<StageSelectLayer>();
            ASSERT_NE(select, nullptr) << c.id << " " << c.stars;
            // The difficulty's banner.
            EXPECT_NE(childWithImage(select, c.id == 12 ? "ingame/mode_hard.png" : "ingame/mode_master.png"), nullptr);
        } else {
            // The lock notice instead; the mode is not chosen.
            EXPECT_EQ(running<MainMenu>(), menu) << c.id << " " << c.stars;
            const flow::Popup lock = c.id == 12 ? flow::Popup::NoticeHardLock : flow::Popup::NoticeMasterLock;
            auto* notice = dynamic_cast<NoticePopup*>(flow::findPopup(lock, menu));
            ASSERT_NE(notice, nullptr) << c.id;
            EXPECT_EQ(notice->place().mode, 0);
        }
    }
}

TEST_F(MainMenuTest, SavedGameAsksBeforeTheStageSelect) {
    hDataManager* store = hDataManager::SharedInstance();
    store->saveCurrentStage(7, 12);
    store->SaveAddStarCount(10);
    MainMenu* menu = open();
    ASSERT_NE(menu, nullptr);
    // Easy and Normal ask without the click.
    press(menu, MainMenu::BTN_EASY);
    frames(2);
    EXPECT_EQ(clicks(), 0u);
    EXPECT_EQ(running<MainMenu>(), menu);
    NoticePopup* resume = childOfType<NoticePopup>(menu);
    ASSERT_NE(resume, nullptr);
    EXPECT_EQ(resume->place().mode, 10);
    EXPECT_EQ(resume->getLocalZOrder(), MainMenu::kPopupDepth);
    EXPECT_TRUE(screenstate::noticeOpen);
    // The back key answers the notice (it closes a moment later) and opens no exit question.
    backKey();
    frames(10);
    EXPECT_EQ(childOfType<NoticePopup>(menu), nullptr);
    EXPECT_FALSE(screenstate::noticeOpen);
    // Hard clicks, then asks.
    const std::size_t before = clicks();
    press(menu, MainMenu::BTN_HARD);
    frames(2);
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(running<MainMenu>(), menu);
    ASSERT_NE(childOfType<NoticePopup>(menu), nullptr);
    EXPECT_EQ(childOfType<NoticePopup>(menu)->place().mode, 12);
    backKey();
    frames(10);
    // Challenge never asks.
    press(menu, MainMenu::BTN_CHALLENGE);
    frames(40);
    ASSERT_NE(running<SudokuGame>(), nullptr);
    EXPECT_EQ(running<SudokuGame>()->mode(), 14);
    EXPECT_TRUE(hostSent(kPlusHidden));
}

TEST_F(MainMenuTest, SavedGameOfAStageThatDoesNotExistIsNoSavedGame) {
    hDataManager* store = hDataManager::SharedInstance();
    store->saveCurrentStage(7, 14);  // Challenge keeps no saved game
    MainMenu* menu = open();
    ASSERT_NE(menu, nullptr);
    press(menu, MainMenu::BTN_NORMAL);
    frames(2);
    StageSelectLayer* select = running<StageSelectLayer>();
    ASSERT_NE(select, nullptr);
    EXPECT_NE(childWithImage(select, "ingame/mode_normal.png"), nullptr);  // Normal's banner
    EXPECT_EQ(clicks(), 1u);
}

TEST_F(MainMenuTest, ButtonsAskTheHostWithValueThirty) {
    struct Case {
        int id;
        std::string call;
    };
    const Case cases[] = {
        {MainMenu::BTN_SHARE, jni(101, 30)},
        {MainMenu::BTN_VIDEO, jni(119, 30)},
        {MainMenu::BTN_VERSUS, jni(107, 30)},
        {MainMenu::BTN_ACHIEVEMENTS, jni(120, 30)},
        {MainMenu::BTN_LEADERBOARDS, jni(121, 30)},
        {MainMenu::BTN_MORE, "com/velmora/sudokuGame/sudokuNetwork doMoreGamesUrl (IILjava/lang/String;)V 104 30 \"\""},
    };
    MainMenu* menu = open();
    ASSERT_NE(menu, nullptr);
    for (const Case& c : cases) {
        host_.clear();
        const std::size_t before = clicks();
        press(menu, c.id);
        EXPECT_TRUE(hostSent(c.call)) << c.id;
        EXPECT_EQ(clicks(), before + 1) << c.id;
        EXPECT_EQ(menu->m_pressedId, -1);
    }
    EXPECT_EQ(childOfType<PopupLayer>(menu), nullptr);
    // The slide menu and the option popup open over the menu and hide the host's buttons.
    for (const int id : {int{MainMenu::BTN_SLIDE}, int{MainMenu::BTN_OPTION}}) {
        MainMenu* fresh = open();
        ASSERT_NE(fresh, nullptr);
        host_.clear();
        press(fresh, id);
        if (id == MainMenu::BTN_SLIDE) {
            EXPECT_TRUE(hostSent(jni(108, 30)));
        }
        EXPECT_TRUE(hostSent(kPlusHidden)) << id;
        PopupLayer* popup = childOfType<PopupLayer>(fresh);
        ASSERT_NE(popup, nullptr) << id;
        EXPECT_EQ(popup->getLocalZOrder(), MainMenu::kPopupDepth);
        EXPECT_EQ(popup->mode(), id == MainMenu::BTN_SLIDE ? 1 : 5);
    }
}

TEST_F(MainMenuTest, DailyHintOncePerCalendarDay) {
    hDataManager* store = hDataManager::SharedInstance();
    store->SaveHintDayTime(0);  // a new store
    ASSERT_EQ(store->Load_InfoData().hint, 4);
    MainMenu* menu = open();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(store->Load_InfoData().hint, 5);
    EXPECT_EQ(store->m_lHintDayTime, hint::dateStamp(engine::Clock::localDate()));
    // The gift's popup over the menu; its ok closes it.
    EXPECT_TRUE(screenstate::popupOpen);
    tap(240.0f, 284.0f);
    frames(2);
    EXPECT_FALSE(screenstate::popupOpen);
    open();
    EXPECT_EQ(store->Load_InfoData().hint, 5);
    EXPECT_FALSE(screenstate::popupOpen);
    engine::Clock::useVirtualTime(kNow + 86400);
    open();
    EXPECT_EQ(store->Load_InfoData().hint, 6);
}

TEST_F(MainMenuTest, AcceptedInvitationWaitsForSignIn) {
    SudokuNetwork* network = SudokuNetwork::ShardeInstance();
    network->m_bInviteAccepted = true;
    open();
    frames(3);
    EXPECT_FALSE(hostSent(jni(111, 0)));
    EXPECT_TRUE(network->m_bInviteAccepted);
    network->m_bLogin = true;
    frames(3);
    EXPECT_EQ(count(host_, jni(111, 0)), 1u);
    EXPECT_FALSE(network->m_bInviteAccepted);
}

TEST_F(MainMenuTest, BackKeyAsksOnceAndAnOpenPopupAnswersItItself) {
    MainMenu* menu = open();
    ASSERT_NE(menu, nullptr);
    // The exit question, once; its building reports 125 to the host.
    backKey();
    EXPECT_EQ(clicks(), 1u);
    ASSERT_NE(flow::findPopup(flow::Popup::NoticeExit, menu), nullptr);
    EXPECT_TRUE(hostSent(jni(125, -1)));
    // Back again: the question answers it (and closes a moment later); no second one opens.
    backKey();
    EXPECT_EQ(clicks(), 3u);  // the notice's click and the menu's
    frames(10);
    EXPECT_EQ(flow::findPopup(flow::Popup::NoticeExit, menu), nullptr);
    EXPECT_FALSE(screenstate::noticeOpen);
    EXPECT_EQ(running<MainMenu>(), menu);
    // With the option popup open the back key closes it and opens nothing else.
    press(menu, MainMenu::BTN_OPTION);
    ASSERT_NE(flow::findPopup(flow::Popup::Option, menu), nullptr);
    backKey();
    frames(10);
    EXPECT_EQ(flow::findPopup(flow::Popup::Option, menu), nullptr);
    EXPECT_EQ(flow::findPopup(flow::Popup::NoticeExit, menu), nullptr);
    EXPECT_FALSE(screenstate::popupOpen);
    // Other keys do nothing.
    const std::size_t before = clicks();
    dispatcher()->dispatchKey(engine::KeyCode::KEY_5, false);
    EXPECT_EQ(clicks(), before);
}

TEST_F(MainMenuTest, LeavingClearsTheTitleMusicFlagAndHidesTheHostButtons) {
    MainMenu* menu = open();
    ASSERT_NE(menu, nullptr);
    audio_.clear();
    press(menu, MainMenu::BTN_EASY);
    // The title music stops before the stage select starts its own.
    ASSERT_GE(audio_.size(), 3u);
    EXPECT_EQ(audio_[0], "effect sound/button_common.ogg");
    EXPECT_EQ(audio_[1], "music-stop");
    EXPECT_EQ(audio_[2], "music sound/stage_select.ogg loop");
    frames(2);
    ASSERT_NE(running<StageSelectLayer>(), nullptr);
    EXPECT_FALSE(hSound::SharedInstance()->m_bTitleBgm);
    EXPECT_TRUE(hostSent(kPlusHidden));
}

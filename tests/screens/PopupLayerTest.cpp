// The popup layer over a screen: the clock and popup flag, each popup's
// buttons, the back key's delayed close, the slide menu, and the reward that
// the host hands over while a popup is open.
#include <gmock/gmock.h>

#include "PopupFixture.h"
#include "data/ScreenState.h"
#include "data/PlayClock.h"
#include "consent/GdprManager.h"
#include "data/hDataManager.h"
#include "screens/NoticePopup.h"
#include "screens/PopupLayer.h"
#include "screens/PopupRules.h"

namespace {

// popup_ is the popup opened last and keeps its address after a close, so isOpen() compares it
// with what is on the screen and does not read through it.
class PopupLayerTest : public PopupFixture {
protected:
    PopupLayer* open(void (PopupLayer::*builder)(), int z = 12) { return open(services(), builder, z); }
    // Takes the services as an argument so that a test can put its own host bridge under the
    // popup; the shorter form uses the game's. The builder runs before the popup joins the scene,
    // and one frame passes before the test looks at it.
    PopupLayer* open(const shell::Services& with, void (PopupLayer::*builder)(), int z = 12) {
        PopupLayer* popup = PopupLayer::create(with);
        (popup->*builder)();
        screen()->addChild(popup, z);
        popup_ = popup;
        frames(1);
        return popup;
    }
    bool isOpen() const { return popup_ && find<PopupLayer>(screen()) == popup_; }
    static hDataManager* store() { return hDataManager::SharedInstance(); }

    PopupLayer* popup_ = nullptr;
};

TEST_F(PopupLayerTest, WhileOpenThePopupFlagIsSetAndTheClockStops) {
    open(&PopupLayer::pausePopup);
    EXPECT_TRUE(screenstate::popupOpen);
    EXPECT_FALSE(clock_.running());
    EXPECT_EQ(popup_->mode(), popup::kModePause);
    ASSERT_NE(drawn::dimRectangle(popup_), nullptr);
    // Opacity 240 leaves 255 - 240 = 15 of a white screen's brightness.
    EXPECT_EQ(drawn::dimRectangle(popup_)->getOpacity(), 240);
    for (int id : {102, 127, 128, 129, 131}) EXPECT_TRUE(hasButton(*popup_, id)) << id;
    tapButton(*popup_, 129);  // continue
    // Closing must undo both effects of opening: the flag is cleared and the clock runs again.
    frames(1);
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(screenstate::popupOpen);
    EXPECT_TRUE(clock_.running());
    EXPECT_EQ(countAudio("effect sound/button_common.ogg"), 1);
}

TEST_F(PopupLayerTest, BackKeyClosesThePausePopupATenthOfASecondLater) {
    open(&PopupLayer::pausePopup);
    back();
    // The close is delayed: the popup and its flag outlast three frames and are gone by the ninth.
    frames(3);
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(screenstate::popupOpen);
    frames(6);
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(clock_.running());
}

TEST_F(PopupLayerTest, BackKeyWithTheLeaveQuestionOpenClosesOnlyTheQuestion) {
    open(&PopupLayer::pausePopup);
    tapButton(*popup_, 127);
    frames(1);
    // The question is a child of the popup, not of the screen, so the search starts there.
    ASSERT_NE(find<NoticePopup>(popup_), nullptr);
    EXPECT_TRUE(screenstate::noticeOpen);
    back();
    // Longer than the nine frames in which the back key closes a pause popup on its own, so a
    // popup still here was not scheduled to close. Its clock must stay stopped too: closing the
    // question does not resume play.
    frames(12);
    EXPECT_EQ(find<NoticePopup>(popup_), nullptr);
    EXPECT_FALSE(screenstate::noticeOpen);
    EXPECT_TRUE(isOpen());
    EXPECT_FALSE(clock_.running());
}

TEST_F(PopupLayerTest, SoundSwitchClicksOnlyWhenTurnedOn) {
    // Starts from a saved "on", so the first tap turns the sound off and the second turns it on
    // again.
    store()->Save_Sound(true);
    open(&PopupLayer::pausePopup);
    // The same sprite is read after both taps: the switch changes its picture in place and the
    // popup is not rebuilt.
    auto* sound = dynamic_cast<engine::Sprite*>(drawn::tagged(popup_, PopupLayer::kSoundTag));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getFileName(), "popup/sound_on.png");
    tapButton(*popup_, 102);
    EXPECT_EQ(sound->getFileName(), "popup/sound_off.png");
    EXPECT_FALSE(store()->m_bSound);
    EXPECT_FALSE(store()->Load_Sound());
    EXPECT_EQ(countAudio("music-volume 0.0"), 1);
    // Turning off is silent; the single click counted at the end belongs to turning on, when the
    // volume is back at 1.0.
    EXPECT_EQ(countAudio("effect sound/button_common.ogg"), 0);
    tapButton(*popup_, 102);
    EXPECT_EQ(sound->getFileName(), "popup/sound_on.png");
    EXPECT_TRUE(store()->Load_Sound());
    EXPECT_EQ(countAudio("music-volume 1.0"), 1);
    EXPECT_EQ(countAudio("effect sound/button_common.ogg"), 1);
    EXPECT_TRUE(isOpen());
}

TEST_F(PopupLayerTest, OptionPopupReportsItsCloseAtOnceOrAfterTheBackKey) {
    open(&PopupLayer::optionPopup, 10);
    EXPECT_EQ(popup_->mode(), popup::kModeOption);
    tapButton(*popup_, 131);
    frames(1);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(count(message(126, -1)), 1);

    open(&PopupLayer::optionPopup, 10);
    back();
    // The count includes the first close, so 2 means one new report. It is checked before a frame
    // has passed: the host hears at once, while the popup stays for the delay.
    EXPECT_EQ(count(message(126, -1)), 2);
    frames(3);
    EXPECT_TRUE(isOpen());
    frames(6);
    EXPECT_FALSE(isOpen());
}

TEST_F(PopupLayerTest, OptionPopupButtonsAndTheConsentEntryOnlyWhileAgreed) {
    GdprManager::getInstance()->m_bAgree = false;
    open(&PopupLayer::optionPopup, 10);
    EXPECT_FALSE(hasButton(*popup_, 142));
    tapButton(*popup_, 105);
    EXPECT_EQ(count(message(102, -1)), 1);
    tapButton(*popup_, 141);
    // Reads the newest host message, so this check must directly follow the tap on 141.
    EXPECT_THAT(host_.back(),
                ::testing::HasSubstr("doJniMessage (ILjava/lang/String;)V 42 \"" + store()->getUuid() + "\""));
    auto* reward = drawn::tagged(popup_, PopupLayer::kRewardButtonTag);
    ASSERT_NE(reward, nullptr);
    EXPECT_NE(find<engine::Label>(reward), nullptr);
    popup_->removeFromParent();
    frames(1);

    // The consent entry is decided when the popup is built, so the test opens a new one after
    // changing the flag.
    GdprManager::getInstance()->m_bAgree = true;
    open(&PopupLayer::optionPopup, 10);
    EXPECT_TRUE(hasButton(*popup_, 142));
    // The manager is shared by the whole process, so the flag is put back for the tests that
    // follow.
    GdprManager::getInstance()->m_bAgree = false;
}

TEST_F(PopupLayerTest, SlideMenuSlidesInAndATapOutsideSlidesItOut) {
    open(&PopupLayer::gMenuPopup, 10);
    engine::Node* panel = drawn::tagged(popup_, PopupLayer::kPanelTag);
    ASSERT_NE(panel, nullptr);
    const float panelWidth = panel->getContentSize().width;
    // The entries stand on a grid of step g, from 120 at 6g down to 125 at g. A panel 700 high
    // would give g = (700 - 100) / 6 = 100, with those two at 600 and 100.
    const float g = (panel->getContentSize().height - 100) / 6;
    // Lets the slide finish before positions are read. At rest the panel's centre is half its
    // width from 480, which puts its right edge on the screen's.
    frames(40);
    EXPECT_FLOAT_EQ(panel->getPositionX(), 480 - panelWidth / 2);
    const engine::Vec2 versus = buttonOf(*popup_, 120);
    EXPECT_FLOAT_EQ(versus.x, 480 - panelWidth / 2);
    EXPECT_FLOAT_EQ(versus.y, 6 * g);
    EXPECT_FLOAT_EQ(buttonOf(*popup_, 125).y, g);

    tap({30, 700});  // the dimmed area
    // The slide out runs before the removal: the menu is still there after 15 frames and gone
    // after 45.
    frames(15);
    EXPECT_TRUE(isOpen());
    frames(30);
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(clock_.running());
}

TEST_F(PopupLayerTest, SlideMenuFollowsTheSignInWithinAFrame) {
    // Signing in on a separate bridge shows that the menu follows the one it was given and not the
    // shared one, whose flag is checked below.
    SudokuNetwork& bridge = bridge_;  // the menu's own: the game's bridge stays signed out
    open(services(bridge), &PopupLayer::gMenuPopup, 10);
    auto* entry = dynamic_cast<engine::Sprite*>(drawn::tagged(popup_, PopupLayer::kSignInTag));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getFileName(), "title/slide_signin.png");
    frames(40);
    tapButton(*popup_, 125);
    EXPECT_EQ(count(message(105, -1)), 1);
    bridge.m_bLogin = true;
    frames(1);
    EXPECT_EQ(entry->getFileName(), "title/slide_signout.png");
    EXPECT_FALSE(SudokuNetwork::ShardeInstance()->m_bLogin);
    // The same button now asks for the opposite: 105 while signed out, 106 while signed in.
    tapButton(*popup_, 125);
    EXPECT_EQ(count(message(106, -1)), 1);
    for (const auto& [id, code] : {std::pair{121, 120}, std::pair{122, 121}}) {
        tapButton(*popup_, id);
        EXPECT_EQ(count(message(code, 31)), 1) << id;
    }
}

TEST_F(PopupLayerTest, ARewardArrivingWhileAPopupIsOpenIsShownAndCreditedOnce) {
    // The hints come from the store and may not start at 0, so the credit is checked as a
    // difference.
    const int hints = store()->m_iHint;
    open(&PopupLayer::optionPopup, 10);
    store()->setReward("3");
    frames(1);
    NoticePopup* notice = find<NoticePopup>(popup_);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(store()->m_iHint, hints + 3);
    // The stored reward becomes -1 once credited. That is not a positive number, so later frames
    // find nothing to pay out.
    EXPECT_EQ(readData("save_17.plist"), "-1");
    auto* count = find<engine::Label>(notice);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "3");
    // More frames with the notice still open: a reward taken twice would show as a second notice
    // or another 3 hints.
    frames(2);
    int notices = 0;
    for (engine::Node* child : popup_->getChildren()) notices += dynamic_cast<NoticePopup*>(child) != nullptr;
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(store()->m_iHint, hints + 3);
    tapButton(*notice, 6);
    frames(1);
    EXPECT_EQ(find<NoticePopup>(popup_), nullptr);
    EXPECT_TRUE(isOpen());
}

TEST_F(PopupLayerTest, ARewardTextThatIsNoPositiveNumberWaits) {
    for (const char* text : {"0", "-1", "abc", ""}) {
        store()->setReward(text);
        open(&PopupLayer::pausePopup);
        frames(2);
        EXPECT_EQ(find<NoticePopup>(popup_), nullptr) << text;
        // Removed before the next text is set, so that each one meets a newly opened popup.
        popup_->removeFromParent();
        frames(1);
    }
}

TEST_F(PopupLayerTest, FreeOfferCreditsFiveHintsAtOnceAndOpensTheSocialPage) {
    const int hints = store()->m_iHint;
    open(&PopupLayer::getItemFirstZero);
    EXPECT_EQ(popup_->mode(), popup::kModePause);
    // Button 132 takes the offer: five hints and the host message come with the tap, and the popup
    // closes.
    tapButton(*popup_, 132);
    frames(1);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(store()->m_iHint, hints + 5);
    EXPECT_EQ(count(message(102, -1)), 1);

    open(&PopupLayer::getItemFirstZero);
    tapButton(*popup_, 131);
    frames(1);
    EXPECT_FALSE(isOpen());
    // Still 5 above the start, from the first opening: closing with 131 credits nothing.
    EXPECT_EQ(store()->m_iHint, hints + 5);
}

TEST_F(PopupLayerTest, HintShopAsksTheHostForAPackAndStaysOpen) {
    open(&PopupLayer::getItemZero);
    tapButton(*popup_, 139);
    tapButton(*popup_, 140);
    // Packs 139 and 140 ask for 40 and 41. Neither tap clicks or closes the popup, unlike the free
    // offer's button.
    EXPECT_EQ(count(message(40, 0)), 1);
    EXPECT_EQ(count(message(41, 0)), 1);
    EXPECT_EQ(countAudio("effect sound/button_common.ogg"), 0);
    EXPECT_TRUE(isOpen());
    // Each pack button shows the host's price.
    for (int id : {139, 140}) {
        engine::Sprite* pack = popup_->touchObjectWithId(id);
        ASSERT_NE(pack, nullptr) << id;
        EXPECT_NE(find<engine::Label>(pack), nullptr) << id;
    }
}

TEST_F(PopupLayerTest, DailyGiftPopupPlaysItsSoundAndClosesOnOkOrBack) {
    open(&PopupLayer::getItemDay, 10);
    EXPECT_EQ(popup_->mode(), popup::kModeDailyHint);
    EXPECT_EQ(countAudio("effect sound/Multi_win_gethint.ogg"), 1);
    back();
    // The back key's delayed close has happened by the ninth frame, as with the pause popup.
    frames(9);
    EXPECT_FALSE(isOpen());
    open(&PopupLayer::getItemDay, 10);
    tapButton(*popup_, 131);
    frames(1);
    EXPECT_FALSE(isOpen());
}

TEST_F(PopupLayerTest, VersusErrorNoticeClosesItselfAfterItsFadeAndIgnoresTheBackKey) {
    open(&PopupLayer::MultiErrorPopup);
    EXPECT_TRUE(clock_.running());  // the versus clock runs on
    back();
    // A back key that worked would have closed it within nine frames; at 60 it is still open, and
    // by 90 it has closed by itself.
    frames(60);
    EXPECT_TRUE(isOpen());
    frames(30);
    EXPECT_FALSE(isOpen());
}

}  // namespace

// The notices: their texts in the device's language, drawn in fonts that have
// every glyph, their buttons and the back key, and where their answers lead.
#include <gmock/gmock.h>

#include "PopupFixture.h"
#include "data/ScreenState.h"
#include "data/NoticeTables.h"
#include "data/hDataManager.h"
#include "engine/Font.h"
#include "screens/NoticePopup.h"
#include "screens/PopupRules.h"

namespace {

// Tests share notice_, the notice opened last. It is not cleared when that notice closes, so
// open() must come first and nothing should be read through it after a close.
class NoticePopupTest : public PopupFixture {
protected:
    // The notice over a stage of the mode (0: over no stage).
    NoticePopup* open(void (NoticePopup::*builder)(), int mode = 0) {
        // The place is set before the builder runs, so the mode is already known when the text is
        // chosen: retryIngamePopup asks "Try again?" with mode 14 and "Restart?" with mode 11.
        NoticePopup* notice = NoticePopup::create(services());
        notice->setPlace({mode, 1});
        (notice->*builder)();
        screen()->addChild(notice, 10);
        notice_ = notice;
        frames(1);
        return notice;
    }
    // Compares addresses without reading through notice_, so it can be asked after the notice has
    // been removed.
    bool isOpen() const { return notice_ && find<NoticePopup>(screen()) == notice_; }
    // The notice's text: the label added to the layer itself.
    engine::Label* text() const {
        // Looks at direct children, not deeper ones, so a label inside a button is not mistaken
        // for the notice's text. Gives null when there is none.
        for (engine::Node* child : notice_->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label;
        }
        return nullptr;
    }
    static hDataManager* store() { return hDataManager::SharedInstance(); }

    NoticePopup* notice_ = nullptr;
};

TEST_F(NoticePopupTest, WhileOpenTheNoticeFlagIsSet) {
    open(&NoticePopup::writeReview);
    EXPECT_TRUE(screenstate::noticeOpen);
    // Button 6 also closes the lock notices, but those report message 126 to the host; the review
    // notice must close silently.
    tapButton(*notice_, 6);
    frames(1);
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(screenstate::noticeOpen);
    EXPECT_EQ(count(message(126, -1)), 0);  // not a menu notice
}

// Every character of every run is in the run's font: no missing-glyph boxes.
void expectEveryGlyphDrawable(const engine::Label& label) {
    // ASSERT_NE needs a void function and leaves this helper alone when it fails, so the caller's
    // loops go on with the next notice.
    engine::FontLibrary& fonts = engine::FontLibrary::getInstance();
    for (const engine::TextLayoutLine& line : label.getLayout().lines) {
        for (const engine::TextLayoutRun& run : line.runs) {
            engine::FontFace* face = fonts.face(run.font, label.getLayout().pixelSize);
            ASSERT_NE(face, nullptr);
            for (char32_t cp : engine::decodeUtf8(run.text)) {
                // Spaces need no visible glyph, so a font without one for them still passes.
                if (cp == U' ') continue;
                EXPECT_TRUE(face->hasGlyph(cp))
                    << "U+" << std::hex << static_cast<unsigned>(cp) << " in " << run.font.path;
            }
        }
    }
}

TEST_F(NoticePopupTest, TextsInEveryLanguageAreDrawableInTheirFontSize) {
    for (int language = 0; language <= 16; ++language) {
        SCOPED_TRACE(language);
        store()->Load_NoticeLanguage(language);
        // The expected texts and base size come from the language's table. The lock notices add 5
        // points: their 20 in language 0 means a base of 15.
        const notice::NoticeLanguage table = notice::noticeLanguageFor(language);
        // These open with mode 0, so retryIngamePopup shows message 3; message 4 is its challenge
        // text.
        const struct {
            void (NoticePopup::*builder)();
            int message;
            int extra;
        } notices[] = {{&NoticePopup::closeMainPopup, 0, 0},   {&NoticePopup::menuIngamePopup, 1, 0},
                       {&NoticePopup::retryIngamePopup, 3, 0}, {&NoticePopup::hardLockPopup, 7, 5},
                       {&NoticePopup::masterLockPopup, 8, 5},  {&NoticePopup::writeReview, 9, 0}};
        for (const auto& n : notices) {
            open(n.builder);
            ASSERT_NE(text(), nullptr);
            EXPECT_EQ(text()->getString(), (*table.messages)[static_cast<std::size_t>(n.message)]);
            EXPECT_FLOAT_EQ(text()->getSystemFontSize(), static_cast<float>(table.fontSize + n.extra));
            EXPECT_EQ(text()->getTextColor(), engine::Color4B(0, 0, 0, 255));
            expectEveryGlyphDrawable(*text());
            notice_->removeFromParent();
            frames(1);
        }
    }
}

TEST_F(NoticePopupTest, RestartAsksToTryAgainInChallenge) {
    store()->Load_NoticeLanguage(0);
    open(&NoticePopup::retryIngamePopup, 14);
    EXPECT_EQ(text()->getString(), "Try again?");
    notice_->removeFromParent();
    open(&NoticePopup::retryIngamePopup, 11);
    EXPECT_EQ(text()->getString(), "Restart?");
}

TEST_F(NoticePopupTest, ResumeQuestionNamesTheSavedModeAndStage) {
    store()->Load_NoticeLanguage(0);
    // Stage first, then mode: "12,13," is stage 12 in mode 13, Master. The temporary stream closes
    // at the end of this statement, so the file is complete before the notice reads it.
    std::ofstream(dataDir() / "save_3.plist") << "12,13,";
    open(&NoticePopup::loadFilePopup);
    EXPECT_EQ(notice_->noticeType(), notice::kMenuNoticeType);
    EXPECT_EQ(text()->getString(), "You have a saved game.\n[Master] - [Stage 12]\nContinue?");
    EXPECT_EQ(text()->getStringNumLines(), 3);
}

TEST_F(NoticePopupTest, ResumeCloseOnlyClosesAndTheBackKeyReportsIt) {
    open(&NoticePopup::loadFilePopup);
    tapButton(*notice_, 131);
    frames(1);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(count(message(126, -1)), 0);

    // The counts run on from the first half: the 126 here is the back key's alone, while the two
    // clicks are one from the close button and one from the back key.
    open(&NoticePopup::loadFilePopup);
    back();
    EXPECT_EQ(count(message(126, -1)), 1);
    EXPECT_EQ(countAudio("effect sound/button_common.ogg"), 2);
    // The report goes out at once but the close is delayed: still open after three frames, gone by
    // the ninth, with the notice flag set until then.
    frames(3);
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(screenstate::noticeOpen);
    frames(6);
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(screenstate::noticeOpen);
}

TEST_F(NoticePopupTest, LockNoticesReportTheirOkAndUseALargerText) {
    store()->Load_NoticeLanguage(0);
    open(&NoticePopup::hardLockPopup);
    EXPECT_FLOAT_EQ(text()->getSystemFontSize(), 20.0f);
    tapButton(*notice_, 6);
    EXPECT_EQ(count(message(126, -1)), 1);
}

TEST_F(NoticePopupTest, ExitQuestionTellsTheHostWhenShownAndYesEndsTheGame) {
    open(&NoticePopup::closeMainPopup);
    // Sent by showing the notice, before a button is tapped.
    EXPECT_EQ(count(message(125, -1)), 1);
    tapButton(*notice_, 3);
    EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
}

TEST_F(NoticePopupTest, LeavingAGameAsksForAnAdAndGoesToTheMenu) {
    // A nonzero time, so that the reset to 0 on leaving can be seen.
    store()->SaveAdmobTime(77);
    open(&NoticePopup::menuIngamePopup, 11);
    tapButton(*notice_, 4);
    EXPECT_EQ(count(message(127, -1)), 1);
    EXPECT_EQ(count(message(56, 0)), 0);
    EXPECT_EQ(store()->m_iAdmobTime, 0);
    // Time for the change to the menu. The search then starts from the running scene, because the
    // screen the notice was on may have been replaced.
    frames(40);
    EXPECT_EQ(find<NoticePopup>(engine::Director::getInstance()->getRunningScene()), nullptr);
}

TEST_F(NoticePopupTest, LeavingAVersusGameRecordsALoss) {
    // The score is kept in the store, so the loss is measured against what was there before.
    // Message 56 goes with it, and is not sent when leaving mode 11.
    const int losses = store()->Load_MultiScore().lose;
    open(&NoticePopup::menuIngamePopup, 120);
    tapButton(*notice_, 4);
    EXPECT_EQ(count(message(127, -1)), 1);
    EXPECT_EQ(count(message(56, 0)), 1);
    EXPECT_EQ(store()->Load_MultiScore().lose, losses + 1);
}

}  // namespace

// The popups' rules as tables: the back key by popup mode, the notices'
// messages, types and windows, and the resume question's text.
#include <gtest/gtest.h>

#include "screens/PopupRules.h"

namespace {

using notice::NoticeKind;
using popup::BackKeyAction;

// Pins the action for each mode listed. The bare 2 shares the pause popup's action, under which an
// open notice keeps the popup from closing.
TEST(PopupRulesTest, BackKeyByPopupMode) {
    const struct {
        int mode;
        BackKeyAction action;
    } cases[] = {
        {popup::kModePause, BackKeyAction::CloseLaterUnlessNoticeOpen},
        {popup::kModeSlideMenu, BackKeyAction::SlideOut},
        {popup::kModeVersusError, BackKeyAction::Ignore},
        {popup::kModeDailyHint, BackKeyAction::CloseLater},
        {popup::kModeOption, BackKeyAction::CloseLaterAndReportClosed},
        {2, BackKeyAction::CloseLaterUnlessNoticeOpen},
    };
    for (const auto& c : cases) EXPECT_EQ(popup::backKeyAction(c.mode), c.action) << c.mode;
}

// The level matters for RetryIngame, where 13 still gives message 3 and 14 gives 4. LoadFile gives
// -1 because its text is not a table entry: resumeText builds it from the saved mode and stage.
TEST(PopupRulesTest, EachNoticeShowsItsMessage) {
    const struct {
        NoticeKind kind;
        int level;
        int message;
    } cases[] = {
        {NoticeKind::WriteReview, 10, 9}, {NoticeKind::LoadFile, 12, -1},   {NoticeKind::HardLock, 10, 7},
        {NoticeKind::MasterLock, 10, 8},  {NoticeKind::CloseMain, 10, 0},   {NoticeKind::MenuIngame, 120, 1},
        {NoticeKind::RetryIngame, 10, 3}, {NoticeKind::RetryIngame, 13, 3}, {NoticeKind::RetryIngame, 14, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(notice::noticeMessage(c.kind, c.level), c.message) << static_cast<int>(c.kind) << " " << c.level;
    }
}

// The type in each layout is passed to reportsClose, so the layout table and the rule are tested
// together. A changed noticeType can therefore fail here although the rule is the same.
TEST(PopupRulesTest, MenuNoticesReportTheirCloseAndLockTextsAreLarger) {
    const struct {
        NoticeKind kind;
        bool reports;
        int extra;
        std::size_t buttons;
    } cases[] = {
        {NoticeKind::WriteReview, false, 0, 2}, {NoticeKind::LoadFile, true, 0, 3},
        {NoticeKind::HardLock, true, 5, 1},     {NoticeKind::MasterLock, true, 5, 1},
        {NoticeKind::CloseMain, true, 0, 3},    {NoticeKind::MenuIngame, false, 0, 2},
        {NoticeKind::RetryIngame, false, 0, 2},
    };
    for (const auto& c : cases) {
        const notice::NoticeLayout& layout = notice::noticeLayout(c.kind);
        EXPECT_EQ(notice::reportsClose(layout.noticeType), c.reports) << static_cast<int>(c.kind);
        EXPECT_EQ(layout.fontSizeExtra, c.extra) << static_cast<int>(c.kind);
        EXPECT_EQ(layout.buttons.size(), c.buttons) << static_cast<int>(c.kind);
    }
    // A type of -1 counts as a notice that reports nothing.
    EXPECT_FALSE(notice::reportsClose(-1));
}

TEST(PopupRulesTest, ResumeTextNamesTheModeAndStageOnThreeLines) {
    // The mode comes before the stage here, the reverse of the save file's "12,13,".
    EXPECT_EQ(notice::resumeText("You have a saved game.", 13, 12, "Continue?"),
              "You have a saved game.\n[Master] - [Stage 12]\nContinue?");
    EXPECT_EQ(notice::resumeText("You have a saved game.", 12, 7, "Continue?"),
              "You have a saved game.\n[Hard] - [Stage 7]\nContinue?");
    // Modes 10 to 13 have names; the neighbours 9 and 14, the versus mode 120 and a negative mode
    // give an empty name, not an error.
    const struct {
        int mode;
        const char* name;
    } names[] = {{10, "Easy"}, {11, "Normal"}, {12, "Hard"}, {13, "Master"}, {14, ""}, {9, ""}, {120, ""}, {-1, ""}};
    for (const auto& n : names) EXPECT_EQ(notice::resumeModeName(n.mode), n.name) << n.mode;
    // An unnamed mode leaves its brackets empty, and the stage is printed as given, even when
    // negative.
    EXPECT_EQ(notice::resumeText("a", 99, -3, "b"), "a\n[] - [Stage -3]\nb");
}

}  // namespace

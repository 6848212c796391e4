/*
 * Pure lookups that turn a popup mode, a notice kind or a saved game's mode and stage into the
 * action, layout, message number or text to use. Nothing here draws, plays or stores anything, so
 * the calls can come in any order. A notice's layout and its message number are looked up
 * separately by the same kind, so a new kind needs a case in both switches.
 */
#include "screens/PopupRules.h"

#include <cstdio>

namespace popup {

// The pause mode, -1, has no case of its own and lands in the default, as does any value not
// listed, so a new mode closes like the pause popup until it gets a case.
BackKeyAction backKeyAction(int popupMode) {
    switch (popupMode) {
    case kModeSlideMenu: return BackKeyAction::SlideOut;
    case kModeVersusError: return BackKeyAction::Ignore;
    case kModeDailyHint: return BackKeyAction::CloseLater;
    case kModeOption: return BackKeyAction::CloseLaterAndReportClosed;
    default: return BackKeyAction::CloseLaterUnlessNoticeOpen;
    }
}

}  // namespace popup

namespace notice {

bool reportsClose(int noticeType) { return noticeType == kMenuNoticeType; }

// The layouts are function statics, built on the first call and kept until the program ends, so
// the returned reference stays valid and can be held.
const NoticeLayout& noticeLayout(NoticeKind kind) {
    static const NoticeLayout kWriteReview{
        kPlainNoticeType, 412, 300, 240, 290, 0, {{"popup/ok.png", 0, 182, 0, true}, {"popup/close.png", 450, 402, 6}}};
    static const NoticeLayout kLoadFile{
        kMenuNoticeType,
        412,
        300,
        240,
        300,
        0,
        {{"popup/no.png", 150, 182, 2}, {"popup/yes.png", 330, 182, 1}, {"popup/close.png", 450, 402, 131}}};
    static const NoticeLayout kHardLock{kMenuNoticeType, 405, 280, 240, 290, 5, {{"popup/ok.png", 240, 182, 6}}};
    static const NoticeLayout kMasterLock{kMenuNoticeType, 405, 280, 240, 290, 5, {{"popup/ok.png", 240, 182, 6}}};
    static const NoticeLayout kCloseMain{
        kMenuNoticeType,
        440,
        310,
        240,
        270,
        0,
        {{"popup/s_no.png", 95, 160, 6}, {"popup/more.png", 240, 160, 103}, {"popup/s_yes.png", 385, 160, 3}}};
    static const NoticeLayout kMenuIngame{
        kPlainNoticeType, 412, 300, 240, 290, 0, {{"popup/no.png", 150, 182, 6}, {"popup/yes.png", 330, 182, 4}}};
    static const NoticeLayout kRetryIngame{
        kPlainNoticeType, 412, 300, 240, 290, 0, {{"popup/no.png", 150, 182, 6}, {"popup/yes.png", 330, 182, 5}}};
    switch (kind) {
    case NoticeKind::WriteReview: return kWriteReview;
    case NoticeKind::LoadFile: return kLoadFile;
    case NoticeKind::HardLock: return kHardLock;
    case NoticeKind::MasterLock: return kMasterLock;
    case NoticeKind::CloseMain: return kCloseMain;
    case NoticeKind::MenuIngame: return kMenuIngame;
    case NoticeKind::RetryIngame: return kRetryIngame;
    }
    // Reached only by a value outside the enum; a reference has to be returned, so it falls back
    // to a plain one-button notice.
    return kWriteReview;
}

int noticeMessage(NoticeKind kind, int gameLevel) {
    switch (kind) {
    case NoticeKind::WriteReview: return 9;
    case NoticeKind::LoadFile: return -1;
    case NoticeKind::HardLock: return 7;
    case NoticeKind::MasterLock: return 8;
    case NoticeKind::CloseMain: return 0;
    case NoticeKind::MenuIngame: return 1;
    case NoticeKind::RetryIngame: return gameLevel == 14 ? 4 : 3;  // Challenge asks to try again
    }
    return -1;
}

std::string resumeModeName(int mode) {
    switch (mode) {
    case 10: return "Easy";
    case 11: return "Normal";
    case 12: return "Hard";
    case 13: return "Master";
    default: return "";
    }
}

// For example, mode 11, stage 7 and the question "Continue?" give the saved line, then "[Normal] -
// [Stage 7]", then "Continue?". A mode outside 10-13 leaves the first brackets empty.
std::string resumeText(const std::string& savedLine, int mode, int stage, const std::string& question) {
    // A 32-bit int needs at most 11 characters and the terminator, so 24 bytes hold any stage.
    char stageText[24];
    std::snprintf(stageText, sizeof stageText, "%d", stage);
    return savedLine + "\n[" + resumeModeName(mode) + "] - [Stage " + stageText + "]\n" + question;
}

}  // namespace notice

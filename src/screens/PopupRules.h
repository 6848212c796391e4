#pragma once
// What the popups show and how they answer, as plain data: the popup layer's
// modes and back key, the notices' windows, texts and buttons, and the resume
// question's text. The popup and notice layers build and wire from these.
#include <string>
#include <vector>

namespace popup {

// m_iPopupMode of a PopupLayer.
inline constexpr int kModePause = -1;  // also the two out-of-hints popups
inline constexpr int kModeSlideMenu = 1;
inline constexpr int kModeVersusError = 3;
inline constexpr int kModeDailyHint = 4;
inline constexpr int kModeOption = 5;

// The back key on a popup layer, by its mode.
enum class BackKeyAction {
    CloseLater,                  // daily hint
    CloseLaterUnlessNoticeOpen,  // pause and out-of-hints popups: a notice on top answers it instead
    CloseLaterAndReportClosed,   // option popup: host message 126 first
    SlideOut,                    // slide menu
    Ignore,                      // versus error notice: it closes by itself
};
BackKeyAction backKeyAction(int popupMode);

// Closing delay after the back key, so that the screen below, which gets the
// same key event, still sees the popup open.
inline constexpr float kBackKeyCloseDelay = 0.1f;

}  // namespace popup

namespace notice {

// The notice type of the four menu notices (resume, Hard lock, Master lock,
// exit); their no, ok and close buttons and the back key report 126 to the host.
inline constexpr int kMenuNoticeType = 7;
inline constexpr int kPlainNoticeType = -1;
bool reportsClose(int noticeType);

enum class NoticeKind { WriteReview, LoadFile, HardLock, MasterLock, CloseMain, MenuIngame, RetryIngame };

struct NoticeButton {
    const char* image;
    float x;  // from the left edge, or from the window's centre line when `centred`
    float y;
    int id;
    bool centred = false;
};

struct NoticeLayout {
    int noticeType;
    float windowWidth;
    float windowHeight;
    float textX;
    float textY;
    int fontSizeExtra;  // added to the language's notice font size
    std::vector<NoticeButton> buttons;
};

const NoticeLayout& noticeLayout(NoticeKind kind);

// The message a notice shows; -1 for the resume question, whose text is made
// by resumeText. `gameLevel` picks the restart question's wording.
int noticeMessage(NoticeKind kind, int gameLevel);

// "Easy", "Normal", "Hard", "Master" for modes 10-13, empty for any other.
std::string resumeModeName(int mode);
// The three lines of the resume question: the saved-game line, the mode and
// stage, the question.
std::string resumeText(const std::string& savedLine, int mode, int stage, const std::string& question);

// The window of every notice but the waiting one: centred, 150 below the middle.
inline constexpr float kWindowDrop = 150.0f;

}  // namespace notice

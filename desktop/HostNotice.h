#pragma once
// The desktop host's own notices, drawn in the window over whatever the game
// shows (a phone shows its own toasts the same way): what a button that needs
// the phone's services did here. A notice goes by itself after a few seconds,
// or at once on any key or a click on it; that key or click does nothing else.
#include <string>

namespace desktop {

// How long a notice stays when nothing closes it.
inline constexpr float kHostNoticeSeconds = 3.0f;

// Shows the text, in place of the notice showing now.
void showHostNotice(const std::string& text);
// The text of the notice showing now; empty when none is.
std::string shownHostNotice();

}  // namespace desktop

#pragma once
// The runner's window, through the platform's window: the running scene drawn
// 60 times a second on real time, the mouse becomes touches, the keyboard the
// engine's keys, and the window's life (closing, minimising, focus, size)
// becomes the application's events. The answering desktop host is installed
// while it is open.
#include <memory>

#include "AnsweringHost.h"
#include "PlatformLoop.h"

namespace desktop {

struct RunnerOptions;

// The app is in the background while its window is minimised or has lost the
// focus. Each report returns the event to raise: one only when that changes.
// Where focus does not count (a versus match, raced in real time against a
// player who may sit at the next window) only minimising is the background.
class ForegroundTracker {
public:
    enum class Change { None, EnteredBackground, WillEnterForeground };
    explicit ForegroundTracker(bool focusCounts = true) : focusCounts_(focusCounts) {}
    Change setMinimized(bool minimized);
    Change setFocused(bool focused);
    bool inBackground() const { return background_; }

private:
    Change update();
    bool focusCounts_ = true;
    bool minimized_ = false;
    bool focused_ = true;
    bool background_ = false;
};

// The window is 480 x 800 times options.windowScale; with options.openLinks the
// host hands the game's pages to the opener (the desktop's browser by default).
std::unique_ptr<PlatformLoop> makeWindowLoop(const RunnerOptions& options, LinkOpener opener = xdgOpenLinkOpener());

}  // namespace desktop

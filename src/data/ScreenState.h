#pragma once
// What is open over the running screen: a popup (the pause, option or hint
// popups) or a notice. Screen state, kept apart from the save store; the play
// clock stops while a popup is open.
#include "data/PlayClock.h"

namespace screenstate {

inline bool popupOpen = false;
inline bool noticeOpen = false;

// Opens or closes the popup state; the clock runs only while no popup is open.
inline void setPopupOpen(bool open, PlayClock& clock) {
    popupOpen = open;
    clock.setRunning(!open);
}

// Nothing open (a fresh start in a test).
inline void reset() {
    popupOpen = false;
    noticeOpen = false;
}

}  // namespace screenstate

#pragma once
// Keys on every screen: one button of the screen in front has the focus,
// outlined once a focus key is used; the arrows move it to the nearest button
// that way, Tab and Shift+Tab through the buttons in reading order, Enter (and
// Space) press it as a tap would, PageUp, PageDown, Home and End scroll a list
// by pages and to its ends. The buttons are found in the scene graph: the
// tappable sprites registered with the touch layer base (the front one's: a
// popup swallows the taps of what lies below), menu items, the consent
// screens' buttons and nodes marked focusable. Where the board is in front
// the arrows and Space stay the puzzle's. Escape stays the back key. A click
// hides the outline; the mouse works as before.
#include <string>

namespace desktop {

// Installs the key listener and the outline over the scenes (once).
void enableKeyFocus();

// What has the focus now, for tests and dumps: its picture's file name
// ("title/menu_easy.png") or kind, and its centre; empty when nothing does.
std::string focusedButton();

}  // namespace desktop

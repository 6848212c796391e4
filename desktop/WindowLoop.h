#pragma once
// The runner's window: SDL draws the running scene 60 times a second on real
// time, the mouse becomes touches, the keyboard the engine's keys, and the
// window's life (closing, minimising, focus, size) becomes the application's
// events. The answering desktop host is installed while it is open.
#include <SDL_keycode.h>

#include <map>
#include <memory>

#include "PlatformLoop.h"
#include "engine/KeyCode.h"

namespace desktop {

struct RunnerOptions;

// The engine's key for a desktop key (Escape is the back key); NONE for keys
// the engine does not know.
engine::KeyCode engineKeyFor(SDL_Keycode key);
// The engine's modifiers for SDL's modifier state (KMOD_*): either Ctrl, either
// Shift, either Alt.
engine::KeyModifiers engineModifiersFor(Uint16 sdlModifiers);

// A key's release reports the modifiers its press had, so a shortcut stays one
// when Ctrl is let go before the letter.
class HeldKeys {
public:
    engine::KeyModifiers pressed(SDL_Keycode key, engine::KeyModifiers modifiers);
    // The press's modifiers; those given when the press was not seen.
    engine::KeyModifiers released(SDL_Keycode key, engine::KeyModifiers modifiers);

private:
    std::map<SDL_Keycode, engine::KeyModifiers> held_;
};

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
// host hands the game's pages to the desktop's browser.
std::unique_ptr<PlatformLoop> makeSdlWindowLoop(const RunnerOptions& options);

}  // namespace desktop

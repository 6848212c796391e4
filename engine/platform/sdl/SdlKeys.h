#pragma once
// SDL's keys as the engine's.
#include <SDL_keycode.h>

#include <map>

#include "engine/KeyCode.h"

namespace engine::platform::sdl {

// The engine's key for a desktop key (Escape is the back key); NONE for keys
// the engine does not know.
KeyCode engineKeyFor(SDL_Keycode key);
// The engine's modifiers for SDL's modifier state (KMOD_*): either Ctrl, either
// Shift, either Alt.
KeyModifiers engineModifiersFor(Uint16 sdlModifiers);

// A key's release reports the modifiers its press had, so a shortcut stays one
// when Ctrl is let go before the letter.
class HeldKeys {
public:
    KeyModifiers pressed(SDL_Keycode key, KeyModifiers modifiers);
    // The press's modifiers; those given when the press was not seen.
    KeyModifiers released(SDL_Keycode key, KeyModifiers modifiers);

private:
    std::map<SDL_Keycode, KeyModifiers> held_;
};

}  // namespace engine::platform::sdl

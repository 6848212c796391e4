/*
 * Translates SDL key codes and modifier bits to the engine's, and remembers for each key the
 * modifiers it went down with. The two translating functions keep no state. HeldKeys stores an
 * entry at the press and takes it out at the release, so the map holds only keys still down.
 */
#include "engine/platform/sdl/SdlKeys.h"

namespace engine::platform::sdl {

KeyCode engineKeyFor(SDL_Keycode key) {
    if (key >= SDLK_0 && key <= SDLK_9) return digitKey(key - SDLK_0);
    // SDL numbers keypad 1 to 9 in a row with 0 after them, so 0 has its own case below. Keypad 3
    // gives 2 + 1 = 3.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return digitKey(key - SDLK_KP_1 + 1);
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    switch (key) {
    case SDLK_KP_0: return KeyCode::KEY_0;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::BACK;
    case SDLK_LEFT: return KeyCode::LEFT_ARROW;
    case SDLK_RIGHT: return KeyCode::RIGHT_ARROW;
    case SDLK_UP: return KeyCode::UP_ARROW;
    case SDLK_DOWN: return KeyCode::DOWN_ARROW;
    case SDLK_SPACE: return KeyCode::SPACE;
    case SDLK_BACKSPACE: return KeyCode::BACKSPACE;
    case SDLK_DELETE: return KeyCode::DELETE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::ENTER;
    case SDLK_TAB: return KeyCode::TAB;
    case SDLK_F1: return KeyCode::F1;
    case SDLK_PAGEUP: return KeyCode::PAGE_UP;
    case SDLK_PAGEDOWN: return KeyCode::PAGE_DOWN;
    case SDLK_HOME: return KeyCode::HOME;
    case SDLK_END: return KeyCode::END;
    case SDLK_SLASH:
    case SDLK_QUESTION: return KeyCode::QUESTION;
    default: return KeyCode::NONE;
    }
}

KeyModifiers engineModifiersFor(Uint16 sdlModifiers) {
    return {.control = (sdlModifiers & KMOD_CTRL) != 0,
            .shift = (sdlModifiers & KMOD_SHIFT) != 0,
            .alt = (sdlModifiers & KMOD_ALT) != 0};
}

KeyModifiers HeldKeys::pressed(SDL_Keycode key, KeyModifiers modifiers) {
    held_[key] = modifiers;
    return modifiers;
}

KeyModifiers HeldKeys::released(SDL_Keycode key, KeyModifiers modifiers) {
    // For Ctrl+C with Ctrl let go first, the release of C arrives without Ctrl but still returns
    // the stored control = true.
    const auto found = held_.find(key);
    if (found == held_.end()) return modifiers;
    const KeyModifiers atPress = found->second;
    held_.erase(found);
    return atPress;
}

}  // namespace engine::platform::sdl

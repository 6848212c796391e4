#pragma once
// Keys the engine delivers. BACK is the platform's back key; desktop hosts also send
// ESCAPE for the Escape key, and key listeners usually treat both alike.
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode {
    NONE,
    BACK,
    ESCAPE,
    KEY_0,
    KEY_1,
    KEY_2,
    KEY_3,
    KEY_4,
    KEY_5,
    KEY_6,
    KEY_7,
    KEY_8,
    KEY_9,
    LEFT_ARROW,
    RIGHT_ARROW,
    UP_ARROW,
    DOWN_ARROW,
    SPACE,
    BACKSPACE,
    DELETE,
    ENTER,
    TAB,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1,
    PAGE_UP,
    PAGE_DOWN,
    HOME,
    END,
    QUESTION,  // the key with '?' on it (with or without Shift)
};

// The modifier keys held with a key (a keyboard shortcut such as Ctrl+Z).
struct KeyModifiers {
    bool control = false;
    bool shift = false;
    bool alt = false;

    bool any() const { return control || shift || alt; }
    bool operator==(const KeyModifiers&) const = default;
};

// The enumerator's name ("BACK", "KEY_5", "Q"); "NONE" for values outside the enum.
std::string_view keyCodeName(KeyCode key);
// The key of that name (as keyCodeName writes it, case-insensitive); nothing if unknown.
std::optional<KeyCode> keyCodeFromName(std::string_view name);
// KEY_0..KEY_9 for 0..9, NONE otherwise.
KeyCode digitKey(int digit);
// 0..9 for KEY_0..KEY_9, -1 for any other key.
int keyDigit(KeyCode key);

}  // namespace engine

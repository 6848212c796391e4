/*
 * Maps the browser's key names to engine keys: a one-character name is worked out from its
 * character, a longer one is looked up in a small table, and a name that matches neither gives
 * NONE.
 */
#include "engine/platform/web/WebKeys.h"

#include <utility>

namespace engine::platform::web {

KeyCode engineKeyFor(std::string_view domKey) {
    if (domKey.size() == 1) {
        const char c = domKey[0];
        if (c >= '0' && c <= '9') return digitKey(c - '0');
        // Needs the letters of KeyCode to be consecutive from A: 'c' gives A + 2, and so does 'C'
        // below, so Shift makes no difference.
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
        if (c == ' ') return KeyCode::SPACE;
        return KeyCode::NONE;
    }
    static constexpr std::pair<std::string_view, KeyCode> kNamed[] = {
        {"Escape", KeyCode::BACK},           {"BrowserBack", KeyCode::BACK},    {"GoBack", KeyCode::BACK},
        {"ArrowLeft", KeyCode::LEFT_ARROW},  {"ArrowRight", KeyCode::RIGHT_ARROW}, {"ArrowUp", KeyCode::UP_ARROW},
        {"ArrowDown", KeyCode::DOWN_ARROW},  {"Backspace", KeyCode::BACKSPACE}, {"Delete", KeyCode::DELETE},
        {"Enter", KeyCode::ENTER},           {"Tab", KeyCode::TAB},             {"Spacebar", KeyCode::SPACE},
    };
    for (const auto& [name, key] : kNamed) {
        if (name == domKey) return key;
    }
    return KeyCode::NONE;
}

}  // namespace engine::platform::web

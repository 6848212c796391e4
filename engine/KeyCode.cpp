/*
 * Maps keys to names and digits and back by treating an enumerator's value as a number, so the
 * name table and the enum must keep the same order.
 */
#include "engine/KeyCode.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

constexpr std::array<std::string_view, 54> kNames = {
    "NONE",  "BACK",  "ESCAPE", "KEY_0",      "KEY_1",       "KEY_2",    "KEY_3",      "KEY_4", "KEY_5",     "KEY_6",
    "KEY_7", "KEY_8", "KEY_9",  "LEFT_ARROW", "RIGHT_ARROW", "UP_ARROW", "DOWN_ARROW", "SPACE", "BACKSPACE", "DELETE",
    "ENTER", "TAB",   "A",      "B",          "C",           "D",        "E",          "F",     "G",         "H",
    "I",     "J",     "K",      "L",          "M",           "N",        "O",          "P",     "Q",         "R",
    "S",     "T",     "U",      "V",          "W",           "X",        "Y",          "Z",     "F1",        "PAGE_UP",
    "PAGE_DOWN", "HOME", "END", "QUESTION",
};
// This compares the table's size with the enum, not the order: a key inserted in the middle needs
// its name at the same place above.
static_assert(kNames.size() == static_cast<std::size_t>(KeyCode::QUESTION) + 1, "one name per key code");

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast is needed because std::toupper is undefined for negative values other than EOF,
        // which a plain char can hold.
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

std::string_view keyCodeName(KeyCode key) {
    const auto index = static_cast<std::size_t>(key);
    // A negative value becomes a huge index here and so gets "NONE" too.
    return index < kNames.size() ? kNames[index] : kNames[0];
}

std::optional<KeyCode> keyCodeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (equalsIgnoringCase(kNames[i], name)) return static_cast<KeyCode>(i);
    }
    // "NONE" is itself in the table, so it yields KeyCode::NONE and not nullopt.
    return std::nullopt;
}

KeyCode digitKey(int digit) {
    if (digit < 0 || digit > 9) return KeyCode::NONE;
    return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + digit);
}

int keyDigit(KeyCode key) {
    // KEY_7 gives 7; BACK gives -2 and ENTER 17, which both become -1.
    const int offset = static_cast<int>(key) - static_cast<int>(KeyCode::KEY_0);
    return offset >= 0 && offset <= 9 ? offset : -1;
}

}  // namespace engine

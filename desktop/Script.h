#pragma once
// The runner's script: one command a line, '#' starts a comment (outside
// quotes). Parsing is pure: text in, commands or the first error (with its
// line number) out.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/KeyCode.h"

namespace desktop {

// A typed argument of a `native` command, converted by the entry's parameter kinds.
using NativeValue = std::variant<int, bool, std::string, std::vector<std::uint8_t>>;

struct ScriptCommand {
    enum class Kind {
        Wait,    // seconds
        Frames,  // count
        Tap,     // x, y: down, one frame, up
        Down,    // x, y
        Move,    // x, y
        Up,      // x, y
        Wheel,   // x, y, seconds = the wheel's turn in notches (positive away from the user)
        Key,     // text = key name, key = its engine key, keyModifiers: press and release
        Native,  // text = entry name, nativeArgs
        Background,
        Foreground,
        Dump,       // text = file
        Shot,       // text = file
        Downloads,  // frames until every download started so far (and those they start) is delivered
        Quit,
        AwaitJoined,  // seconds: until another player is in the versus room
        AwaitPeer,    // text = opcode letter, seconds: until the room has that byte message for the game
    };

    Kind kind = Kind::Quit;
    int line = 0;
    double seconds = 0.0;
    long frames = 0;
    float x = 0.0f;
    float y = 0.0f;
    std::string text;
    engine::KeyCode key = engine::KeyCode::NONE;
    engine::KeyModifiers keyModifiers;  // "ctrl+", "shift+", "alt+" before the key name
    std::vector<NativeValue> nativeArgs;
};

struct ScriptError {
    int line = 0;
    std::string message;  // without the line number
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;  // complete only when there is no error
    std::optional<ScriptError> error;     // the first bad line
    bool ok() const { return !error.has_value(); }
};

ScriptParseResult parseScript(std::string_view text);

// "line 3: unknown command 'jump'"
std::string formatScriptError(const ScriptError& error);

// The engine key for a name `key` accepts (back, 0-9, left, right, up, down,
// space, backspace, delete, q, e, y, z); nothing for any other name.
std::optional<engine::KeyCode> scriptKey(std::string_view name);

struct ScriptKeyChord {
    engine::KeyCode key = engine::KeyCode::NONE;
    engine::KeyModifiers modifiers;
};
// A key name with modifiers before it, each followed by '+' ("ctrl+shift+z");
// nothing when a modifier or the key is unknown.
std::optional<ScriptKeyChord> scriptKeyChord(std::string_view text);

}  // namespace desktop

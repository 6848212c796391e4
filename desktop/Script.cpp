/*
 * Parses script text into a list of commands that are ready to run, without running any of them.
 * Each line is split into words, the first word picks the command, and the rest are checked and
 * converted into a ScriptCommand; `native` arguments follow the kinds listed in NativeEntries. The
 * helpers report failure as a text, with empty meaning success, and parseScript adds the line
 * number. The first error discards the commands read so far, so a script is accepted whole or not
 * at all.
 */
#include "Script.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "NativeEntries.h"

namespace desktop {
namespace {

// How long `await` waits when the script gives no time-out, and at most.
constexpr double kDefaultAwaitSeconds = 10.0;
constexpr double kMaxAwaitSeconds = 600.0;

// The quoted flag outlives the splitting because it changes meaning: a quoted "5" is text and is
// refused where a number is needed.
struct Word {
    std::string text;
    bool quoted = false;
};

struct LineWords {
    std::vector<Word> words;
    std::string error;  // non-empty when the line cannot be split
};

// Splits one line into words; a quoted word may hold spaces and the escapes
// \" and \\. '#' outside quotes ends the line.
LineWords splitLine(std::string_view line) {
    LineWords out;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // A carriage return counts as a space, so scripts with Windows line ends parse the same.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        Word word;
        // A quoted word is kept even when it is empty, which is how a script passes an empty text
        // to a String parameter.
        if (c == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char q = line[i];
                if (q == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (q == '\\') {
                    // Only the two listed escapes exist. Anything else, such as \n or a backslash
                    // at the end of the line, is an error and is not taken literally.
                    if (i + 1 >= line.size() || (line[i + 1] != '"' && line[i + 1] != '\\')) {
                        out.error = "bad escape in quoted text (only \\\" and \\\\)";
                        return out;
                    }
                    word.text.push_back(line[i + 1]);
                    i += 2;
                    continue;
                }
                word.text.push_back(q);
                ++i;
            }
            if (!closed) {
                out.error = "unterminated quoted text";
                return out;
            }
            // Refuses text stuck to a closing quote, such as "a"b, which would otherwise split
            // into two words. A comment may follow directly.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
                out.error = "quoted text must be followed by a space";
                return out;
            }
        } else {
            // A '#' ends a plain word as well, so shot a#b names the file "a"; a name with '#' in
            // it has to be quoted.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
                if (line[i] == '"') {
                    out.error = "a quote inside a word";
                    return out;
                }
                word.text.push_back(line[i]);
                ++i;
            }
        }
        out.words.push_back(std::move(word));
    }
    return out;
}

// Accepts the whole text or nothing: "7" and "-7" pass, while "7.5", "7x", an empty text and a
// value outside long do not.
std::optional<long> parseInteger(std::string_view text) {
    long value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars does not take a leading plus, so it is skipped here; a lone "+" then leaves
    // nothing to read and is refused.
    if (first != last && *first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc{} || ptr != last || first == last) return std::nullopt;
    return value;
}

// Reads a decimal number in fixed notation only. "1.5" and "-2" pass, but "1e3" is refused because
// reading stops at the e before the end of the text.
std::optional<double> parseNumber(std::string_view text) {
    double value = 0.0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
#if defined(__cpp_lib_to_chars)
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    // from_chars also understands "inf" and "nan", so the finite test is needed to keep them out
    // of times and coordinates.
    if (ec != std::errc{} || ptr != last || first == last || !std::isfinite(value)) {
        return std::nullopt;
    }
#else
    // The web build's standard library reads no floating point with from_chars:
    // the same fixed notation (digits, one point, a leading minus) through strtod.
    const std::string_view digits(first, static_cast<std::size_t>(last - first));
    const std::size_t start = !digits.empty() && digits[0] == '-' ? 1 : 0;
    // strtod alone would also accept exponents, hexadecimal and leading spaces, so the characters
    // are checked first. This refuses an empty text, a lone "-", a second point as in "1.2.3", and
    // a point with no digits.
    if (digits.size() == start || digits.find_first_not_of("0123456789.", start) != std::string_view::npos ||
        digits.find('.') != digits.rfind('.') || digits.substr(start) == ".") {
        return std::nullopt;
    }
    // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
    const std::string copy(digits);
    value = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(value)) return std::nullopt;
#endif
    return value;
}

const char* argKindName(NativeArgKind kind) {
    switch (kind) {
    case NativeArgKind::Int: return "an integer";
    case NativeArgKind::Bool: return "true or false";
    case NativeArgKind::String: return "a text";
    case NativeArgKind::Bytes: return "bytes";
    }
    return "?";
}

// Converts the words after the entry name by the entry's parameter kinds.
std::string convertNativeArgs(const NativeEntry& entry, const std::vector<Word>& words, std::vector<NativeValue>& out) {
    // next is the word to convert, and it moves on separately from the parameter index p because a
    // Bytes parameter can use up any number of words, including none.
    std::size_t next = 2;  // words[0] = "native", words[1] = entry name
    for (std::size_t p = 0; p < entry.params.size(); ++p) {
        const NativeArgKind kind = entry.params[p];
        if (kind == NativeArgKind::Bytes) {
            std::vector<std::uint8_t> bytes;
            for (; next < words.size(); ++next) {
                const Word& word = words[next];
                // Quoted text gives one byte per char and is never read as a number: "12" in
                // quotes adds the two bytes 49 and 50, while a plain 12 adds the single byte 12.
                if (word.quoted) {
                    bytes.insert(bytes.end(), word.text.begin(), word.text.end());
                } else if (const auto number = parseInteger(word.text)) {
                    // Both the signed and the unsigned way of writing a byte are allowed; -1 and
                    // 255 give the same byte.
                    if (*number < -128 || *number > 255) {
                        return "byte value " + word.text + " out of range -128..255";
                    }
                    bytes.push_back(static_cast<std::uint8_t>(*number & 0xff));
                } else if (word.text.size() == 1) {
                    // Reached only when the word is not an integer, so A gives 65, but a plain 7
                    // has already become the byte 7. Quote it to send the character.
                    bytes.push_back(static_cast<std::uint8_t>(word.text[0]));
                } else {
                    return "'" + word.text + "' is not a byte (one character, an integer or a quoted text)";
                }
            }
            out.emplace_back(std::move(bytes));
            continue;
        }
        if (next >= words.size()) {
            return std::string(entry.name) + " needs " + std::to_string(entry.params.size()) + " argument(s)";
        }
        const Word& word = words[next++];
        switch (kind) {
        case NativeArgKind::Int: {
            const auto number = word.quoted ? std::nullopt : parseInteger(word.text);
            // The range is tested on the long before it is narrowed, so the cast to int below
            // cannot change the value.
            if (!number || *number < INT32_MIN || *number > INT32_MAX) {
                return "argument " + std::to_string(p + 1) + " of " + std::string(entry.name) + " must be " +
                       argKindName(kind) + ", not '" + word.text + "'";
            }
            out.emplace_back(static_cast<int>(*number));
            break;
        }
        case NativeArgKind::Bool:
            // Only the exact lower-case words count; 1, 0 and quoted words are refused.
            if (!word.quoted && word.text == "true") {
                out.emplace_back(true);
            } else if (!word.quoted && word.text == "false") {
                out.emplace_back(false);
            } else {
                return "argument " + std::to_string(p + 1) + " of " + std::string(entry.name) + " must be " +
                       argKindName(kind) + ", not '" + word.text + "'";
            }
            break;
        // Text is taken quoted or plain, so a plain 12 reaches the handler as the string "12".
        case NativeArgKind::String: out.emplace_back(word.text); break;
        // Bytes was dealt with before the switch; the case is here so that the switch names every
        // kind.
        case NativeArgKind::Bytes: break;
        }
    }
    // Words left over after the last parameter are an error, so a misplaced space in an unquoted
    // text is noticed. After a Bytes parameter none can be left.
    if (next < words.size()) {
        return "too many arguments for " + std::string(entry.name);
    }
    return {};
}

// Parses one non-empty line into a command; returns an error text on failure.
std::string parseCommand(const std::vector<Word>& words, ScriptCommand& cmd) {
    using Kind = ScriptCommand::Kind;
    // The caller passes at least one word, so words[0] exists. The lambdas below hold the argument
    // checks shared by several commands and return an error text, or empty once cmd is filled in.
    const std::string& name = words[0].text;
    const std::size_t argc = words.size() - 1;
    auto expectArgs = [&](std::size_t n) -> std::string {
        if (argc == n) return {};
        return "'" + name + "' takes " + std::to_string(n) + " argument(s), got " + std::to_string(argc);
    };
    auto point = [&](Kind kind) -> std::string {
        // The count is checked first because the lines after it index words[1] and words[2].
        if (auto e = expectArgs(2); !e.empty()) return e;
        const auto x = parseNumber(words[1].text);
        const auto y = parseNumber(words[2].text);
        if (words[1].quoted || words[2].quoted || !x || !y) {
            return "'" + name + "' needs two numbers X Y";
        }
        cmd.kind = kind;
        cmd.x = static_cast<float>(*x);
        cmd.y = static_cast<float>(*y);
        return {};
    };
    auto file = [&](Kind kind) -> std::string {
        if (auto e = expectArgs(1); !e.empty()) return e;
        if (words[1].text.empty()) return "'" + name + "' needs a file name";
        cmd.kind = kind;
        cmd.text = words[1].text;
        return {};
    };
    auto bare = [&](Kind kind) -> std::string {
        if (auto e = expectArgs(0); !e.empty()) return e;
        cmd.kind = kind;
        return {};
    };

    if (words[0].quoted) return "a command name cannot be quoted";
    if (name == "wait") {
        if (auto e = expectArgs(1); !e.empty()) return e;
        const auto seconds = parseNumber(words[1].text);
        // Zero is allowed, and the quoted test comes on top of the number test because parseNumber
        // sees only the text.
        if (words[1].quoted || !seconds || *seconds < 0.0) {
            return "'wait' needs a number of seconds >= 0, not '" + words[1].text + "'";
        }
        cmd.kind = Kind::Wait;
        cmd.seconds = *seconds;
        return {};
    }
    if (name == "frames") {
        if (auto e = expectArgs(1); !e.empty()) return e;
        const auto count = parseInteger(words[1].text);
        if (words[1].quoted || !count || *count < 0) {
            return "'frames' needs a whole number >= 0, not '" + words[1].text + "'";
        }
        cmd.kind = Kind::Frames;
        cmd.frames = *count;
        return {};
    }
    if (name == "tap") return point(Kind::Tap);
    if (name == "down") return point(Kind::Down);
    if (name == "move") return point(Kind::Move);
    if (name == "up") return point(Kind::Up);
    if (name == "wheel") {
        if (auto e = expectArgs(3); !e.empty()) return e;
        const auto x = parseNumber(words[1].text);
        const auto y = parseNumber(words[2].text);
        const auto turn = parseNumber(words[3].text);
        if (words[1].quoted || words[2].quoted || words[3].quoted || !x || !y || !turn) {
            return "'wheel' needs three numbers X Y NOTCHES";
        }
        cmd.kind = Kind::Wheel;
        cmd.x = static_cast<float>(*x);
        cmd.y = static_cast<float>(*y);
        // The wheel turn travels in the seconds field, so whoever runs a Wheel command must read
        // that field as notches. It may be negative or fractional.
        cmd.seconds = *turn;
        return {};
    }
    if (name == "key") {
        if (auto e = expectArgs(1); !e.empty()) return e;
        const auto chord = words[1].quoted ? std::nullopt : scriptKeyChord(words[1].text);
        if (!chord) return "unknown key '" + words[1].text + "'";
        cmd.kind = Kind::Key;
        // The written chord is kept next to the decoded key and modifiers.
        cmd.text = words[1].text;
        cmd.key = chord->key;
        cmd.keyModifiers = chord->modifiers;
        return {};
    }
    if (name == "native") {
        if (argc < 1) return "'native' needs an entry point name";
        const NativeEntry* entry = findNativeEntry(words[1].text);
        // A quoted name is refused even if it matches an entry.
        if (entry == nullptr || words[1].quoted) {
            return "unknown native entry point '" + words[1].text + "'";
        }
        cmd.kind = Kind::Native;
        cmd.text = std::string(entry->name);
        // The conversion's error text becomes this command's result. cmd may be partly filled at
        // that point, which does no harm because parseScript drops it.
        return convertNativeArgs(*entry, words, cmd.nativeArgs);
    }
    if (name == "background") return bare(Kind::Background);
    if (name == "foreground") return bare(Kind::Foreground);
    if (name == "dump") return file(Kind::Dump);
    if (name == "shot") return file(Kind::Shot);
    if (name == "quit") return bare(Kind::Quit);
    if (name == "downloads") return bare(Kind::Downloads);
    if (name == "await") {
        // await joined [SECONDS] | await peer LETTER [SECONDS]
        if (argc < 1) return "'await' needs 'joined' or 'peer LETTER'";
        // next is the index where the optional time-out would be: 2 after joined, 3 after peer and
        // its letter. In "await peer c 5" the 5 is words[3].
        std::size_t next = 2;
        if (!words[1].quoted && words[1].text == "joined") {
            cmd.kind = Kind::AwaitJoined;
        } else if (!words[1].quoted && words[1].text == "peer") {
            // The argument count is tested first, so words[2] is read only if it exists. The
            // letter must be one lower-case character.
            if (argc < 2 || words[2].quoted || words[2].text.size() != 1 || words[2].text[0] < 'a' ||
                words[2].text[0] > 'p') {
                return "'await peer' needs a message letter from a to p";
            }
            cmd.kind = Kind::AwaitPeer;
            cmd.text = words[2].text;
            next = 3;
        } else {
            return "'await' needs 'joined' or 'peer LETTER', not '" + words[1].text + "'";
        }
        cmd.seconds = kDefaultAwaitSeconds;
        if (next < words.size()) {
            const auto seconds = parseNumber(words[next].text);
            // A wait must have an end, so zero is refused and 600 is the largest value taken.
            if (words[next].quoted || !seconds || !(*seconds > 0.0) || *seconds > kMaxAwaitSeconds) {
                return "'await' needs a time-out in seconds above 0 and at most 600, not '" + words[next].text + "'";
            }
            cmd.seconds = *seconds;
            ++next;
        }
        if (next < words.size()) return "too many arguments for 'await'";
        return {};
    }
    return "unknown command '" + name + "'";
}

}  // namespace

std::optional<engine::KeyCode> scriptKey(std::string_view name) {
    using engine::KeyCode;
    // The array size must match the number of rows. Extra rows do not compile, and missing ones
    // would leave entries with an empty name, which an empty text would then match.
    static constexpr std::array<std::pair<std::string_view, KeyCode>, 19> kNamed{{
        {"back", KeyCode::BACK},
        {"tab", KeyCode::TAB},
        {"enter", KeyCode::ENTER},
        {"f1", KeyCode::F1},
        {"pageup", KeyCode::PAGE_UP},
        {"pagedown", KeyCode::PAGE_DOWN},
        {"home", KeyCode::HOME},
        {"end", KeyCode::END},
        {"left", KeyCode::LEFT_ARROW},
        {"right", KeyCode::RIGHT_ARROW},
        {"up", KeyCode::UP_ARROW},
        {"down", KeyCode::DOWN_ARROW},
        {"space", KeyCode::SPACE},
        {"backspace", KeyCode::BACKSPACE},
        {"delete", KeyCode::DELETE},
        {"q", KeyCode::Q},
        {"e", KeyCode::E},
        {"y", KeyCode::Y},
        {"z", KeyCode::Z},
    }};
    // Digits are computed instead of listed: '7' - '0' is 7. Names are otherwise matched exactly
    // and in lower case.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return engine::digitKey(name[0] - '0');
    for (const auto& [known, key] : kNamed) {
        if (known == name) return key;
    }
    return std::nullopt;
}

// Peels modifiers off the front and leaves the last part as the key. "ctrl+shift+z" sets control,
// leaves "shift+z", sets shift, leaves "z" and looks that up. Modifiers may come in any order, and
// repeating one changes nothing.
std::optional<ScriptKeyChord> scriptKeyChord(std::string_view text) {
    ScriptKeyChord chord;
    // A plus at the very end is not taken as a separator, so "ctrl+" is looked up whole as a key
    // name and refused.
    for (std::size_t plus = text.find('+'); plus != std::string_view::npos && plus + 1 < text.size();
         plus = text.find('+')) {
        const std::string_view modifier = text.substr(0, plus);
        if (modifier == "ctrl") {
            chord.modifiers.control = true;
        } else if (modifier == "shift") {
            chord.modifiers.shift = true;
        } else if (modifier == "alt") {
            chord.modifiers.alt = true;
        } else {
            return std::nullopt;
        }
        text.remove_prefix(plus + 1);
    }
    const std::optional<engine::KeyCode> key = scriptKey(text);
    if (!key) return std::nullopt;
    chord.key = *key;
    return chord;
}

// The commands keep their own copies of the words, so text may go away once this returns.
ScriptParseResult parseScript(std::string_view text) {
    ScriptParseResult result;
    int lineNumber = 0;
    std::size_t start = 0;
    // The test includes start == text.size(), which is where a final newline leaves it; that last
    // line is empty and adds no command. Line numbers start at 1 and count blank and comment lines
    // too, so they match an editor's.
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++lineNumber;
        LineWords split = splitLine(line);
        if (!split.error.empty()) {
            result.error = ScriptError{lineNumber, split.error};
            // Cleared so that a caller cannot run the first part of a script whose later line is
            // wrong.
            result.commands.clear();
            return result;
        }
        if (!split.words.empty()) {
            ScriptCommand cmd;
            // Each command remembers its source line, since blank and comment lines make its index
            // in the list differ from it.
            cmd.line = lineNumber;
            if (std::string problem = parseCommand(split.words, cmd); !problem.empty()) {
                result.error = ScriptError{lineNumber, std::move(problem)};
                result.commands.clear();
                return result;
            }
            result.commands.push_back(std::move(cmd));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return result;
}

std::string formatScriptError(const ScriptError& error) {
    return "line " + std::to_string(error.line) + ": " + error.message;
}

}  // namespace desktop

/*
 * Feeds short script texts to parseScript and checks the result it returns: either a list of
 * commands with their line numbers and typed arguments, or an error with a line and a message. The
 * tests share no state, as each parse works from its own text. Most assert ok() before they look
 * at the commands, because a failed parse is expected to leave that list empty. The rejected texts
 * sit beside the accepted ones, and together they fix the limits of the script syntax. Nothing
 * here runs a command; only the parsed form is compared.
 */
#include <gtest/gtest.h>

#include "Script.h"

using desktop::NativeValue;
using desktop::parseScript;
using desktop::ScriptCommand;
using Kind = desktop::ScriptCommand::Kind;

TEST(ScriptParser, ParsesEveryCommandWithItsLineNumber) {
    const auto result = parseScript(
        "# a splash run\n"
        "wait 2.5\n"
        "\n"
        "frames 3   # three frames\n"
        "tap 240 400\n"
        "down 1.5 2\n"
        "move 3 4\n"
        "up 5 6\n"
        "key back\n"
        "key 7\n"
        "background\n"
        "foreground\n"
        "dump out/scene.txt\n"
        "shot \"my shot.png\"\n"
        "downloads\n"
        "quit\n"
        "wheel 240 300 -1.5\n");
    // The streamed message is evaluated only when the assertion fails, so the error is
    // dereferenced only when the parse was not ok.
    ASSERT_TRUE(result.ok()) << desktop::formatScriptError(*result.error);
    const std::vector<std::pair<Kind, int>> expected{
        {Kind::Wait, 2},  {Kind::Frames, 4}, {Kind::Tap, 5},        {Kind::Down, 6},        {Kind::Move, 7},
        {Kind::Up, 8},    {Kind::Key, 9},    {Kind::Key, 10},       {Kind::Background, 11}, {Kind::Foreground, 12},
        {Kind::Dump, 13}, {Kind::Shot, 14},  {Kind::Downloads, 15}, {Kind::Quit, 16},       {Kind::Wheel, 17}};
    // Must stop the test on a mismatch, since the loop and the checks after it index commands
    // without a bounds check.
    ASSERT_EQ(result.commands.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result.commands[i].kind, expected[i].first) << i;
        EXPECT_EQ(result.commands[i].line, expected[i].second) << i;
    }
    EXPECT_DOUBLE_EQ(result.commands[0].seconds, 2.5);
    EXPECT_EQ(result.commands[1].frames, 3);
    EXPECT_FLOAT_EQ(result.commands[2].x, 240.0f);
    EXPECT_FLOAT_EQ(result.commands[2].y, 400.0f);
    EXPECT_FLOAT_EQ(result.commands[3].x, 1.5f);
    EXPECT_EQ(result.commands[6].text, "back");
    EXPECT_EQ(result.commands[6].key, engine::KeyCode::BACK);
    // A key command keeps the word as written in text beside the resolved key code, so the digit 7
    // is held as the string "7" and as KEY_7.
    EXPECT_EQ(result.commands[7].text, "7");
    EXPECT_EQ(result.commands[7].key, engine::KeyCode::KEY_7);
    EXPECT_EQ(result.commands[10].text, "out/scene.txt");
    EXPECT_EQ(result.commands[11].text, "my shot.png");
    EXPECT_FLOAT_EQ(result.commands[14].x, 240.0f);
    EXPECT_FLOAT_EQ(result.commands[14].y, 300.0f);
    // The third number of wheel is stored in seconds, the field wait uses for its time. It may be
    // negative here, while "wait -1" is an error.
    EXPECT_DOUBLE_EQ(result.commands[14].seconds, -1.5);
}

TEST(ScriptParser, EmptyAndCommentOnlyTextHasNoCommands) {
    // A text without commands is a success with an empty list, not an error. The last case also
    // needs the carriage return to count as blank space, or a file with Windows line ends would
    // fail.
    for (const char* text : {"", "\n\n", "# nothing\n   # more\n", "  \t\r\n"}) {
        const auto result = parseScript(text);
        EXPECT_TRUE(result.ok()) << text;
        EXPECT_TRUE(result.commands.empty()) << text;
    }
}

TEST(ScriptParser, AcceptsEveryKeyNameAsItsEngineKey) {
    using engine::KeyCode;
    const std::vector<std::pair<const char*, KeyCode>> keys{{"back", KeyCode::BACK},
                                                            {"0", KeyCode::KEY_0},
                                                            {"5", KeyCode::KEY_5},
                                                            {"9", KeyCode::KEY_9},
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
                                                            {"tab", KeyCode::TAB},
                                                            {"enter", KeyCode::ENTER},
                                                            {"f1", KeyCode::F1},
                                                            {"pageup", KeyCode::PAGE_UP},
                                                            {"pagedown", KeyCode::PAGE_DOWN},
                                                            {"home", KeyCode::HOME},
                                                            {"end", KeyCode::END}};
    for (const auto& [name, key] : keys) {
        // The text has no final newline, so this also checks that a last line without one is still
        // parsed.
        const auto result = parseScript(std::string("key ") + name);
        ASSERT_TRUE(result.ok()) << name;
        EXPECT_EQ(result.commands.at(0).text, name);
        EXPECT_EQ(result.commands.at(0).key, key) << name;
    }
    // Engine key names the script does not take.
    for (const char* name : {"a", "return", "F1", "BACK", "KEY_5", "\"back\""}) {
        // Names match by case and must be bare words: f1 and back are accepted above, but F1, BACK
        // and a quoted "back" are not.
        EXPECT_FALSE(parseScript(std::string("key ") + name).ok()) << name;
    }
}

TEST(ScriptParser, KeysTakeModifiersBeforeThem) {
    using engine::KeyCode;
    using engine::KeyModifiers;
    struct Chord {
        const char* text;
        KeyCode key;
        KeyModifiers modifiers;
    };
    // Modifiers left out of an initializer keep their defaults. Both orders of ctrl and shift must
    // give equal modifiers, so the order in the script carries no meaning.
    const Chord chords[] = {
        {"z", KeyCode::Z, {}},
        {"ctrl+z", KeyCode::Z, {.control = true}},
        {"ctrl+shift+z", KeyCode::Z, {.control = true, .shift = true}},
        {"shift+ctrl+z", KeyCode::Z, {.control = true, .shift = true}},
        {"ctrl+y", KeyCode::Y, {.control = true}},
        {"alt+5", KeyCode::KEY_5, {.alt = true}},
        {"ctrl+back", KeyCode::BACK, {.control = true}},
        {"shift+tab", KeyCode::TAB, {.shift = true}},
    };
    for (const Chord& c : chords) {
        const auto result = parseScript(std::string("key ") + c.text);
        ASSERT_TRUE(result.ok()) << c.text;
        EXPECT_EQ(result.commands.at(0).key, c.key) << c.text;
        EXPECT_EQ(result.commands.at(0).keyModifiers, c.modifiers) << c.text;
        // The text keeps the whole chord as spelled, so "shift+ctrl+z" and "ctrl+shift+z" differ
        // here although their key and modifiers are equal.
        EXPECT_EQ(result.commands.at(0).text, c.text);
    }
    // The key must come last and there must be exactly one: a modifier alone, an empty part on
    // either side of a plus, and "z+ctrl" all fail. A modifier does not widen the key set, so
    // "ctrl+a" fails just as "a" does.
    for (const char* text : {"ctrl+", "ctrl", "+z", "cmd+z", "ctrl+a", "ctrl++", "z+ctrl"}) {
        EXPECT_FALSE(parseScript(std::string("key ") + text).ok()) << text;
    }
}

// One rejected script. The line is the 1-based line the error must report, and messagePart need
// only occur somewhere in the message, so the wording around it can change freely.
struct BadLine {
    const char* text;
    int line;
    const char* messagePart;
};

class ScriptParserErrors : public testing::TestWithParam<BadLine> {};

TEST_P(ScriptParserErrors, NamesTheLineAndStopsThere) {
    const BadLine& bad = GetParam();
    const auto result = parseScript(bad.text);
    ASSERT_FALSE(result.ok()) << bad.text;
    EXPECT_EQ(result.error->line, bad.line);
    EXPECT_NE(result.error->message.find(bad.messagePart), std::string::npos) << result.error->message;
    // An error discards the commands parsed before it. In "wait 1\njump 3\n" the first line is
    // valid, yet the list must be empty, so a caller never gets half a script.
    EXPECT_TRUE(result.commands.empty());
    EXPECT_EQ(desktop::formatScriptError(*result.error).rfind("line " + std::to_string(bad.line) + ": ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptParserErrors,
    testing::Values(BadLine{"wait 1\njump 3\n", 2, "unknown command 'jump'"}, BadLine{"wait\n", 1, "takes 1 argument"},
                    BadLine{"wait -1\n", 1, "seconds"}, BadLine{"wait soon\n", 1, "seconds"},
                    BadLine{"frames 2.5\n", 1, "whole number"}, BadLine{"frames -3\n", 1, "whole number"},
                    BadLine{"\n\ntap 1\n", 3, "takes 2 argument"}, BadLine{"tap x 2\n", 1, "two numbers"},
                    BadLine{"move 1 2 3\n", 1, "takes 2 argument"}, BadLine{"key insert\n", 1, "unknown key 'insert'"},
                    BadLine{"wheel 1 2\n", 1, "takes 3 argument"}, BadLine{"wheel 1 2 up\n", 1, "three numbers"},
                    BadLine{"key 10\n", 1, "unknown key"}, BadLine{"quit now\n", 1, "takes 0 argument"},
                    BadLine{"downloads 3\n", 1, "takes 0 argument"}, BadLine{"dump\n", 1, "takes 1 argument"},
                    BadLine{"shot \"unterminated\n", 1, "unterminated"}, BadLine{"dump \"a\\qb\"\n", 1, "bad escape"},
                    BadLine{"native\n", 1, "entry point name"},
                    BadLine{"native doneNothing 1\n", 1, "unknown native entry point 'doneNothing'"},
                    BadLine{"native doneLanguageCode\n", 1, "needs 1 argument"},
                    BadLine{"native doneLanguageCode one\n", 1, "must be an integer"},
                    BadLine{"native doneLanguageCode 1 2\n", 1, "too many arguments"},
                    BadLine{"native doneLoginCode yes\n", 1, "true or false"},
                    BadLine{"native doneGooPlayMessage f 300\n", 1, "out of range"},
                    BadLine{"native doneGooPlayMessage fg\n", 1, "is not a byte"},
                    BadLine{"native doneGooPlayEnemyWinLose 1\n", 1, "needs 2 argument"}));

TEST(ScriptParser, NativeArgumentsFollowTheEntryKinds) {
    // The entry point's declared kinds decide how a word is read, not its look: 1 becomes an int
    // for doneLanguageCode, while "3" stays a string for doneInappReward.
    const auto result = parseScript(
        "native doneLanguageCode 1\n"
        "native doneLoginCode true\n"
        "native doneCountryCode \"KR\"\n"
        "native doneInappReward \"3\"\n"
        "native doneGooPlayMessage f 7\n"
        "native doneGooPlayOtherName \"Kim Lee\" 0 -1\n"
        "native doneGooPlayAcceptInvite\n"
        "native NativeMoreSet \"AOS_PACKAGE\" \"png\" \"kr\" \"com.app\" \"http://x/y.json\" 0 1\n"
        "native doneCountryCode de   # a bare word is a text too\n");
    ASSERT_TRUE(result.ok()) << desktop::formatScriptError(*result.error);
    ASSERT_EQ(result.commands.size(), 9u);
    const auto& c = result.commands;
    EXPECT_EQ(c[0].text, "doneLanguageCode");
    // Comparing these variants checks the held type as well as the value, so an int 1 would not
    // equal a bool true.
    EXPECT_EQ(c[0].nativeArgs, (std::vector<NativeValue>{1}));
    EXPECT_EQ(c[1].nativeArgs, (std::vector<NativeValue>{true}));
    EXPECT_EQ(c[2].nativeArgs, (std::vector<NativeValue>{std::string("KR")}));
    EXPECT_EQ(c[3].nativeArgs, (std::vector<NativeValue>{std::string("3")}));
    // The words of a byte array are gathered into one value: a single character gives its
    // character code and a number gives that byte, so "f 7" is two bytes in one argument.
    EXPECT_EQ(c[4].nativeArgs, (std::vector<NativeValue>{std::vector<std::uint8_t>{'f', 7}}));
    // Quoted text adds one byte per character, then the numbers follow: 7 characters, 0, and -1
    // stored as 0xff, 9 bytes in all.
    EXPECT_EQ(c[5].nativeArgs,
              (std::vector<NativeValue>{std::vector<std::uint8_t>{'K', 'i', 'm', ' ', 'L', 'e', 'e', 0, 0xff}}));
    EXPECT_TRUE(c[6].nativeArgs.empty());
    // The size is asserted before indexing, and std::get then throws if an argument holds another
    // type, which also fails the test.
    ASSERT_EQ(c[7].nativeArgs.size(), 7u);
    EXPECT_EQ(std::get<std::string>(c[7].nativeArgs[0]), "AOS_PACKAGE");
    EXPECT_EQ(std::get<std::string>(c[7].nativeArgs[4]), "http://x/y.json");
    EXPECT_EQ(std::get<int>(c[7].nativeArgs[5]), 0);
    EXPECT_EQ(std::get<int>(c[7].nativeArgs[6]), 1);
    EXPECT_EQ(c[8].nativeArgs, (std::vector<NativeValue>{std::string("de")}));
}

TEST(ScriptParser, QuotedTextKeepsHashAndEscapes) {
    // With the C++ escapes removed, the script line is: dump "a # b \"c\" \\d"  # comment. The
    // first hash is inside quotes and belongs to the text; the second starts a comment.
    const auto result = parseScript("dump \"a # b \\\"c\\\" \\\\d\"  # comment\n");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.commands.at(0).text, "a # b \"c\" \\d");
}

TEST(ScriptParser, EmptyByteArrayIsAllowed) {
    const auto result = parseScript("native doneGooPlayMessage\n");
    ASSERT_TRUE(result.ok());
    // The result is one argument holding zero bytes, not an empty argument list as for
    // doneGooPlayAcceptInvite.
    EXPECT_EQ(result.commands.at(0).nativeArgs, (std::vector<NativeValue>{std::vector<std::uint8_t>{}}));
}

TEST(ScriptParser, AwaitTakesWhatToWaitForAndATimeOut) {
    const auto result = parseScript("await joined\nawait peer f 2.5\nawait joined 30\n");
    ASSERT_TRUE(result.ok()) << result.error->message;
    ASSERT_EQ(result.commands.size(), 3u);
    EXPECT_EQ(result.commands[0].kind, ScriptCommand::Kind::AwaitJoined);
    // Without a time the command gets 10 seconds; the other two commands show a given value
    // replacing it.
    EXPECT_DOUBLE_EQ(result.commands[0].seconds, 10.0);
    EXPECT_EQ(result.commands[1].kind, ScriptCommand::Kind::AwaitPeer);
    EXPECT_EQ(result.commands[1].text, "f");
    EXPECT_DOUBLE_EQ(result.commands[1].seconds, 2.5);
    EXPECT_DOUBLE_EQ(result.commands[2].seconds, 30.0);

    // The time must be above 0 and no more than a limit that 601 exceeds. A peer must be given and
    // be an accepted letter: f passes above, while z and fg do not.
    for (const char* bad : {"await\n", "await nobody\n", "await peer\n", "await peer z\n", "await peer fg\n",
                            "await joined 0\n", "await joined 601\n", "await joined soon\n", "await peer f 1 2\n"}) {
        const auto r = parseScript(bad);
        EXPECT_FALSE(r.ok()) << bad;
        // EXPECT_FALSE does not end the test, so this guard keeps an unexpected success from
        // dereferencing an absent error.
        if (!r.ok()) {
            EXPECT_NE(r.error->message.find("await"), std::string::npos) << r.error->message;
        }
    }
}

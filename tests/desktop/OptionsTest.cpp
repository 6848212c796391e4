// The runner's command line: values, defaults and refusals.
#include <gtest/gtest.h>

#include "Options.h"

using desktop::parseOptions;

// Feeds lists of command-line words to parseOptions and checks the two parts of its result: an
// error string, empty when the line is accepted, and the options read from it. Accepted lines are
// checked for an empty error before their values are compared. Refused lines sit in tables of
// BadArgs, shared by the parameterised suite and the loops of the versus tests. They are matched
// only by how the message starts, so the rest of its wording can change freely.
TEST(RunnerOptions, ParsesEveryOption) {
    const auto r = parseOptions({"--headless",
                                 "--data",
                                 "d",
                                 "--assets",
                                 "a1",
                                 "--assets",
                                 "a2",
                                 "--language",
                                 "9",
                                 "--country",
                                 "KR",
                                 "--host-log",
                                 "h",
                                 "--audio-log",
                                 "au",
                                 "--play",
                                 "14",
                                 "3",
                                 "--script",
                                 "-",
                                 "--now",
                                 "1700000000",
                                 "--scale",
                                 "1.5",
                                 "--open-links",
                                 "--version",
                                 "--catalogue",
                                 "http://127.0.0.1:8000/catalogue.json"});
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.assetDirs, (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(o.language, 9);
    EXPECT_EQ(o.country, "KR");
    EXPECT_EQ(o.hostLog, "h");
    EXPECT_EQ(o.audioLog, "au");
    EXPECT_EQ(o.playMode, 14);
    EXPECT_EQ(o.playStage, 3);
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.now, 1700000000);
    EXPECT_FLOAT_EQ(o.windowScale, 1.5f);
    EXPECT_TRUE(o.openLinks);
    EXPECT_TRUE(o.version);
    EXPECT_EQ(o.catalogue, "http://127.0.0.1:8000/catalogue.json");
}

TEST(RunnerOptions, DefaultsAreAWindowAtScaleOneThatOpensLinks) {
    const auto r = parseOptions({});
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    EXPECT_FLOAT_EQ(r.options.windowScale, 1.0f);
    EXPECT_TRUE(r.options.openLinks);
    // The switch is tested in its negative form because links already open by default.
    EXPECT_FALSE(parseOptions({"--no-open-links"}).options.openLinks);
    // Left unset rather than 0, since 0 is itself a valid language index (English codes map to it
    // below).
    EXPECT_FALSE(r.options.language.has_value());
    EXPECT_FALSE(r.options.playMode.has_value());
    // Empty stands for "not given"; an empty value typed after --catalogue is refused in the table
    // below.
    EXPECT_EQ(r.options.catalogue, "");
}

// One refused command line with the text its error must begin with.
struct BadArgs {
    std::vector<std::string> args;
    // Usually the option's name and a word or two, enough to tell which check refused the line.
    std::string errorStart;
};

// Adds no state of its own; it only carries the BadArgs parameter into the test.
class RunnerOptionsRefused : public testing::TestWithParam<BadArgs> {};

TEST_P(RunnerOptionsRefused, WithAMessage) {
    const auto r = parseOptions(GetParam().args);
    // rfind with position 0 can match only at the very start, so it gives 0 for a message with
    // this prefix and npos otherwise. A line wrongly accepted has an empty error and fails here
    // too.
    EXPECT_EQ(r.error.rfind(GetParam().errorStart, 0), 0u) << r.error;
}

// The rows cover four kinds of refusal: a missing or empty value, text that is not wholly a number
// ("2x"), a number out of range (mode 15, stage 0), and a following option taken as a value
// ("--country --headless"). The two large --now values differ: 9223372036855 is just one above the
// largest accepted start, while the twenty-digit one does not fit a 64-bit integer at all.
INSTANTIATE_TEST_SUITE_P(
    Table, RunnerOptionsRefused,
    testing::Values(BadArgs{{"--scale", "0"}, "--scale needs"}, BadArgs{{"--scale", "2x"}, "--scale needs"},
                    BadArgs{{"--scale", "9"}, "--scale needs"}, BadArgs{{"--scale"}, "--scale needs"},
                    BadArgs{{"--play", "15", "1"}, "--play MODE"}, BadArgs{{"--play", "10", "0"}, "--play STAGE"},
                    BadArgs{{"--language", "x"}, "--language needs"}, BadArgs{{"--now", "-5"}, "--now needs"},
                    BadArgs{{"--now", "9223372036855"}, "--now needs"},
                    BadArgs{{"--now", "99999999999999999999"}, "--now needs"}, BadArgs{{"--bogus"}, "unknown option"},
                    BadArgs{{"--catalogue"}, "--catalogue needs"}, BadArgs{{"--catalogue", ""}, "--catalogue needs"},
                    BadArgs{{"--language", "nl"}, "--language needs"}, BadArgs{{"--language", ""}, "--language needs"},
                    BadArgs{{"--country", "--headless"}, "--country needs"},
                    BadArgs{{"--data", "--headless"}, "--data needs"},
                    BadArgs{{"--name", "--versus-join", "h:1"}, "--name needs"}));

// Codes match without regard to case ("EN"), with a hyphen or an underscore, and with an encoding
// suffix ("ja_JP.UTF-8" gives 2). The region matters for Chinese: TW and HK give 3, while CN and a
// bare "zh" give 9.
TEST(RunnerOptions, LanguageTakesAnIndexOrACode) {
    const std::pair<const char*, int> cases[] = {{"0", 0},      {"14", 14},     {"ko", 1},  {"ja", 2},
                                                 {"zh-TW", 3},  {"zh_TW", 3},   {"zh-HK", 3}, {"zh-CN", 9},
                                                 {"zh", 9},     {"th", 11},     {"hi", 14}, {"EN", 0},
                                                 {"pt-BR", 6},  {"ja_JP.UTF-8", 2}};
    for (const auto& [given, index] : cases) {
        const auto r = parseOptions({"--language", given});
        ASSERT_EQ(r.error, "") << given;
        EXPECT_EQ(r.options.language, index) << given;
    }
}

TEST(RunnerOptions, ScriptFromStandardInputIsStillAValue) {
    // A lone "-" starts with a dash as options do, yet must pass as a value, unlike "--headless"
    // after --country, which is refused.
    const auto r = parseOptions({"--script", "-", "--country", "-"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.script, "-");
}

TEST(RunnerOptions, TheLatestStartTheClockHoldsIsAccepted) {
    // Multiplied by a million this still fits a signed 64-bit integer, whose maximum is
    // 9223372036854775807; one more would not, and the refusal table holds that neighbour.
    const auto r = parseOptions({"--now", "9223372036854"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.options.now, 9223372036854);
}

TEST(RunnerOptions, VersusLobbyOptions) {
    // The user part, host and port must come back as one unchanged string; the parser does not
    // split them in its result.
    const auto lobby = parseOptions({"--lobby", "nats://player:pw@127.0.0.1:4222", "--lobby-room", "friday"});
    ASSERT_TRUE(lobby.error.empty()) << lobby.error;
    EXPECT_EQ(lobby.options.lobby, "nats://player:pw@127.0.0.1:4222");
    EXPECT_EQ(lobby.options.lobbyRoom, "friday");
    // A second scheme is accepted, and a lobby without a room code is valid.
    EXPECT_TRUE(parseOptions({"--lobby", "wss://lobby.example"}).error.empty());

    // The room code is tried on both sides of its allowed length, empty and 65 characters. The
    // last two rows are about combinations: a room code needs a lobby, and a lobby excludes
    // hosting a versus room, though each option is well formed alone.
    const std::vector<BadArgs> refused = {
        {{"--lobby", "127.0.0.1:4222"}, "--lobby: a lobby address starts with"},
        {{"--lobby", "nats://host:0"}, "--lobby: the lobby address's port"},
        {{"--lobby"}, "--lobby needs"},
        {{"--lobby", "nats://h", "--lobby-room", ""}, "--lobby-room needs a code"},
        {{"--lobby", "nats://h", "--lobby-room", std::string(65, 'x')}, "--lobby-room needs a code"},
        {{"--lobby-room", "friday"}, "--lobby-room needs --lobby"},
        {{"--lobby", "nats://h", "--versus-host", "0"}, "--lobby cannot be used with a versus room"},
    };
    for (const BadArgs& bad : refused) {
        const auto r = parseOptions(bad.args);
        EXPECT_EQ(r.error.rfind(bad.errorStart, 0), 0u) << r.error;
    }
}

TEST(RunnerOptions, VersusRoomOptions) {
    // Port 0 is valid for a host, although the table below refuses it for a join. Stage 127 is the
    // top of the range, as 128 is refused.
    const auto host = parseOptions({"--versus-host", "0", "--name", "Mina", "--versus-stage", "127"});
    ASSERT_TRUE(host.error.empty()) << host.error;
    EXPECT_EQ(host.options.versusHost, "0");
    EXPECT_EQ(host.options.playerName, "Mina");
    EXPECT_EQ(host.options.versusStage, 127);
    const auto join = parseOptions({"--versus-join", "192.168.0.7:4000"});
    ASSERT_TRUE(join.error.empty()) << join.error;
    EXPECT_EQ(join.options.versusJoin, "192.168.0.7:4000");

    // 70000 is over the 16-bit port limit of 65535. The last row joins two valid options that
    // exclude each other.
    const std::vector<BadArgs> refused = {
        {{"--versus-host", "x"}, "--versus-host: bad port"},
        {{"--versus-host", "70000"}, "--versus-host: bad port"},
        {{"--versus-join", "4000"}, "--versus-join: needs HOST:PORT"},
        {{"--versus-join", "h:0"}, "--versus-join: bad port"},
        {{"--versus-stage", "0"}, "--versus-stage needs"},
        {{"--versus-stage", "128"}, "--versus-stage needs"},
        {{"--versus-host", "0", "--versus-join", "h:1"}, "--versus-host and --versus-join"},
    };
    for (const BadArgs& bad : refused) {
        const auto r = parseOptions(bad.args);
        EXPECT_EQ(r.error.rfind(bad.errorStart, 0), 0u) << r.error;
    }
}

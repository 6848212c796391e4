/*
 * Turns the command-line words into a RunnerOptions in one pass from left to right, then checks
 * the combinations that need the whole line. Parsing stops at the first bad option with a message
 * in error, and the options read up to then stay in the result, so callers must look at error
 * first. When a single-valued option is repeated, the last value wins. Most values are checked
 * here, by a number parser or by the room and lobby parsers, but kept as text for the code that
 * uses them.
 */
#include "Options.h"

#include <charconv>
#include <cstdlib>

#include "Locale.h"
#include "engine/Clock.h"
#include "lobby/LobbyAddress.h"
#include "room/RoomLink.h"

namespace desktop {
namespace {

// Reads a whole number in base 10 and accepts it only if the entire text is used: "12" gives 12,
// while "12x", " 12", "+12" and "" give nothing. A value too large for T also gives nothing,
// because from_chars reports it as an error.
template <class T>
std::optional<T> parseWhole(const std::string& text) {
    T value{};
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc{} || ptr != last || text.empty()) return std::nullopt;
    return value;
}

// The modes --play accepts: 14 passes and 15 does not, with 120 as the single value outside the
// range.
bool isPlayableMode(int mode) { return (mode >= 10 && mode <= 14) || mode == 120; }

}  // namespace

OptionsResult parseOptions(const std::vector<std::string>& args) {
    OptionsResult result;
    RunnerOptions& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the word after the current option and moves i onto it, so the loop's own ++i then
        // goes on to the next option. On failure it has already filled in result.error, and the
        // caller only has to return. A single dash is allowed at the start of a value, which lets
        // "-" reach --script.
        auto value = [&](const char* what) -> std::optional<std::string> {
            // "--country --headless": the next option is not this one's value.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                result.error = arg + " needs " + what;
                return std::nullopt;
            }
            return args[++i];
        };
        // --help and --version only set a flag; the rest of the line is still parsed, so a later
        // mistake is still reported.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--data") {
            auto v = value("a directory");
            if (!v) return result;
            o.dataDir = *v;
        } else if (arg == "--assets") {
            auto v = value("a directory");
            if (!v) return result;
            // Each --assets adds a directory, and the order on the command line is the search
            // order.
            o.assetDirs.push_back(*v);
        } else if (arg == "--language") {
            auto v = value("a language index or code");
            if (!v) return result;
            // A number is tried first and a code second, so "2" and "ja" both end up as index 2.
            // Only a text that is neither is refused.
            o.language = parseWhole<int>(*v);
            if (!o.language) o.language = languageIndexForCode(*v);
            if (!o.language) {
                result.error = "--language needs a whole number or a language code (ko, ja, zh-TW, ...), not '" + *v +
                               "'";
                return result;
            }
        } else if (arg == "--country") {
            auto v = value("a country code");
            if (!v) return result;
            o.country = *v;
        } else if (arg == "--host-log") {
            auto v = value("a file");
            if (!v) return result;
            o.hostLog = *v;
        } else if (arg == "--audio-log") {
            auto v = value("a file");
            if (!v) return result;
            o.audioLog = *v;
        } else if (arg == "--script") {
            auto v = value("a file or -");
            if (!v) return result;
            o.script = *v;
        } else if (arg == "--now") {
            auto v = value("epoch seconds");
            if (!v) return result;
            o.now = parseWhole<std::int64_t>(*v);
            // The virtual clock counts microseconds in 64 bits; a later start would overflow it.
            if (!o.now || *o.now < 0 || *o.now > engine::Clock::kMaxEpochSeconds) {
                result.error = "--now needs epoch seconds, not '" + *v + "'";
                return result;
            }
        } else if (arg == "--scale") {
            auto v = value("a factor");
            if (!v) return result;
            char* end = nullptr;
            const float scale = std::strtof(v->c_str(), &end);
            // The end pointer must reach the end of the text, so "2x" is refused although strtof
            // reads a 2 from it. The range is written as a negated "inside" test because NaN fails
            // every comparison and would slip through a test for being outside.
            if (v->empty() || end != v->c_str() + v->size() || !(scale >= 0.25f && scale <= 4.0f)) {
                result.error = "--scale needs a factor from 0.25 to 4, not '" + *v + "'";
                return result;
            }
            o.windowScale = scale;
        } else if (arg == "--catalogue") {
            auto v = value("an address");
            if (!v) return result;
            if (v->empty()) {
                result.error = "--catalogue needs an address";
                return result;
            }
            o.catalogue = *v;
        } else if (arg == "--open-links") {
            o.openLinks = true;
        } else if (arg == "--no-open-links") {
            o.openLinks = false;
        } else if (arg == "--versus-host" || arg == "--versus-join") {
            const bool hosting = arg == "--versus-host";
            auto v = value(hosting ? "[ADDRESS:]PORT" : "HOST:PORT");
            if (!v) return result;
            std::string problem;
            // Called only for its verdict: the text is stored as given, and the parsed endpoint is
            // dropped. The hosting flag tells the parser which form to expect.
            room::parseEndpoint(*v, hosting, problem);
            // Joining needs a host, so a text with no colon, such as "7000", is refused even if
            // the parser raised no problem with it. The parser's own message is shown when there
            // is one.
            if (!problem.empty() || (!hosting && v->find(':') == std::string::npos)) {
                result.error = arg + ": " + (problem.empty() ? "needs HOST:PORT, not '" + *v + "'" : problem);
                return result;
            }
            (hosting ? o.versusHost : o.versusJoin) = *v;
        } else if (arg == "--lobby") {
            auto v = value("a lobby address");
            if (!v) return result;
            std::string problem;
            if (!lobby::parseAddress(*v, problem)) {
                result.error = "--lobby: " + problem;
                return result;
            }
            o.lobby = *v;
        } else if (arg == "--lobby-room") {
            auto v = value("a room code");
            if (!v) return result;
            // The length is counted in bytes, so a code with non-ASCII UTF-8 letters reaches the
            // limit with fewer than 64 characters.
            if (v->empty() || v->size() > 64) {
                result.error = "--lobby-room needs a code of 1 to 64 bytes";
                return result;
            }
            o.lobbyRoom = *v;
        } else if (arg == "--name") {
            auto v = value("a player name");
            if (!v) return result;
            o.playerName = *v;
        } else if (arg == "--versus-stage") {
            auto v = value("a Multi stage");
            if (!v) return result;
            o.versusStage = parseWhole<int>(*v);
            if (!o.versusStage || *o.versusStage < 1 || *o.versusStage > 127) {
                result.error = "--versus-stage needs a Multi stage from 1 to 127, not '" + *v + "'";
                return result;
            }
        } else if (arg == "--play") {
            // This option takes two words, so it does not use value(). With the arguments "--play
            // 10 3" and i = 0, the words 10 and 3 are at i + 1 and i + 2, and the list must have
            // at least three entries.
            if (i + 2 >= args.size()) {
                result.error = "--play needs MODE and STAGE";
                return result;
            }
            const auto mode = parseWhole<int>(args[i + 1]);
            const auto stage = parseWhole<int>(args[i + 2]);
            if (!mode || !isPlayableMode(*mode)) {
                result.error = "--play MODE must be 10-14 or 120, not '" + args[i + 1] + "'";
                return result;
            }
            if (!stage || *stage < 1) {
                result.error = "--play STAGE must be a stage number >= 1, not '" + args[i + 2] + "'";
                return result;
            }
            o.playMode = *mode;
            o.playStage = *stage;
            // Skips MODE and STAGE; the loop's ++i then leaves the option itself behind.
            i += 2;
        } else {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
    }
    // Checked after the loop so that the order of options does not matter: --lobby-room may come
    // before --lobby. An empty string stands for "not given" in these fields.
    if (!o.versusHost.empty() && !o.versusJoin.empty()) {
        result.error = "--versus-host and --versus-join cannot be used together";
    } else if (!o.lobby.empty() && (!o.versusHost.empty() || !o.versusJoin.empty())) {
        result.error = "--lobby cannot be used with a versus room";
    } else if (!o.lobbyRoom.empty() && o.lobby.empty()) {
        result.error = "--lobby-room needs --lobby";
    }
    return result;
}

// This text is kept by hand next to parseOptions, so an option added there has to be added here
// too.
std::string usageText() {
    return "usage: sudoku [--headless] [--data DIR] [--assets DIR]... [--language N|CODE]\n"
           "              [--country CC] [--host-log FILE] [--audio-log FILE]\n"
           "              [--play MODE STAGE] [--script FILE|-] [--now EPOCH_SECONDS]\n"
           "              [--scale F] [--open-links|--no-open-links] [--catalogue URL]\n"
           "              [--version]\n"
           "              [--versus-host [ADDRESS:]PORT | --versus-join HOST:PORT]\n"
           "              [--lobby nats://HOST:PORT [--lobby-room CODE]]\n"
           "              [--name NAME] [--versus-stage N]\n";
}

}  // namespace desktop

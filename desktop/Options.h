#pragma once
// The runner's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct RunnerOptions {
    bool headless = false;
    std::string dataDir;                 // empty: the default writable directory
    std::vector<std::string> assetDirs;  // searched in order, before the built-in content
    std::optional<int> language;         // reported through doneLanguageCode (--language N or CODE)
    std::optional<std::string> country;  // reported through doneCountryCode (and as the device country)
    std::string hostLog;
    std::string audioLog;
    std::optional<int> playMode;  // --play MODE STAGE
    int playStage = 1;
    std::string script;               // a file, or "-" for stdin
    std::optional<std::int64_t> now;  // epoch seconds the virtual clock starts at
    float windowScale = 1.0f;         // --scale F: the window is 480 x 800 times F
    bool openLinks = true;            // (window) the desktop host opens pages with xdg-open; --no-open-links: not
    std::string catalogue;            // --catalogue URL: the more-games catalogue's address
    std::string versusHost;           // --versus-host [ADDRESS:]PORT: open a versus room there
    std::string versusJoin;           // --versus-join HOST:PORT: join the versus room there
    std::string lobby;                // --lobby nats://HOST:PORT: pair through the lobby there
    std::string lobbyRoom;            // --lobby-room CODE: pair only with players who gave CODE
    std::string playerName;           // --name NAME: the name the other player sees
    std::optional<int> versusStage;   // --versus-stage N: the room plays Multi stage N (1-127)
    bool help = false;
    bool version = false;  // --version: print the version and stop
};

struct OptionsResult {
    RunnerOptions options;
    std::string error;  // empty on success
};

OptionsResult parseOptions(const std::vector<std::string>& args);  // args without argv[0]
std::string usageText();

}  // namespace desktop

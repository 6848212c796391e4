#pragma once
// One run of the game in the runner: the launch steps in the order the phone
// takes them, then the script's commands over a platform loop.
#include <memory>
#include <string>
#include <vector>

#include "Options.h"
#include "PlatformLoop.h"
#include "Script.h"

namespace desktop {

class Session {
public:
    Session(RunnerOptions options, std::unique_ptr<PlatformLoop> loop);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Services, native start, host reports, launch and the first frame.
    // False with a message when the run cannot start.
    bool launch(std::string& error);
    // Runs the commands; false with a message naming the failing line.
    bool run(const std::vector<ScriptCommand>& commands, std::string& error);
    // Without a script: as long as the platform keeps going.
    void runUntilEnd();
    // Drops the game and the engine state (before the process exits).
    void shutdown();

private:
    bool execute(const ScriptCommand& command, std::string& error, bool& stop);
    // The versus room of --versus-host or --versus-join, in front of the host.
    bool openVersusRoom(std::string& error);
    bool openVersusLobby(std::string& error);
    // Runs `count` frames; false when the platform or the game ended the run.
    bool frames(long count);

    RunnerOptions options_;
    std::unique_ptr<PlatformLoop> loop_;
    struct Logs;
    std::unique_ptr<Logs> logs_;
    bool launched_ = false;
    std::unique_ptr<class VersusRoom> room_;
    std::unique_ptr<class VersusLobby> lobby_;
};

// The name the other player sees: --name, else the login name, else "player".
std::string playerName(const std::string& given);
// A country code as the game shows flags: its first two letters, lower case.
std::string lowerCaseNation(const std::string& country);

}  // namespace desktop

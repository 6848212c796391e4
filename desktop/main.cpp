// The runner `sudoku`: plays the host app's part on the desktop. With
// --headless it runs without a window on virtual time, driven by a script.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Options.h"
#include "PlatformLoop.h"
#include "Script.h"
#include "Session.h"
#include "StartChecks.h"
#include "WindowLoop.h"
#include "engine/FileUtils.h"

#ifndef SUDOKU_VERSION
// Used only when the build does not define the version itself.
#define SUDOKU_VERSION "unknown"
#endif

namespace {

// 2 stands for a command line or script that cannot be used, 1 for a failure after that: no
// display, a failed launch or a script that failed while running.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// "-" reads standard input to its end and always yields a value, so empty input is an empty script
// and not a read error.
std::optional<std::string> readScript(const std::string& name) {
    if (name == "-") {
        return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }
    return engine::FileUtils::getInstance().getStringFromFile(name);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const desktop::OptionsResult parsed = desktop::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "sudoku: %s\n%s", parsed.error.c_str(), desktop::usageText().c_str());
        return kExitUsage;
    }
    const desktop::RunnerOptions& options = parsed.options;
    // Help and version are answered before the script and display checks, so they work without
    // either.
    if (options.help) {
        std::fputs(desktop::usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("sudoku %s\n", SUDOKU_VERSION);
        return 0;
    }

    // The script is read and checked before anything starts.
    std::vector<desktop::ScriptCommand> commands;
    if (!options.script.empty()) {
        const std::optional<std::string> text = readScript(options.script);
        if (!text) {
            std::fprintf(stderr, "sudoku: cannot read script '%s'\n", options.script.c_str());
            return kExitUsage;
        }
        desktop::ScriptParseResult script = desktop::parseScript(*text);
        if (!script.ok()) {
            // The error is read only in this branch, where ok() was false.
            std::fprintf(stderr, "sudoku: %s: %s\n", options.script.c_str(),
                         desktop::formatScriptError(*script.error).c_str());
            return kExitUsage;
        }
        commands = std::move(script.commands);
    }

    // A window nobody can see would still play on, claiming the day's gift.
    if (!options.headless) {
        if (const std::string problem = desktop::missingDisplay(); !problem.empty()) {
            std::fprintf(stderr, "sudoku: %s\n", problem.c_str());
            return kExitFailure;
        }
    }

    // `options` refers into `parsed`, which is declared earlier and so outlives the session.
    desktop::Session session(options,
                             options.headless ? desktop::makeHeadlessLoop() : desktop::makeWindowLoop(options));
    std::string error;
    // A failed launch returns at once, without shutdown().
    if (!session.launch(error)) {
        std::fprintf(stderr, "sudoku: %s\n", error.c_str());
        return kExitFailure;
    }
    int status = 0;
    // The choice rests on whether a script was named, not on its commands: an empty script still
    // goes to run() and does not fall back to runUntilEnd().
    if (!options.script.empty()) {
        if (!session.run(commands, error)) {
            std::fprintf(stderr, "sudoku: %s: %s\n", options.script.c_str(), error.c_str());
            // Only the status is noted here, so a failed script still goes through shutdown()
            // below before the program exits with 1.
            status = kExitFailure;
        }
    } else {
        session.runUntilEnd();
    }
    session.shutdown();
    return status;
}

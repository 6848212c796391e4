// The web host: the runner's session (desktop/Session) in the page, with the
// engine's web platform as its window. The page (Page.js) has put the content
// under /content and the saved data folder under /data before main runs; each
// animation frame of the browser runs one frame of the game.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AnsweringHost.h"
#include "Options.h"
#include "Script.h"
#include "Session.h"
#include "WebHost.h"
#include "WindowLoop.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SceneDump.h"

namespace {

std::unique_ptr<desktop::Session> session;
long framesRun = 0;

bool inFrame = false;

void frame() {
    // A frame waiting for the lobby's answer is suspended, not over: no other
    // may start meanwhile (an urgent frame then is left out; the suspended one
    // ends within the request's time-out).
    if (!session || inFrame) return;
    inFrame = true;
    static const std::vector<desktop::ScriptCommand> oneFrame = [] {
        desktop::ScriptCommand command;
        command.kind = desktop::ScriptCommand::Kind::Frames;
        command.frames = 1;
        return std::vector<desktop::ScriptCommand>{command};
    }();
    std::string error;
    if (!session->run(oneFrame, error)) std::fprintf(stderr, "sudoku: %s\n", error.c_str());
    ++framesRun;
    EM_ASM(Module.webPage.saveChanges());
    inFrame = false;
}

// The page's setting (Page.js puts it in the environment), as the runner's option.
void addSetting(std::vector<std::string>& args, const char* variable, const char* option) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') args.insert(args.end(), {option, value});
}

}  // namespace

// The page runs a frame at once when the tab is being hidden: the browser may
// run no other until it is shown again, and the game must hear that it went
// to the background (and save) now.
extern "C" EMSCRIPTEN_KEEPALIVE void web_frame_now() { frame(); }

// The running scene as the runner's `dump` writes it, and the frames run so
// far: what a test of the page (or a curious player's console) reads.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_scene_dump() {
    static std::string text;
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    text = scene != nullptr ? engine::dumpSceneToString(scene) : std::string();
    return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE long web_frames_run() { return framesRun; }

int main() {
    std::vector<std::string> args = {"--data", "/data", "--assets", "/content", "--open-links"};
    // The page's setting for the more-games catalogue (Page.js), as the runner's option.
    addSetting(args, "SUDOKU_CATALOGUE", "--catalogue");
    addSetting(args, "SUDOKU_LOBBY", "--lobby");
    addSetting(args, "SUDOKU_LOBBY_ROOM", "--lobby-room");
    const desktop::OptionsResult parsed = desktop::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "sudoku: %s\n", parsed.error.c_str());
        return 1;
    }
    session = std::make_unique<desktop::Session>(parsed.options,
                                                 desktop::makeWindowLoop(parsed.options, web::newTabOpener()));
    std::string error;
    if (!session->launch(error)) {
        EM_ASM({ Module.webPage.say("The game cannot start: " + UTF8ToString($0), "storage"); }, error.c_str());
        session.reset();
        return 1;
    }
    web::installPageHost(!parsed.options.lobby.empty());
    EM_ASM({
        Module.webPlatform.setUrgentFrame(() => Module._web_frame_now());
        Module.webPage.started();
    });
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}

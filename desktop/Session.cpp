#include "Session.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "AnsweringHost.h"
#include "ContentLocation.h"
#include "DesktopHost.h"
#include "KeyFocus.h"
#include "KeysHelp.h"
#include "NativeCommands.h"
#include "StartChecks.h"
#include "HostNotice.h"
#include "VersusLobby.h"
#include "VersusRoom.h"
#include "app/AppOwner.h"
#include "app/DesktopPlay.h"
#include "app/NativeStart.h"
#include "bridge/NativeHandlers.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Font.h"
#include "engine/HostCalls.h"
#include "engine/HttpClient.h"
#include "engine/Scene.h"
#include "engine/SceneDump.h"
#include "engine/SettingsStore.h"
#include "promo/MoreNative.h"

namespace desktop {

struct Session::Logs {
    std::ofstream host;
    std::ofstream audio;
};

namespace {

constexpr int kTouchId = 0;

// The store identifier the desktop host reports as this app's own.
constexpr const char* kDesktopAppId = "com.velmora.sudokuGame";

// The sans among the game's assets (its TTF labels use it too).
constexpr const char* kShippedSansFile = "fonts/arial.ttf";

engine::EventDispatcher& dispatcher() { return *engine::Director::getInstance()->getEventDispatcher(); }

}  // namespace

std::string playerName(const std::string& given) {
    if (!given.empty()) return given;
    if (const char* user = std::getenv("USER"); user != nullptr && *user != '\0') return user;
    return "player";
}

std::string lowerCaseNation(const std::string& country) {
    std::string nation;
    for (char c : country.substr(0, 2)) nation += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return nation;
}

Session::Session(RunnerOptions options, std::unique_ptr<PlatformLoop> loop)
    : options_(std::move(options)), loop_(std::move(loop)), logs_(std::make_unique<Logs>()) {}

Session::~Session() { shutdown(); }

bool Session::launch(std::string& error) {
    // Files: the writable directory and the asset search paths (the built-in
    // content last).
    // Without --data the player's files go where the engine keeps them on this
    // desktop: the XDG data folder.
    auto& files = engine::FileUtils::getInstance();
    files.setDataFolderName(kDataFolderName);  // as the library's start hook names it
    // Absolute, so that the paths the game keeps of its files stay valid.
    files.setWritablePath(absoluteFolder(options_.dataDir));
    const std::string dataDir = files.getWritablePath();
    if (const std::string problem = unusableDataFolder(dataDir); !problem.empty()) {
        error = "cannot use data directory '" + dataDir + "': " + problem;
        return false;
    }
    for (const std::string& missing : missingAssetFolders(options_.assetDirs)) {
        std::fprintf(stderr, "sudoku: asset folder '%s' is not a directory; nothing is found there\n", missing.c_str());
    }
    std::vector<std::string> searchPaths = options_.assetDirs;
    // The built-in packs sit next to the runner: installed, or in its build tree.
    const std::filesystem::path runnerDir = runnerDirectory();
    if (const std::filesystem::path content = builtInContentFor(runnerDir); !content.empty()) {
        searchPaths.push_back(content.string());
    } else if (options_.assetDirs.empty()) {
        std::fprintf(stderr, "sudoku: no built-in content in %s or %s next to %s\n", installedContentRelative(),
                     buildContentRelative(), runnerDir.c_str());
    }
    files.setSearchPaths(searchPaths);
    // A phone draws system-font labels in its own UI face; here that is the
    // sans the game ships.
    engine::FontLibrary::getInstance().setSystemFontFile(kShippedSansFile);
    engine::SettingsStore::getInstance().reload();

    // Time: headless runs on virtual time, starting at --now (or now).
    if (options_.headless) {
        engine::Clock::useVirtualTime(options_.now ? *options_.now : static_cast<std::int64_t>(std::time(nullptr)));
    }

    // Logs, opened before anything can call out.
    if (!options_.hostLog.empty()) {
        logs_->host.open(options_.hostLog, std::ios::out | std::ios::trunc);
        if (!logs_->host) {
            error = "cannot write host log '" + options_.hostLog + "'";
            return false;
        }
    }
    if (!options_.audioLog.empty()) {
        logs_->audio.open(options_.audioLog, std::ios::out | std::ios::trunc);
        if (!logs_->audio) {
            error = "cannot write audio log '" + options_.audioLog + "'";
            return false;
        }
    }
    engine::setHostCallService(makeDesktopHost(options_.country.value_or("")));
    if (logs_->host.is_open()) {
        engine::setHostCallObserver([this](const engine::HostCall& call) {
            logs_->host << engine::formatHostCall(call) << '\n';
            logs_->host.flush();
        });
    }
    if (logs_->audio.is_open()) {
        engine::AudioEngine::getInstance().setObserver([this](const std::string& line) {
            logs_->audio << line << '\n';
            logs_->audio.flush();
        });
    }

    // The library is loaded: its start hook creates the application.
    app_native_start();

    // What the host reports before it starts the engine.
    if (options_.language) bridge::doneLanguageCode(*options_.language);
    if (options_.country) bridge::doneCountryCode(*options_.country);

    if (!loop_->open(error)) return false;
    // Sound once there is a window to play it with.
    if (!options_.headless && !engine::AudioEngine::getInstance().openDevice()) {
        std::fprintf(stderr, "sudoku: no sound device found; playing without sound\n");
    }

    // The phone host configures the more-games catalogue as it starts; here the
    // address comes from --catalogue and the country is the device's.
    if (!options_.catalogue.empty()) {
        const std::string country =
            options_.country ? *options_.country : (options_.headless ? "" : countryForLocale(currentLocale()));
        promo::nativeMoreSet(promo::kKindAndroid, promo::kImagePng, country, kDesktopAppId, options_.catalogue, 1, 0);
    }
    if (!openVersusRoom(error) || !openVersusLobby(error)) return false;
    engine::Application* app = engine::Application::getInstance();
    if (app == nullptr) {
        error = "the library created no application";
        return false;
    }
    app->initGLContextAttrs();
    app->applicationDidFinishLaunching();
    launched_ = true;
    // Keys on every screen, as a desktop player expects.
    enableKeyFocus();
    enableKeysHelp();

    if (options_.playMode) {
        app::startStageAsTheMenusDo(*options_.playMode, options_.playStage);
    }
    // The first frame: the chosen scene is running when the script starts.
    loop_->frame();
    if (options_.playMode && !app::puzzleShown()) {
        std::cerr << "sudoku: stage " << options_.playStage << " of mode " << *options_.playMode
                  << " cannot be played: its level file is missing, short or holds a byte other than 1-9 and A-I\n";
    }
    return true;
}

bool Session::openVersusRoom(std::string& error) {
    if (options_.versusHost.empty() && options_.versusJoin.empty()) return true;
    VersusRoomSettings settings;
    const bool hosting = !options_.versusHost.empty();
    settings.role = hosting ? room::Role::Owner : room::Role::Joiner;
    std::string problem;
    settings.endpoint = room::parseEndpoint(hosting ? options_.versusHost : options_.versusJoin, hosting, problem);
    settings.self.name = playerName(options_.playerName);
    settings.self.nation = lowerCaseNation(options_.country.value_or(countryForLocale(currentLocale())));
    settings.fixedStage = options_.versusStage;
    room_ = VersusRoom::open(settings, problem);
    if (!room_) {
        error = "cannot open the versus room: " + problem;
        return false;
    }
    if (hosting) {
        std::printf("versus room: listening on %s:%u\n", settings.endpoint.host.c_str(), unsigned{room_->port()});
        std::fflush(stdout);
    }
    engine::setHostCallService(room_->inFrontOf(engine::currentHostCallService()));
    // The room plays the game service's part: the player is signed in.
    bridge::doneLoginCode(true);
    loop_->setFrameStart([this] { room_->pump(); });
    return true;
}

bool Session::openVersusLobby(std::string& error) {
    if (options_.lobby.empty()) return true;
    VersusLobbySettings settings;
    std::string problem;
    settings.address = *lobby::parseAddress(options_.lobby, problem);
    settings.roomCode = options_.lobbyRoom;
    settings.self.name = playerName(options_.playerName);
    settings.self.nation = lowerCaseNation(options_.country.value_or(countryForLocale(currentLocale())));
    settings.fixedStage = options_.versusStage;
    if (!options_.headless) settings.notice = showHostNotice;
    lobby_ = VersusLobby::open(settings, problem);
    if (!lobby_) {
        error = "cannot use the lobby: " + problem;
        return false;
    }
    engine::setHostCallService(lobby_->inFrontOf(engine::currentHostCallService()));
    // Signed in once the lobby answers (reported at the start of a frame).
    loop_->setFrameStart([this] { lobby_->pump(); });
    lobby_->pump();
    return true;
}

bool Session::frames(long count) {
    for (long i = 0; i < count; ++i) {
        if (!loop_->frame()) return false;
    }
    return true;
}

bool Session::run(const std::vector<ScriptCommand>& commands, std::string& error) {
    for (const ScriptCommand& command : commands) {
        bool stop = false;
        if (!execute(command, error, stop)) {
            error = formatScriptError({command.line, error});
            return false;
        }
        if (stop) break;
    }
    return true;
}

void Session::runUntilEnd() { loop_->runUntilEnd(); }

bool Session::execute(const ScriptCommand& c, std::string& error, bool& stop) {
    using Kind = ScriptCommand::Kind;
    engine::Application* app = engine::Application::getInstance();
    switch (c.kind) {
    case Kind::Wait: stop = !frames(std::lround(c.seconds * kFramesPerSecond)); return true;
    case Kind::Frames: stop = !frames(c.frames); return true;
    case Kind::Tap:
        dispatcher().dispatchTouchBegan(kTouchId, {c.x, c.y});
        stop = !frames(1);
        dispatcher().dispatchTouchEnded(kTouchId, {c.x, c.y});
        return true;
    case Kind::Down: dispatcher().dispatchTouchBegan(kTouchId, {c.x, c.y}); return true;
    case Kind::Move: dispatcher().dispatchTouchMoved(kTouchId, {c.x, c.y}); return true;
    case Kind::Up: dispatcher().dispatchTouchEnded(kTouchId, {c.x, c.y}); return true;
    case Kind::Wheel: dispatcher().dispatchMouseScroll(static_cast<float>(c.seconds), {c.x, c.y}); return true;
    case Kind::Key:
        dispatcher().dispatchKey(c.key, true, c.keyModifiers);
        dispatcher().dispatchKey(c.key, false, c.keyModifiers);
        return true;
    case Kind::Native:
        if (!callNativeEntry(c.text, c.nativeArgs, error)) {
            // A valid call this build cannot deliver yet: say so and go on.
            std::fprintf(stderr, "sudoku: %s; ignored\n", formatScriptError({c.line, error}).c_str());
            error.clear();
        }
        return true;
    case Kind::Background:
        if (app != nullptr) app->applicationDidEnterBackground();
        return true;
    case Kind::Foreground:
        if (app != nullptr) app->applicationWillEnterForeground();
        return true;
    case Kind::Dump: {
        std::ofstream out(c.text, std::ios::out | std::ios::trunc);
        if (!out) {
            error = "cannot write dump file '" + c.text + "'";
            return false;
        }
        if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
            engine::dumpScene(scene, out);
        }
        out.flush();
        if (!out) {
            error = "cannot write dump file '" + c.text + "'";
            return false;
        }
        return true;
    }
    case Kind::Shot: return takeScreenshot(c.text, error);
    case Kind::Quit: stop = true; return true;
    case Kind::Downloads: {
        // The transfers run on their own threads; each round delivers what has
        // finished, on the main thread, and runs a frame.
        auto& http = engine::HttpClient::getInstance();
        while (http.pendingCount() > 0 && !stop) {
            http.waitIdle();
            http.dispatchFinished();
            stop = !frames(1);
        }
        return true;
    }
    case Kind::AwaitJoined:
    case Kind::AwaitPeer: {
        if (!room_ && !lobby_) {
            error = "'await' needs --versus-host, --versus-join or --lobby";
            return false;
        }
        const bool joined = c.kind == Kind::AwaitJoined;
        const auto opcode = static_cast<std::uint8_t>(joined ? 0 : c.text[0]);
        const bool arrived = room_ ? (joined ? room_->awaitJoined(c.seconds) : room_->awaitMessage(opcode, c.seconds))
                                   : (joined ? lobby_->awaitJoined(c.seconds) : lobby_->awaitMessage(opcode, c.seconds));
        if (!arrived) {
            error = "no " + (joined ? std::string("other player joined") : "message '" + c.text + "' arrived") +
                    " within " + std::to_string(c.seconds) + " s";
            return false;
        }
        return true;
    }
    }
    return true;
}

void Session::shutdown() {
    if (!launched_) return;
    launched_ = false;
    loop_->setFrameStart(nullptr);
    room_.reset();
    lobby_.reset();
    engine::Director::getInstance()->reset();
    destroyApplication();
    engine::setHostCallObserver(nullptr);
    engine::AudioEngine::getInstance().setObserver(nullptr);
}

}  // namespace desktop

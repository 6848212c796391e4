/*
 * Measures launch time in two ways: inside this process through GameApplication, and as a separate
 * runner process started through the shell. Both benchmarks work in their own scratch folder and
 * delete it when they finish. The in-process one empties that folder and resets the settings,
 * hDataManager and the Director before each pass, with the timer stopped, so only the launch steps
 * and one frame are meant to count.
 */
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameApplication.h"
#include "data/hDataManager.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

// The process id in the name keeps two runs at the same time from sharing a folder that one of
// them would delete under the other.
fs::path scratchDir(const char* name) {
    const fs::path dir = fs::temp_directory_path() / (std::string(name) + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

}  // namespace

// Launch steps (view, first-scene decision, splash) and the first frame, with
// the save store created from an empty writable directory each time.
static void BM_LaunchToFirstFrame(benchmark::State& state) {
    const fs::path dir = scratchDir("sudoku_bench_launch_");
    engine::FileUtils::getInstance().setSearchPaths({});
    engine::AudioEngine::getInstance().setObserver(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::FileUtils::getInstance().setWritablePath(dir.string());
        // These singletons outlive a pass, so clearing the folder on disk is not enough: what they
        // hold in memory has to be renewed too.
        engine::SettingsStore::getInstance().reload();
        hDataManager::ResetForTests();
        engine::Director::getInstance()->reset();
        state.ResumeTiming();

        GameApplication app;
        app.initGLContextAttrs();
        app.applicationDidFinishLaunching();
        engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
        benchmark::DoNotOptimize(engine::Director::getInstance()->getRunningScene());

        // The Director is reset while `app` still exists. The destructor of `app` runs at the end
        // of the loop body, after timing has resumed, so its cost is part of the result.
        state.PauseTiming();
        engine::Director::getInstance()->reset();
        state.ResumeTiming();
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond);

// The runner binary from exec to exit after its first frame (empty script).
static void BM_RunnerProcessToFirstFrame(benchmark::State& state) {
    const fs::path dir = scratchDir("sudoku_bench_runner_");
    std::ofstream(dir / "empty.txt") << "";
    const std::string command = std::string(SUDOKU_RUNNER) + " --headless --data " + (dir / "data").string() +
                                " --script " + (dir / "empty.txt").string() + " >/dev/null 2>&1";
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not an exit code, so it is unpacked first.
        // SkipWithError does not leave the loop by itself; the break does, and the scratch folder
        // is still removed.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the runner failed");
            break;
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_RunnerProcessToFirstFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

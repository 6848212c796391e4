#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "BenchFolder.h"
#include "XServer.h"
#include "data/PlayClock.h"
#include "data/hDataManager.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/View.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/DrawListRenderer.h"
#include "engine/platform/sdl/OffscreenCanvas.h"
#include "game/SudokuGame.h"

namespace fs = std::filesystem;

namespace {

// The puzzle scene's clock for the whole run.
PlayClock benchClock;


constexpr float kFrame = 1.0f / 60.0f;

// The puzzle scene of Easy stage 1 from the built content, running.
void startPuzzle() {
    static bool started = false;
    if (started) return;
    started = true;
    static const BenchFolder data{fs::temp_directory_path() / ("sudoku_bench_render_" + std::to_string(::getpid()))};
    fs::create_directories(data.path);
    engine::FileUtils::getInstance().setWritablePath(data.path.string());
    engine::FileUtils::getInstance().setSearchPaths({SUDOKU_CONTENT_DIR});
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = engine::View::create("bench");
    view->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::EXACT_FIT);
    director->setOpenGLView(view);
    director->runWithScene(SudokuGame::scene(shell::servicesWith(benchClock), 10, 1));
    for (int i = 0; i < 3; ++i) director->mainLoop(kFrame);
}

}  // namespace

// Visit of the scene into a draw list plus the software drawing of it into a
// 480 x 800 picture (textures already made: a steady frame).
static void BM_PuzzleFrameSoftware(benchmark::State& state) {
    startPuzzle();
    engine::render::OffscreenCanvas canvas(480, 800);
    if (!canvas.ok()) {
        state.SkipWithError(canvas.error().c_str());
        return;
    }
    engine::DrawList list;
    for (auto _ : state) {
        engine::Director::getInstance()->drawScene(list);
        canvas.drawFrame(list, {480, 800});
        benchmark::DoNotOptimize(canvas.pixel(240, 400));
    }
    state.counters["commands"] = static_cast<double>(list.size());
}
BENCHMARK(BM_PuzzleFrameSoftware)->Unit(benchmark::kMillisecond);

// The first frame after the textures were dropped: every picture uploaded again.
static void BM_PuzzleFrameSoftwareColdTextures(benchmark::State& state) {
    startPuzzle();
    engine::render::OffscreenCanvas canvas(480, 800);
    engine::DrawList list;
    engine::Director::getInstance()->drawScene(list);
    for (auto _ : state) {
        canvas.drawer().dropTextures();
        canvas.drawFrame(list, {480, 800});
        benchmark::DoNotOptimize(canvas.pixel(240, 400));
    }
}
BENCHMARK(BM_PuzzleFrameSoftwareColdTextures)->Unit(benchmark::kMillisecond);

// A display for the window benchmarks: the session's, or one X server started
// for all of them; false (the benchmark skipped) when there is none.
static bool haveDisplay(benchmark::State& state) {
    static testsupport::XServer server;
    static std::string why;
    if (std::getenv("DISPLAY") == nullptr && why.empty() && server.display().empty() && !server.start(why)) {
        state.SkipWithError(("no X server: " + why).c_str());
        return false;
    }
    return true;
}

// Clear, draw and present in a 480 x 800 window with the renderer SDL picks.
static void BM_PuzzleFrameWindow(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    startPuzzle();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 480, 800, 0);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (renderer == nullptr) {
        state.SkipWithError(SDL_GetError());
        if (window != nullptr) SDL_DestroyWindow(window);
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(info.name);
    {
        engine::render::DrawListRenderer drawer(renderer);
        engine::DrawList list;
        const auto mapping = engine::render::PixelMapping::exactFit({480, 800}, 480, 800);
        for (auto _ : state) {
            SDL_PumpEvents();
            engine::Director::getInstance()->drawScene(list);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            drawer.render(list, mapping);
            SDL_RenderPresent(renderer);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
// CPU of the whole process (SDL's and the GL driver's threads too), per frame.
BENCHMARK(BM_PuzzleFrameWindow)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The same frame in the platform's window, with the renderer it picks for this
// machine (SDL's software renderer where OpenGL is drawn by the processor).
static void BM_PuzzleFramePlatformWindow(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    startPuzzle();
    const std::unique_ptr<engine::platform::Window> window = engine::platform::createWindow();
    std::string error;
    if (!window->open({"bench", 480, 800}, engine::platform::Renderer::Automatic, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.SetLabel(window->rendererName());
    engine::DrawList list;
    const auto mapping = engine::render::PixelMapping::exactFit({480, 800}, 480, 800);
    engine::platform::InputEvent event;
    for (auto _ : state) {
        while (window->pollEvent(event)) {}
        engine::Director::getInstance()->drawScene(list);
        window->present(list, mapping);
    }
}
BENCHMARK(BM_PuzzleFramePlatformWindow)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

BENCHMARK_MAIN();

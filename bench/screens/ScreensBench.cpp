// The stage select on the built-in content: building the screen, one frame of
// gliding that crosses a window shift (so all 48 buttons are relabelled), the
// heap allocations of one relabel, and the main menu's Easy button to the first
// frame of the stage select.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "AllocationCount.h"
#include "app/ScreenWiring.h"
#include "data/hDataManager.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/View.h"
#include "screens/MainMenu.h"
#include "screens/StageSelectLayer.h"

namespace {

namespace fs = std::filesystem;

// The bench's writable folder, removed at exit.
struct TempFolder {
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "screens_bench_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern + "/";
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string path;
};

void startEngine() {
    static TempFolder folder;
    auto& files = engine::FileUtils::getInstance();
    files.setWritablePath(folder.path);
    files.setSearchPaths({SUDOKU_CONTENT_DIR});
    hDataManager::ResetForTests();
    // The day's hint gift already given: no popup over the main menu.
    engine::Clock::useVirtualTime(1750000000);
    hDataManager::SharedInstance()->SaveHintDayTime(20250615);
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    wireScreens(gameServices());  // the screens' real builders behind the scene flow
    engine::View* view = engine::View::create("bench");
    view->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::EXACT_FIT);
    director->setOpenGLView(view);
}

void frame() { engine::Director::getInstance()->mainLoop(1.0f / 60.0f); }

StageSelectLayer* runningStageSelect() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<StageSelectLayer*>(scene->getChildren().front());
}

void BM_StageSelectBuild(benchmark::State& state) {
    startEngine();
    engine::Director::getInstance()->runWithScene(StageSelectLayer::scene(gameServices(), 10));  // pictures cached
    frame();
    for (auto _ : state) {
        engine::Scene* scene = StageSelectLayer::scene(gameServices(), 10);
        benchmark::DoNotOptimize(scene);
        state.PauseTiming();
        engine::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
    engine::Director::getInstance()->reset();
}
BENCHMARK(BM_StageSelectBuild)->Unit(benchmark::kMicrosecond);

// One frame whose glide carries the list past a window shift: the container
// moves, the window moves on two rows and every button is relabelled.
void BM_StageSelectGlideFrameWithRelabel(benchmark::State& state) {
    startEngine();
    hDataManager::SharedInstance()->Save_EasyIndex(100);
    engine::Director::getInstance()->runWithScene(StageSelectLayer::scene(gameServices(), 10));
    frame();
    StageSelectLayer* layer = runningStageSelect();
    if (layer == nullptr) {
        state.SkipWithError("no stage select");
        return;
    }
    long relabels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Just short of the shift, gliding toward the higher stages (or back).
        const bool down = relabels % 2 == 0;
        layer->m_fScrollY = down ? -299.0f : 299.0f;
        layer->m_stageLayer->setPositionY(layer->m_fScrollY);
        layer->m_fSpeed = down ? -40.0f : 40.0f;
        const int window = layer->m_iIndex;
        state.ResumeTiming();
        frame();
        state.PauseTiming();
        if (layer->m_iIndex != window) ++relabels;
        layer->m_fSpeed = 0.0f;
        state.ResumeTiming();
    }
    state.counters["relabels"] = static_cast<double>(relabels);
    engine::Director::getInstance()->reset();
}
BENCHMARK(BM_StageSelectGlideFrameWithRelabel)->Unit(benchmark::kMicrosecond);

// Heap allocations of one relabel of the 48 buttons, per button, alternating
// between two windows of four-digit stage numbers (the common case) and
// between windows whose numbers change length.
void BM_StageSelectRelabelAllocations(benchmark::State& state) {
    startEngine();
    hDataManager::SharedInstance()->Save_EasyIndex(static_cast<int>(state.range(0)));
    engine::Director::getInstance()->runWithScene(StageSelectLayer::scene(gameServices(), 10));
    frame();
    StageSelectLayer* layer = runningStageSelect();
    if (layer == nullptr) {
        state.SkipWithError("no stage select");
        return;
    }
    long allocations = 0;
    long relabels = 0;
    int step = 2;
    for (auto _ : state) {
        const long before = allocationCount();
        layer->renewStageSprite(step);
        allocations += allocationCount() - before;
        ++relabels;
        step = -step;
    }
    state.counters["allocs_per_button"] =
        static_cast<double>(allocations) / static_cast<double>(relabels) / stageselect::kButtonCount;
    engine::Director::getInstance()->reset();
}
// Window 300: stages 1185-1232, four digits both ways. Window 22: stages 73-120
// and 81-128, where the numbers cross from two and three digits to three.
BENCHMARK(BM_StageSelectRelabelAllocations)->Arg(300)->Arg(22)->Unit(benchmark::kMicrosecond);

// The main menu's Easy button to the first frame of the stage select: the
// button's handler (the new screen is built there) and the frame that switches
// to it and runs it once.
void BM_MainMenuToStageSelectFirstFrame(benchmark::State& state) {
    startEngine();
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(MainMenu::scene(gameServices()));
    frame();
    for (auto _ : state) {
        state.PauseTiming();
        director->replaceScene(MainMenu::scene(gameServices()));
        frame();
        frame();
        auto* menu = dynamic_cast<MainMenu*>(director->getRunningScene()->getChildren().front());
        state.ResumeTiming();
        menu->callback_btn(MainMenu::BTN_EASY);
        frame();
        frame();
        benchmark::DoNotOptimize(runningStageSelect());
    }
    director->reset();
}
BENCHMARK(BM_MainMenuToStageSelectFirstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

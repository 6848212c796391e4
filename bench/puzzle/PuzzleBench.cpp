#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include "BenchFolder.h"
#include "data/PlayClock.h"
#include "data/hDataManager.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "game/BoardRules.h"
#include "game/GameLevel.h"
#include "game/SudokuGame.h"

namespace fs = std::filesystem;

// Every heap allocation of the process is counted, so a frame can report its own.
// The replacement pairs malloc with free, which GCC cannot see through.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {

// The puzzle scene's clock for the whole run.
PlayClock benchClock;

std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(kFrame);
}

// A new Challenge puzzle scene from the built content, running. Challenge
// keeps no game on disk, so a move costs no file writes.
SudokuGame* startPuzzle() {
    static const BenchFolder data{fs::temp_directory_path() / ("sudoku_bench_puzzle_" + std::to_string(::getpid()))};
    static bool once = false;
    engine::Director* director = engine::Director::getInstance();
    if (!once) {
        once = true;
        fs::create_directories(data.path);
        engine::FileUtils::getInstance().setWritablePath(data.path.string());
        engine::FileUtils::getInstance().setSearchPaths({SUDOKU_CONTENT_DIR});
        engine::View* view = engine::View::create("bench");
        view->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::EXACT_FIT);
        director->setOpenGLView(view);
    }
    engine::Scene* scene = SudokuGame::scene(shell::servicesWith(benchClock), LEVEL_CHALLENGE, 1);
    if (director->getRunningScene() == nullptr) {
        director->runWithScene(scene);
    } else {
        director->replaceScene(scene);
    }
    frames(3);
    return scene->getChildren().empty() ? nullptr : dynamic_cast<SudokuGame*>(scene->getChildren().front());
}

// Every cell but the last one filled with its solution, then `conflicts`
// pairs made by wrong digits; the drawing settled.
bool fillBoard(SudokuGame* game, int conflicts) {
    SudokuData* last = nullptr;
    for (auto& row : game->puzzle().cells()) {
        for (SudokuData& cell : row) {
            if (cell.state == CELL_GIVEN) continue;
            cell.num = cell.answer;
            cell.state = CELL_ENTERED;
            last = &cell;
        }
    }
    if (last == nullptr) return false;
    last->num = 0;
    last->state = CELL_BLANK;
    // Wrong digits until the checker finds exactly the pairs wanted.
    game::ConflictList found;
    for (auto& row : game->puzzle().cells()) {
        for (SudokuData& cell : row) {
            if (conflicts == 0) break;
            if (cell.state != CELL_ENTERED) continue;
            const std::int8_t right = cell.num;
            game::findConflicts(game->puzzle().cells(), found);
            const int before = found.count;
            for (int d = 1; d <= 9; ++d) {
                cell.num = static_cast<std::int8_t>(d);
                game::findConflicts(game->puzzle().cells(), found);
                if (found.count == conflicts) return true;
                if (found.count > before && found.count < conflicts) break;
            }
            if (found.count >= conflicts || found.count <= before) cell.num = right;
        }
    }
    game::findConflicts(game->puzzle().cells(), found);
    return found.count == conflicts;
}

// The container of the board's warnings, at its depth of the scene layer.
engine::Node* warningLayer(SudokuGame* game) {
    for (engine::Node* child : game->getChildren()) {
        if (child->getLocalZOrder() == SudokuGame::DEPTH_WARNING) return child;
    }
    return nullptr;
}

// The warnings shown on the board.
int visibleWarnings(SudokuGame* game) {
    int shown = 0;
    for (engine::Node* warning : warningLayer(game)->getChildren()) shown += warning->isVisible() ? 1 : 0;
    return shown;
}

void settle(SudokuGame* game) {
    for (auto& row : game->puzzle().cells()) {
        for (SudokuData& cell : row) game->refreshCell(&cell);
    }
    game->blankNum();
    frames(30);
}

void frameOnFullBoard(benchmark::State& state) {
    SudokuGame* game = startPuzzle();
    const int conflicts = static_cast<int>(state.range(0));
    if (game == nullptr || !fillBoard(game, conflicts)) {
        state.SkipWithError("no board with that many conflicts");
        return;
    }
    settle(game);
    engine::DrawList list;
    engine::Director* director = engine::Director::getInstance();
    director->mainLoop(kFrame);
    director->drawScene(list);
    const long allocationsBefore = g_allocations.load();
    long frameCount = 0;
    for (auto _ : state) {
        director->mainLoop(kFrame);
        director->drawScene(list);
        benchmark::DoNotOptimize(list.size());
        ++frameCount;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(g_allocations.load() - allocationsBefore) / static_cast<double>(frameCount);
    state.counters["warnings"] = static_cast<double>(visibleWarnings(game));
    state.counters["commands"] = static_cast<double>(list.size());
}

// Digit keys 1..9 in turn into the selected cell, each entry timed.
void enterDigits(benchmark::State& state, SudokuGame* game) {
    int digit = 0;
    long entries = 0;
    for (auto _ : state) {
        game->callback_btn(digit);
        digit = (digit + 1) % 9;
        // Now and then a frame lets the engine free the replaced drawings.
        if (++entries % 64 == 0) {
            state.PauseTiming();
            frames(1);
            state.ResumeTiming();
        }
    }
}

}  // namespace

// One frame (update, actions, visit into a draw list) of a board with every
// cell but one filled, with 0 and with 4 conflict pairs (8 warnings).
static void BM_PuzzleFrameFullBoard(benchmark::State& state) { frameOnFullBoard(state); }
BENCHMARK(BM_PuzzleFrameFullBoard)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

// One frame of a fresh puzzle: the empty frame a digit entry is compared to.
static void BM_PuzzleFrameFresh(benchmark::State& state) {
    startPuzzle();
    engine::DrawList list;
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        director->mainLoop(kFrame);
        director->drawScene(list);
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_PuzzleFrameFresh)->Unit(benchmark::kMicrosecond);

// One digit entry by its key: the rules, the redraw and the history entry
// (Challenge keeps no files). Two blank cells take turns, so each entry
// replaces a digit like a player correcting a cell.
static void BM_DigitEntry(benchmark::State& state) {
    SudokuGame* game = startPuzzle();
    if (game == nullptr) {
        state.SkipWithError("no puzzle");
        return;
    }
    // A blank cell to write in.
    for (auto& row : game->puzzle().cells()) {
        for (SudokuData& cell : row) {
            if (cell.state != CELL_BLANK) continue;
            game->puzzle().player().selX = cell.x;
            game->puzzle().player().selY = cell.y;
        }
    }
    game->SudokuZoneTouch();
    enterDigits(state, game);
    state.counters["history"] = game->puzzle().history().count;
}
BENCHMARK(BM_DigitEntry)->Unit(benchmark::kMicrosecond);

// One digit entry by its key on a board with every cell but two filled: with
// its answers (0), or with every third filled cell wrong (1), a board full of
// conflicts. The entries take turns in one of the blank cells, so the warnings
// change at every entry, and the other blank keeps the board from completing.
static void BM_DigitEntryFullBoard(benchmark::State& state) {
    SudokuGame* game = startPuzzle();
    if (game == nullptr) {
        state.SkipWithError("no puzzle");
        return;
    }
    SudokuData* target = nullptr;
    SudokuData* spare = nullptr;
    int filled = 0;
    for (auto& row : game->puzzle().cells()) {
        for (SudokuData& cell : row) {
            if (cell.state == CELL_GIVEN) continue;
            cell.num = cell.answer;
            cell.state = CELL_ENTERED;
            if (state.range(0) != 0 && ++filled % 3 == 0) cell.num = static_cast<std::int8_t>(cell.answer % 9 + 1);
            spare = target;
            target = &cell;
        }
    }
    if (target == nullptr || spare == nullptr) {
        state.SkipWithError("no board");
        return;
    }
    for (SudokuData* blank : {target, spare}) {
        blank->num = 0;
        blank->state = CELL_BLANK;
    }
    settle(game);
    game->puzzle().player().selX = target->x;
    game->puzzle().player().selY = target->y;
    game->SudokuZoneTouch();
    frames(1);
    enterDigits(state, game);
    state.counters["warnings"] = static_cast<double>(visibleWarnings(game));
    state.counters["warning_sprites"] = static_cast<double>(warningLayer(game)->getChildrenCount());
}
BENCHMARK(BM_DigitEntryFullBoard)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

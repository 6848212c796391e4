// The cost of saving after a move: the three in-progress files replaced as one
// group (temporaries, marker, renames) against the same bytes written once in
// place, and the ratio of the two measured side by side in one run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchFolder.h"
#include "data/FileGroup.h"
#include "data/RecordFormat.h"
#include "game/SaveFiles.h"
#include "game/SudokuData.h"

namespace fs = std::filesystem;

namespace {

// A game well under way: 30 entries, 20 memo cells, a full history.
struct SaveBytes {
    std::string board, clock, history;
};

SaveBytes gameInProgress() {
    game::SavedBoard board{};
    for (int i = 0; i < 30; ++i)
        board[static_cast<std::size_t>(i)] = {CELL_ENTERED, static_cast<std::int8_t>(1 + i % 9), 0};
    for (int i = 30; i < 50; ++i)
        board[static_cast<std::size_t>(i)] = {CELL_MEMO, 0, 0x1ffu & static_cast<std::uint32_t>(i * 11)};
    game::History history;
    game::HistoryEntry entry;
    for (int e = 0; e < game::kHistoryCapacity; ++e) {
        entry.board[static_cast<std::size_t>(e % 81)].num = static_cast<std::int8_t>(1 + e % 9);
        history.append(entry);
    }
    return {game::encodeBoardFile(board), record::formatInts({3725}), game::encodeHistoryFile(history)};
}

const SaveBytes& bytes() {
    static const SaveBytes saved = gameInProgress();
    return saved;
}

// The bench's writable folder, on the disk of the temporary directory.
const std::string& folder() {
    static const BenchFolder dir{fs::temp_directory_path() / ("sudoku_bench_save_" + std::to_string(::getpid()))};
    static const std::string path = [] {
        fs::create_directories(dir.path);
        return dir.path.string() + "/";
    }();
    return path;
}

const record::FileGroup& group() {
    static const record::FileGroup files(folder(), game::kPendingSaveMarkerName,
                                         {game::kBoardFileName, "save_5.plist", game::kHistoryFileName});
    return files;
}

void atomicSave() {
    if (!group().replace({bytes().board, bytes().clock, bytes().history})) std::abort();
}

void writePlain(const std::string& name, const std::string& content) {
    std::FILE* file = std::fopen((folder() + name).c_str(), "wb");
    if (file == nullptr) std::abort();
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
}

void plainSave() {
    writePlain(game::kBoardFileName, bytes().board);
    writePlain("save_5.plist", bytes().clock);
    writePlain(game::kHistoryFileName, bytes().history);
}

void BM_AtomicSave(benchmark::State& state) {
    for (auto _ : state) atomicSave();
}
BENCHMARK(BM_AtomicSave);

void BM_PlainWrites(benchmark::State& state) {
    for (auto _ : state) plainSave();
}
BENCHMARK(BM_PlainWrites);

// Both in turn, so that the disk's state and the machine's load are the same
// for the two; the ratio is the atomic save's time over the plain writes'.
void BM_AtomicOverPlain(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Clock::duration atomic{}, plain{};
    for (auto _ : state) {
        const auto start = Clock::now();
        atomicSave();
        const auto middle = Clock::now();
        plainSave();
        atomic += middle - start;
        plain += Clock::now() - middle;
    }
    const auto micros = [&state](Clock::duration total) {
        return std::chrono::duration<double, std::micro>(total).count() / static_cast<double>(state.iterations());
    };
    state.counters["atomic_us"] = micros(atomic);
    state.counters["plain_us"] = micros(plain);
    state.counters["ratio"] = static_cast<double>(atomic.count()) / static_cast<double>(plain.count());
}
BENCHMARK(BM_AtomicOverPlain)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

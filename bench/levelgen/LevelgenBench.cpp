/*
 * Times puzzle generation for each level, and solving, rating and two symmetry computations on
 * puzzles made beforehand. Generation makes a new puzzle in each timed iteration. The other
 * benchmarks first build a sample with samplePuzzles, outside the timing, and then cycle through
 * it. Seeds are fixed, so runs of the same generator work on the same puzzles.
 */
#include <benchmark/benchmark.h>

#include "levelgen/Canonical.h"
#include "levelgen/ExactSolver.h"
#include "levelgen/Generator.h"
#include "levelgen/Pack.h"

namespace levelgen {
namespace {

// One finished puzzle per iteration; items per second is puzzles per second.
void BM_GeneratePuzzle(benchmark::State& state) {
    const Level level = kAllLevels[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(levelRules(level).name));
    int index = 0;
    for (auto _ : state) {
        // The index moves on each time, so the result averages over different puzzles instead of
        // repeating one. It restarts at 0 whenever the function is called again.
        benchmark::DoNotOptimize(generateSlot(kDefaultSeed, level, index++, 0));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GeneratePuzzle)->DenseRange(0, kLevelCount - 1)->Unit(benchmark::kMillisecond);

// Keeps only the givens of slots 0 to 31. The two Hard benchmarks therefore share one set of
// inputs, as do the two Master ones.
std::vector<Grid> samplePuzzles(Level level) {
    std::vector<Grid> puzzles;
    for (int i = 0; i < 32; ++i) puzzles.push_back(generateSlot(1, level, i, 0).givens);
    return puzzles;
}

void BM_ExactSolve(benchmark::State& state) {
    const auto puzzles = samplePuzzles(Level::Master);
    std::size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(countSolutions(puzzles[k++ % puzzles.size()], 2));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExactSolve);

void BM_RateMaster(benchmark::State& state) {
    const auto puzzles = samplePuzzles(Level::Master);
    std::size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(rate(puzzles[k++ % puzzles.size()]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RateMaster);

void BM_SymmetryInvariant(benchmark::State& state) {
    const auto puzzles = samplePuzzles(Level::Hard);
    std::size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(symmetryInvariant(puzzles[k++ % puzzles.size()]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SymmetryInvariant);

void BM_CanonicalForm(benchmark::State& state) {
    const auto puzzles = samplePuzzles(Level::Hard);
    std::size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(canonicalForm(puzzles[k++ % puzzles.size()]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CanonicalForm)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace levelgen

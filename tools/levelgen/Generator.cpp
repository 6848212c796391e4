#include "levelgen/Generator.h"

#include <numeric>

#include "levelgen/ExactSolver.h"

namespace levelgen {

namespace {

// Whether the puzzle, unique before `cell` (holding `digit`) was cleared, can still
// be solved with the techniques up to `cap`. Singles alone are the cheap common case;
// otherwise the exact solver rules out a second solution before the slower full
// technique set runs.
bool stillSolvable(const Grid& puzzle, int cell, int digit, Technique cap) {
    if (solvedBySingles(puzzle)) return true;
    if (cap <= kHardestSingle) return false;
    if (hasSolutionAvoiding(puzzle, cell, digit)) return false;
    return rate(puzzle, cap).solved;
}

}  // namespace

std::optional<Puzzle> tryCandidate(const LevelRules& rules, Rng& rng) {
    const Grid solution = randomSolvedGrid(rng);
    Grid puzzle = solution;
    std::array<int, kCells> order{};
    std::iota(order.begin(), order.end(), 0);
    rng.shuffle(std::span<int>(order));

    const Technique cap = hardestAllowed(rules);
    // Singles levels aim for a random given count in their range; the harder ones dig
    // as deep as the techniques allow.
    const int target = rules.tier == 0 ? rng.between(rules.minGivens, rules.maxGivens) : rules.minGivens;
    int givens = kCells;
    for (int cell : order) {
        if (givens <= target) break;
        const std::uint8_t digit = puzzle[cell];
        puzzle[cell] = 0;
        if (stillSolvable(puzzle, cell, digit, cap))
            --givens;
        else
            puzzle[cell] = digit;
    }
    if (givens > rules.maxGivens) return std::nullopt;

    Puzzle result;
    result.rating = rate(puzzle, kHardestTechnique);
    if (!fitsLevel(rules, result.rating, givens)) return std::nullopt;
    Grid exact{};
    if (!hasUniqueSolution(puzzle, &exact) || exact != solution || result.rating.solution != solution) {
        return std::nullopt;
    }
    result.givens = puzzle;
    result.solution = solution;
    result.givenCount = givens;
    result.score = difficultyScore(result.rating);
    return result;
}

Puzzle generatePuzzle(const LevelRules& rules, Rng& rng) {
    for (;;) {
        if (auto puzzle = tryCandidate(rules, rng)) return *puzzle;
    }
}

std::uint64_t slotSeed(std::uint64_t seed, Level level, int index, int attempt) {
    return mixSeed({seed, static_cast<std::uint64_t>(level) + 1, static_cast<std::uint64_t>(index) + 1,
                    static_cast<std::uint64_t>(attempt) + 1});
}

Puzzle generateSlot(std::uint64_t seed, Level level, int index, int attempt) {
    Rng rng(slotSeed(seed, level, index, attempt));
    return generatePuzzle(levelRules(level), rng);
}

}  // namespace levelgen

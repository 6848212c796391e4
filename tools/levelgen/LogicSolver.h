#pragma once
// Logical solver: solves the way a person does, with a fixed list of techniques
// tried from the easiest to the hardest, restarting from the easiest after each
// step. The techniques a puzzle needed make its rating.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "levelgen/Grid.h"

namespace levelgen {

// In the order they are tried, which is the order of difficulty.
enum class Technique : std::uint8_t {
    NakedSingle,
    HiddenSingle,
    Pointing,  // locked candidates: a box's digit confined to one line
    Claiming,  // locked candidates: a line's digit confined to one box
    NakedPair,
    HiddenPair,
    NakedTriple,
    HiddenTriple,
    XWing,
    XYWing,
    Swordfish,
    XYZWing,
    Jellyfish,
};
constexpr int kTechniqueCount = 13;
constexpr std::array<Technique, kTechniqueCount> kAllTechniques = {
    Technique::NakedSingle, Technique::HiddenSingle, Technique::Pointing,     Technique::Claiming, Technique::NakedPair,
    Technique::HiddenPair,  Technique::NakedTriple,  Technique::HiddenTriple, Technique::XWing,    Technique::XYWing,
    Technique::Swordfish,   Technique::XYZWing,      Technique::Jellyfish,
};
constexpr Technique kHardestSingle = Technique::HiddenSingle;
constexpr Technique kHardestSubset = Technique::HiddenTriple;
constexpr Technique kHardestTechnique = Technique::Jellyfish;

std::string_view techniqueName(Technique technique);

// 0: singles; 1: locked candidates, pairs and triples; 2: fish and wings.
int techniqueTier(Technique technique);

struct Rating {
    bool solved = false;
    std::array<int, kTechniqueCount> uses{};  // steps taken with each technique
    int hardestTier = -1;                     // -1 when no step was needed or possible
    Grid solution{};                          // the solved board when `solved`

    int usesOf(Technique t) const { return uses[static_cast<int>(t)]; }
};

class LogicSolver {
public:
    explicit LogicSolver(const Grid& puzzle);
    // A position given by its pencil marks alone; every cell counts as unsolved.
    static LogicSolver fromCandidates(const std::array<std::uint16_t, kCells>& candidates);

    // One application of the technique; true when it placed a digit or removed a candidate.
    bool apply(Technique technique);
    // Places naked singles until none is left; returns how many.
    int placeNakedSingles();
    // The first technique, up to `hardestAllowed`, that makes progress, after applying it.
    std::optional<Technique> step(Technique hardestAllowed);

    bool solved() const { return unsolved_ == 0 && !broken_; }
    // Givens that clash, or a cell left without candidates.
    bool broken() const { return broken_; }
    std::uint16_t candidates(int cell) const { return cand_[cell]; }
    const Grid& values() const { return value_; }

private:
    LogicSolver() = default;

    void place(int cell, int digit);
    bool eliminate(int cell, std::uint16_t digits);

    bool nakedSingle();
    bool hiddenSingle();
    bool pointing();
    bool claiming();
    bool nakedSubset(int size);
    bool hiddenSubset(int size);
    bool fish(int size);
    bool xyWing();
    bool xyzWing();

    Grid value_{};
    std::array<std::uint16_t, kCells> cand_{};
    int unsolved_ = kCells;
    bool broken_ = false;
};

// Solves with the techniques up to `hardestAllowed` and reports what it took.
Rating rate(const Grid& puzzle, Technique hardestAllowed = kHardestTechnique);

}  // namespace levelgen

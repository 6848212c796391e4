#pragma once
// The whole level pack: generating every slot on all cores, removing copies,
// ordering the stages, writing the files, and verifying a written pack.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "levelgen/Canonical.h"
#include "levelgen/Generator.h"
#include "levelgen/Levels.h"

namespace levelgen {

constexpr std::uint64_t kDefaultSeed = 20261223;

// Runs fn(0) ... fn(count - 1) on `jobs` threads (0: one per hardware thread).
void parallelFor(int count, int jobs, const std::function<void(int)>& fn);
int resolveJobs(int jobs);

struct Pack {
    std::array<std::vector<Puzzle>, kLevelCount> levels;  // stage k is levels[...][k - 1]
};

struct PackOptions {
    std::uint64_t seed = kDefaultSeed;
    int jobs = 0;
    // Optional progress lines (a few per level).
    std::function<void(std::string_view)> progress;
    // Stage counts per level; the defaults are the real pack's (tests make small packs).
    std::array<int, kLevelCount> counts{};
};

// Deterministic: the same seed and counts give the same pack, whatever `jobs` is.
Pack generatePack(const PackOptions& options);

// Stage ordering inside a level: lower score first, then more givens, then the givens themselves.
void sortStages(std::vector<Puzzle>& puzzles);

// root/Level/<Name>/<Name><stage>
std::filesystem::path levelFilePath(const std::filesystem::path& root, Level level, int stage);
void writePack(const Pack& pack, const std::filesystem::path& root);

// Count, givens and how many puzzles needed each technique, per level.
std::string formatReport(const Pack& pack);

struct CheckResult {
    int filesChecked = 0;
    std::vector<std::string> failures;
    bool ok() const { return failures.empty() && filesChecked > 0; }
};
// Verifies root/Level (or root itself when it holds the level folders): every file
// present, 81 bytes, one solution equal to its letters, rated for its folder, and no
// two puzzles copies of each other.
CheckResult checkPack(const std::filesystem::path& root, int jobs, const std::array<int, kLevelCount>& counts = {});

}  // namespace levelgen

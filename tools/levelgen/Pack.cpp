/*
 * Builds, writes and checks a pack of levels. Generation fills the slots of each level in
 * parallel, replaces copies in rounds until all are distinct, and only then sorts each level into
 * its stage order, which becomes the number in the file name. Writing and reporting read that
 * sorted pack. Checking goes the other way: it derives the expected paths from the counts, tests
 * each file on its own in parallel, then compares the puzzles that passed in one sequential sweep.
 * Parallel work writes only to its own slot, and whatever depends on order runs on the calling
 * thread.
 */
#include "levelgen/Pack.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "levelgen/ExactSolver.h"

namespace levelgen {

namespace {

// All zeros means the standard counts. A single nonzero entry turns that off, and the zeros beside
// it are then taken literally: asking for 5 Normal stages alone leaves the other levels empty.
std::array<int, kLevelCount> effectiveCounts(const std::array<int, kLevelCount>& counts) {
    if (std::all_of(counts.begin(), counts.end(), [](int n) { return n == 0; })) {
        std::array<int, kLevelCount> defaults{};
        for (Level level : kAllLevels) defaults[static_cast<int>(level)] = levelRules(level).count;
        return defaults;
    }
    return counts;
}

// Reports 25 %, 50 %, 75 % and 100 % of one batch.
class QuarterProgress {
public:
    QuarterProgress(const std::function<void(std::string_view)>& sink, std::string label, int total)
        : sink_(sink), label_(std::move(label)), total_(total), start_(std::chrono::steady_clock::now()) {}

    // Called from several threads at once. The atomic increment gives each caller its own value of
    // done, so one caller alone sees each crossing. With a total of 10, done = 3 gives 12 / 10 = 1
    // against 8 / 10 = 0 before it, and reports 25%. Very small batches skip quarters: with a
    // total of 2 the first item reports 50%.
    void itemDone() {
        const int done = ++done_;
        if (!sink_ || total_ == 0) return;
        const int quarter = done * 4 / total_;
        if (quarter == (done - 1) * 4 / total_) return;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        char line[160];
        std::snprintf(line, sizeof line, "%s: %d%% (%d/%d, %.1f s)", label_.c_str(), quarter * 25, done, total_,
                      seconds);
        // Lets one thread at a time into the sink, so workers of this batch do not call it
        // together.
        const std::lock_guard lock(mutex_);
        sink_(line);
    }

private:
    // Held by reference, so the function passed in must outlive this object.
    const std::function<void(std::string_view)>& sink_;
    std::string label_;
    int total_;
    std::chrono::steady_clock::time_point start_;
    std::atomic<int> done_{0};
    std::mutex mutex_;
};

// Returns an empty string for a good file, otherwise the words that follow the file name in the
// failure line. The tests go from cheap to costly, and each relies on the ones before it. puzzle
// is assigned only on success, so a rejected file leaves the caller's grid untouched.
std::string checkOne(const std::filesystem::path& path, const LevelRules& rules, Grid& puzzle) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return "missing";
    if (!std::filesystem::is_regular_file(path, error)) return "is not a regular file";
    const auto size = std::filesystem::file_size(path, error);
    if (error) return "cannot be read";
    if (size != kCells) return "is " + std::to_string(size) + " bytes, not 81";
    std::string bytes(kCells, '\0');
    std::ifstream in(path, std::ios::binary);
    if (!in.read(bytes.data(), kCells)) return "cannot be read";
    const auto level = decodeLevel(bytes);
    if (!level) return "holds a byte that is neither a digit 1-9 nor a letter A-I";
    Grid solution{};
    // A limit of two is enough to tell none, one and several apart. The solution is compared only
    // once it is known to be the single one.
    const int solutions = countSolutions(level->puzzle, 2, &solution);
    if (solutions != 1) return solutions == 0 ? "has no solution" : "has more than one solution";
    if (solution != level->answers) return "letters differ from the solution";
    // Rated with the full technique list rather than the level's own limit, so a puzzle too hard
    // for its folder is reported with the tier it really reached.
    const Rating rating = rate(level->puzzle);
    const int givens = countGivens(level->puzzle);
    if (!fitsLevel(rules, rating, givens)) {
        return "rated tier " + std::to_string(rating.hardestTier) + (rating.solved ? "" : " (unsolved)") + " with " +
               std::to_string(givens) + " givens, which does not fit " + std::string(rules.name);
    }
    puzzle = level->puzzle;
    return {};
}

}  // namespace

int resolveJobs(int jobs) {
    if (jobs > 0) return jobs;
    // hardware_concurrency may return 0 when the number is unknown, hence the floor of one thread.
    return std::max(1u, std::thread::hardware_concurrency());
}

// Threads draw indices from a shared counter, so each index runs once but in no fixed order, and
// fn must cope with running concurrently for different indices. With one thread, or a count of 0
// or 1, the work is done on the calling thread.
void parallelFor(int count, int jobs, const std::function<void(int)>& fn) {
    const int threads = std::min(resolveJobs(jobs), std::max(count, 1));
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int i = next++; i < count; i = next++) fn(i);
    };
    if (threads <= 1) {
        worker();
        return;
    }
    // jthread joins in its destructor, so the function returns only after all the work is
    // finished. The pool must stay declared after next and worker, which the threads use by
    // reference, so that it is destroyed first.
    std::vector<std::jthread> pool;
    pool.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
}

// Comparing the givens last leaves a tie only between identical puzzles. That matters because
// std::sort does not keep the order of equal elements.
void sortStages(std::vector<Puzzle>& puzzles) {
    std::sort(puzzles.begin(), puzzles.end(), [](const Puzzle& a, const Puzzle& b) {
        if (a.score != b.score) return a.score < b.score;
        if (a.givenCount != b.givenCount) return a.givenCount > b.givenCount;
        return a.givens < b.givens;
    });
}

Pack generatePack(const PackOptions& options) {
    const auto counts = effectiveCounts(options.counts);
    Pack pack;
    std::array<std::vector<int>, kLevelCount> attempts;

    for (Level level : kAllLevels) {
        const int li = static_cast<int>(level);
        auto& puzzles = pack.levels[li];
        puzzles.resize(static_cast<std::size_t>(counts[li]));
        attempts[li].assign(puzzles.size(), 0);
        QuarterProgress progress(options.progress, std::string(levelRules(level).name), counts[li]);
        parallelFor(counts[li], options.jobs, [&](int i) {
            // The call takes only the seed, level, slot and attempt number, and nothing about the
            // thread, so the number of jobs plays no part in what a slot is given.
            puzzles[i] = generateSlot(options.seed, level, i, 0);
            progress.itemDone();
        });
    }

    // Copies: walk the slots in a fixed order; a slot whose puzzle is already taken
    // is generated again with its next attempt, until every slot is unique.
    CopyFinder taken;
    std::vector<std::pair<int, int>> open;
    for (int li = 0; li < kLevelCount; ++li)
        for (int i = 0; i < counts[li]; ++i) open.emplace_back(li, i);
    // The first round visits every slot, later rounds only those just regenerated, since the
    // others are already in taken. The walk is sequential on purpose: of two copies the earlier
    // slot keeps its puzzle, whichever thread finished first. A copy shared by an Easy and a Multi
    // slot is therefore redone in Multi.
    while (!open.empty()) {
        std::vector<std::pair<int, int>> redo;
        for (auto [li, i] : open) {
            if (taken.add(pack.levels[li][i].givens, 0)) redo.emplace_back(li, i);
        }
        if (!redo.empty() && options.progress) {
            options.progress("redoing " + std::to_string(redo.size()) + " duplicate puzzle(s)");
        }
        parallelFor(static_cast<int>(redo.size()), options.jobs, [&](int k) {
            const auto [li, i] = redo[k];
            // Each entry of redo names a different slot, so no two threads touch the same puzzle
            // or attempt counter. Counting up first makes the first retry attempt 1, after the 0
            // of the initial pass.
            pack.levels[li][i] = generateSlot(options.seed, kAllLevels[li], i, ++attempts[li][i]);
        });
        open = std::move(redo);
    }

    // Sorting has to wait until here: until now the index in the vector is the slot number, which
    // feeds the generator and matches attempts.
    for (auto& puzzles : pack.levels) sortStages(puzzles);
    return pack;
}

std::filesystem::path levelFilePath(const std::filesystem::path& root, Level level, int stage) {
    const std::string name(levelRules(level).name);
    return root / "Level" / name / (name + std::to_string(stage));
}

void writePack(const Pack& pack, const std::filesystem::path& root) {
    for (Level level : kAllLevels) {
        const auto& puzzles = pack.levels[static_cast<int>(level)];
        std::filesystem::create_directories(root / "Level" / std::string(levelRules(level).name));
        for (std::size_t k = 0; k < puzzles.size(); ++k) {
            const auto path = levelFilePath(root, level, static_cast<int>(k) + 1);
            const std::string bytes = encodeLevel(puzzles[k].givens, puzzles[k].solution);
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // A stream that failed to open stays failed through the write, so this one test covers
            // both. Files written before the exception remain on disk.
            if (!out) throw std::runtime_error("cannot write " + path.string());
        }
    }
}

std::string formatReport(const Pack& pack) {
    std::ostringstream out;
    for (Level level : kAllLevels) {
        const auto& puzzles = pack.levels[static_cast<int>(level)];
        // An empty level has no mean to compute and no front or back to read.
        if (puzzles.empty()) continue;
        long givensSum = 0;
        int minGivens = kCells, maxGivens = 0;
        std::array<int, kTechniqueCount> needed{};
        for (const auto& p : puzzles) {
            givensSum += p.givenCount;
            minGivens = std::min(minGivens, p.givenCount);
            maxGivens = std::max(maxGivens, p.givenCount);
            // Adds one per puzzle however often it used the technique, so three naked pairs in one
            // puzzle count once.
            for (int t = 0; t < kTechniqueCount; ++t) needed[t] += p.rating.uses[t] > 0;
        }
        char head[160];
        // The score range is read from the first and last puzzle, so it is right only for levels
        // already put in order by sortStages.
        std::snprintf(head, sizeof head, "%-9s %5zu puzzles, givens mean %.2f (%d-%d), score %d-%d\n",
                      std::string(levelRules(level).name).c_str(), puzzles.size(),
                      static_cast<double>(givensSum) / static_cast<double>(puzzles.size()), minGivens, maxGivens,
                      puzzles.front().score, puzzles.back().score);
        out << head << "          puzzles using each technique:";
        bool first = true;
        for (int t = 0; t < kTechniqueCount; ++t) {
            if (!needed[t]) continue;
            out << (first ? " " : ", ") << techniqueName(kAllTechniques[t]) << ' ' << needed[t];
            first = false;
        }
        out << '\n';
    }
    return out.str();
}

// levelFilePath appends "Level" itself, so the path it receives must be the folder above. Given
// "out", which contains Level, that is "out"; given "out/Level", the inner test fails and the
// parent "out" is used, and both lead to the same files.
CheckResult checkPack(const std::filesystem::path& root, int jobs, const std::array<int, kLevelCount>& counts) {
    const auto wanted = effectiveCounts(counts);
    std::filesystem::path given = root;
    if (!given.has_filename()) given = given.parent_path();  // "dir/" names "dir"
    // Accept the content folder or its Level folder.
    const std::filesystem::path levelRoot =
        std::filesystem::is_directory(given / "Level") ? given : given.parent_path();
    struct Item {
        Level level;
        int stage;
        std::filesystem::path path;
        std::string failure;
        Grid puzzle{};
    };
    // The list is complete before the threads start, so it does not grow while they hold
    // references into it.
    std::vector<Item> items;
    for (Level level : kAllLevels) {
        for (int stage = 1; stage <= wanted[static_cast<int>(level)]; ++stage) {
            items.push_back({level, stage, levelFilePath(levelRoot, level, stage), {}, {}});
        }
    }
    parallelFor(static_cast<int>(items.size()), jobs, [&](int k) {
        Item& item = items[k];
        item.failure = checkOne(item.path, levelRules(item.level), item.puzzle);
    });

    CheckResult result;
    result.filesChecked = static_cast<int>(items.size());
    CopyFinder seen;
    // Going through the items in order makes the later file the one reported as the copy. Files
    // that already failed are not entered in seen, as their grid was never filled in. The index
    // passed to add comes back as earlier and leads to the first file's name.
    for (std::size_t k = 0; k < items.size(); ++k) {
        const std::string name = items[k].path.filename().string();
        if (!items[k].failure.empty()) {
            result.failures.push_back(name + " " + items[k].failure);
        } else if (const auto earlier = seen.add(items[k].puzzle, static_cast<int>(k))) {
            result.failures.push_back(name + " is a copy of " + items[*earlier].path.filename().string());
        }
    }
    return result;
}

}  // namespace levelgen

// levelgen --out DIR [--seed N] [--jobs N] [--check DIR]
// Writes the level pack into DIR/Level, or verifies an existing one.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "levelgen/Pack.h"

namespace {

constexpr const char* kUsage = "usage: levelgen --out DIR [--seed N] [--jobs N] [--check DIR]\n";

// Returns 2 so that main can return the call directly. That status means a mistake on the command
// line, while 1 means that generating or checking failed.
int usage(const char* message) {
    std::fprintf(stderr, "levelgen: %s\n%s", message, kUsage);
    return 2;
}

template <typename T>
std::optional<T> parseNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be the number: "12x" parses as 12 but leaves the end at the x, so it
    // is refused. Empty text and values too large for T come back as an error. For an unsigned T a
    // minus sign does not parse either, which is how "--seed -1" is turned down.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> outDir, checkDir;
    levelgen::PackOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("%s", kUsage);
            return 0;
        }
        // Help is handled above because it takes no value. Everything else comes in pairs, and
        // this runs before the name is looked at, so an unknown option standing last is reported
        // as missing its value.
        if (i + 1 >= argc) return usage(("missing value after " + std::string(arg)).c_str());
        const std::string_view value = argv[++i];
        if (arg == "--out") {
            outDir = std::string(value);
        } else if (arg == "--check") {
            checkDir = std::string(value);
        } else if (arg == "--seed") {
            const auto seed = parseNumber<std::uint64_t>(value);
            if (!seed) return usage("--seed takes a non-negative integer");
            options.seed = *seed;
        } else if (arg == "--jobs") {
            const auto jobs = parseNumber<int>(value);
            if (!jobs || *jobs < 1) return usage("--jobs takes a positive integer");
            options.jobs = *jobs;
        } else {
            return usage(("unknown option " + std::string(arg)).c_str());
        }
    }
    // Both may be given: the pack is then written first and the check runs afterwards, so naming
    // the same directory twice verifies what was just written.
    if (!outDir && !checkDir) return usage("nothing to do");

    try {
        if (outDir) {
            const auto start = std::chrono::steady_clock::now();
            std::fprintf(stderr, "levelgen: seed %llu, %d thread(s)\n", static_cast<unsigned long long>(options.seed),
                         levelgen::resolveJobs(options.jobs));
            options.progress = [](std::string_view line) {
                // A string_view need not end in a zero byte, so its length goes along as the
                // precision. Progress goes to stderr, which leaves stdout to the report and the
                // closing summaries.
                std::fprintf(stderr, "levelgen: %.*s\n", static_cast<int>(line.size()), line.data());
            };
            const levelgen::Pack pack = levelgen::generatePack(options);
            levelgen::writePack(pack, *outDir);
            std::printf("%s", levelgen::formatReport(pack).c_str());
            std::printf("levelgen: wrote %s/Level in %.2f s\n", outDir->c_str(), secondsSince(start));
        }
        if (checkDir) {
            const auto start = std::chrono::steady_clock::now();
            const auto result = levelgen::checkPack(*checkDir, options.jobs);
            for (const auto& failure : result.failures) std::fprintf(stderr, "levelgen: %s\n", failure.c_str());
            std::printf("levelgen: checked %d file(s) in %.2f s: %s\n", result.filesChecked, secondsSince(start),
                        result.ok() ? "all good" : (std::to_string(result.failures.size()) + " failure(s)").c_str());
            // Failed checks are listed in the result rather than thrown, so they need their own
            // way to the exit status 1 that exceptions get below.
            if (!result.ok()) return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "levelgen: %s\n", error.what());
        return 1;
    }
    return 0;
}

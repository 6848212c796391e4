/*
 * Writes a small generated pack to a temporary folder, reads it back, and runs the pack check on
 * intact and damaged copies. The pack is generated once and shared, while each test writes it to a
 * folder of its own, so damage in one test can't reach another. A damage case changes files after
 * the write and names a piece of the failure line it expects, which ties the failed check to that
 * damage and not to something else.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "levelgen/Canonical.h"
#include "levelgen/Pack.h"
#include "TempDir.h"

namespace levelgen {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::writeBytes;

// Indexed by level. The counts add up to 14, the number of files the checks below expect.
constexpr std::array<int, kLevelCount> kSmallCounts = {3, 3, 2, 2, 2, 2};

const Pack& smallPack() {
    // A function-local static is built on the first call and reused, so generation is paid for
    // once per test process.
    static const Pack pack = [] {
        PackOptions options;
        options.counts = kSmallCounts;
        return generatePack(options);
    }();
    return pack;
}

// Looks for the text inside each failure line, so a case can give a fragment without the path or
// the rest of the wording.
bool mentions(const CheckResult& result, const std::string& text) {
    for (const auto& f : result.failures) {
        if (f.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(Pack, WritesEveryStageAs81BytesInItsFolder) {
    testing::TempDir dir;
    writePack(smallPack(), dir.path());
    for (Level level : kAllLevels) {
        const int count = kSmallCounts[static_cast<int>(level)];
        for (int stage = 1; stage <= count; ++stage) {
            const fs::path path = levelFilePath(dir.path(), level, stage);
            ASSERT_TRUE(fs::exists(path)) << path;
            const std::string bytes = readBytes(path);
            EXPECT_EQ(bytes.size(), 81u);
            const auto decoded = decodeLevel(bytes);
            ASSERT_TRUE(decoded.has_value()) << path;
            // Stages count from 1 in file names and from 0 in the pack, hence the minus one.
            const Puzzle& p = smallPack().levels[static_cast<int>(level)][stage - 1];
            EXPECT_EQ(decoded->puzzle, p.givens);
            EXPECT_EQ(decoded->answers, p.solution);
        }
        // The file just past the last stage must not exist, which catches a writer that runs one
        // too far.
        EXPECT_FALSE(fs::exists(levelFilePath(dir.path(), level, count + 1)));
    }
    EXPECT_EQ(levelFilePath(dir.path(), Level::Challenge, 7), dir.path() / "Level" / "Challenge" / "Challenge7");
}

TEST(Pack, CheckAcceptsAWrittenPackFromEitherFolder) {
    testing::TempDir dir;
    writePack(smallPack(), dir.path());
    // The same pack is named in three ways: its parent folder, the Level folder itself, and the
    // parent with a trailing slash.
    for (const fs::path& root : {dir.path(), dir.path() / "Level", fs::path(dir.path().string() + "/")}) {
        const CheckResult result = checkPack(root, 2, kSmallCounts);
        EXPECT_TRUE(result.ok()) << root << ": " << (result.failures.empty() ? "" : result.failures.front());
        EXPECT_EQ(result.filesChecked, 14);
    }
}

// One way to spoil a written pack. The name also becomes the test's name, so it may hold only
// letters, digits and underscores, as GoogleTest demands.
struct Damage {
    const char* name;
    std::function<void(const fs::path& root)> apply;
    const char* expected;  // part of the failure line
};

fs::path stage(const fs::path& root, Level level, int n) { return levelFilePath(root, level, n); }

const Damage kDamages[] = {
    {"Missing", [](const fs::path& r) { fs::remove(stage(r, Level::Easy, 2)); }, "Easy2 missing"},
    {"Directory",
     [](const fs::path& r) {
         // The file has to go first, because a directory can't be created where a regular file
         // stands.
         fs::remove(stage(r, Level::Normal, 3));
         fs::create_directory(stage(r, Level::Normal, 3));
     },
     "Normal3 is not a regular file"},
    {"Short",
     [](const fs::path& r) { writeBytes(stage(r, Level::Hard, 1), readBytes(stage(r, Level::Hard, 1)).substr(0, 80)); },
     "Hard1 is 80 bytes"},
    {"LineEnd",
     [](const fs::path& r) { writeBytes(stage(r, Level::Normal, 1), readBytes(stage(r, Level::Normal, 1)) + "\n"); },
     "Normal1 is 82 bytes"},
    {"BadByte",
     [](const fs::path& r) {
         std::string b = readBytes(stage(r, Level::Multi, 1));
         // '0' is outside both 1-9 and A-I. The length stays 81, so the byte itself must be what
         // is reported.
         b[40] = '0';
         writeBytes(stage(r, Level::Multi, 1), b);
     },
     "Multi1 holds a byte"},
    {"WrongLetter",
     [](const fs::path& r) {
         std::string b = readBytes(stage(r, Level::Master, 2));
         const auto blank = b.find_first_of("ABCDEFGHI");
         // Picks a letter that differs from the present one, so the file always changes. It still
         // has valid bytes and the same givens; the mistake shows only against the real solution.
         b[blank] = b[blank] == 'A' ? 'B' : 'A';
         writeBytes(stage(r, Level::Master, 2), b);
     },
     "Master2 letters differ"},
    {"SeveralSolutions",
     [](const fs::path& r) {
         std::string b = readBytes(stage(r, Level::Easy, 1));
         for (char& ch : b)
             if (ch >= '1' && ch <= '9') ch = static_cast<char>(ch - '0' + '@');
         writeBytes(stage(r, Level::Easy, 1), b);
     },
     "Easy1 has more than one solution"},
    {"WrongFolder",
     [](const fs::path& r) { writeBytes(stage(r, Level::Easy, 3), readBytes(stage(r, Level::Master, 1))); },
     "Easy3 rated tier 2"},
    {"TransformedCopy",
     [](const fs::path& r) {
         const auto level = *decodeLevel(readBytes(stage(r, Level::Challenge, 1)));
         // Swaps rows with columns, reverses the bands and shifts the digits, 1 to 2 and so on up
         // to 9 to 1. Entry 0 of the relabelling stays 0 so that blanks remain blanks.
         Symmetry s;
         s.transpose = true;
         s.bandOrder = {2, 1, 0};
         s.relabel = {0, 2, 3, 4, 5, 6, 7, 8, 9, 1};
         // Puzzle and answers go through the same symmetry, so the result is a correct level on
         // its own. Its bytes differ from the first stage, and only a comparison that sees through
         // symmetries can match them.
         writeBytes(stage(r, Level::Challenge, 2),
                    encodeLevel(applySymmetry(level.puzzle, s), applySymmetry(level.answers, s)));
     },
     "Challenge2 is a copy of Challenge1"},
};

void PrintTo(const Damage& c, std::ostream* out) { *out << c.name; }

class DamagedPack : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedPack, FailsTheCheck) {
    testing::TempDir dir;
    writePack(smallPack(), dir.path());
    GetParam().apply(dir.path());
    const CheckResult result = checkPack(dir.path(), 2, kSmallCounts);
    EXPECT_FALSE(result.ok());
    // A failed check alone is not enough: the expected text must appear, or the wrong rule may
    // have caught the damage.
    EXPECT_TRUE(mentions(result, GetParam().expected))
        << (result.failures.empty() ? "no failure" : result.failures.front());
}

INSTANTIATE_TEST_SUITE_P(Pack, DamagedPack, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Pack, CheckOfAnEmptyFolderFails) {
    testing::TempDir dir;
    const CheckResult result = checkPack(dir.path(), 1, kSmallCounts);
    EXPECT_FALSE(result.ok());
    // One failure for each of the 14 expected files, so the check goes on after the first one
    // missing.
    EXPECT_EQ(result.failures.size(), 14u);
}

TEST(Pack, ReportListsCountsGivensAndTechniques) {
    const std::string report = formatReport(smallPack());
    // The padding is part of the test: name and spaces take 14 characters on this line and on the
    // next, so the counts line up.
    EXPECT_NE(report.find("Easy          3 puzzles"), std::string::npos) << report;
    EXPECT_NE(report.find("Multi         2 puzzles"), std::string::npos) << report;
    EXPECT_NE(report.find("puzzles using each technique: naked single 3"), std::string::npos) << report;
    EXPECT_NE(report.find("givens mean"), std::string::npos) << report;
}

}  // namespace
}  // namespace levelgen

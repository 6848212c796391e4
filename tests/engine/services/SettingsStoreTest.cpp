/*
 * Exercises the settings store against real files: values are set by key, flushed to one text file
 * in a temporary folder, and read back after reload() has played the part of a restart. The store
 * and FileUtils are process-wide singletons, so the fixture points them at its own folder before
 * each test and makes the store forget its values afterwards. Parameterized suites push awkward
 * texts and numbers through that path. Other tests damage the file by hand, compare inodes to tell
 * whether a flush rewrote it, or let a separate probe process share the folder.
 */
#include "engine/SettingsStore.h"

#include <gtest/gtest.h>

#include <ostream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/SettingsFormat.h"
#include "support/TempDir.h"

// POSIX leaves this declaration to the program; posix_spawn needs it to hand the child our
// environment.
extern char** environ;

namespace {

using engine::FileUtils;
using engine::SettingsStore;
using testsupport::TempDir;

// An exit code of -1 means the probe could not be started or did not exit normally.
struct ProbeResult {
    int exitCode = -1;
    std::string output;
};

// Runs the probe binary as a separate process and collects its standard output.
ProbeResult runProbe(const std::vector<std::string>& args) {
    // By convention argv[0] is the program itself. All strings must be in place before their
    // pointers are taken below, since a growing vector moves them.
    std::vector<std::string> argvStrings{SETTINGS_PROBE};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : argvStrings) argv.push_back(arg.data());
    // The argument list has to end with a null pointer.
    argv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child the pipe's write end becomes standard output, and the read end, which only the
    // parent needs, is closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    // posix_spawn returns its error number directly, with 0 for success.
    const int spawned = posix_spawn(&pid, SETTINGS_PROBE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    ProbeResult result;
    // Without a child there is nothing to read or to wait for, so the result keeps its -1.
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return result;
    }
    char buffer[4096];
    // The loop ends when read() reports end of file. That happens only because the parent has
    // closed its own write end by now; with it still open, the read would block forever.
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        result.output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    // Waiting comes after the pipe is drained: a child with more output than the pipe can hold
    // would otherwise block on writing while we block on its exit.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A probe killed by a signal has no exit status and counts as -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// GoogleTest builds a new fixture object, and so a new TempDir, for each test. The store itself is
// shared by all of them, which is why both SetUp and TearDown reload it.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance().setWritablePath(dir.path());
        // After a reload the file is read only when it is next needed. Tests that write the file
        // by hand right after SetUp rely on this.
        store().reload();
    }
    void TearDown() override {
        // Drops values that a test set but did not flush, so that the next test cannot see them.
        store().reload();
        FileUtils::getInstance().setWritablePath("");
    }
    static SettingsStore& store() { return SettingsStore::getInstance(); }
    // The name is appended without a separator, so the folder path has to end with one.
    std::string settingsFile() const { return dir.path() + SettingsStore::kFileName; }

    TempDir dir;
};

// Without an explicit fallback, an absent text reads as "" and an absent flag as false.
TEST_F(SettingsStoreTest, AbsentKeysGiveTheFallback) {
    EXPECT_EQ(store().getStringForKey("GDPR_COUNTRY"), "");
    EXPECT_EQ(store().getStringForKey("GDPR_COUNTRY", "kr"), "kr");
    EXPECT_TRUE(store().getBoolForKey("GDPR_CHECK_ON", true));
    EXPECT_FALSE(store().getBoolForKey("GDPR_AGREE"));
    EXPECT_EQ(store().getIntegerForKey("count", 7), 7);
}

TEST_F(SettingsStoreTest, ValuesSurviveARestart) {
    store().setStringForKey("GDPR_COUNTRY", "de");
    store().setBoolForKey("GDPR_AGREE", true);
    store().setBoolForKey("GDPR_CHECK_ON", false);
    store().setIntegerForKey("launches", -42);
    ASSERT_TRUE(store().flush());

    store().reload();  // what a new process sees
    EXPECT_EQ(store().getStringForKey("GDPR_COUNTRY"), "de");
    EXPECT_TRUE(store().getBoolForKey("GDPR_AGREE", false));
    // Read with the opposite fallback: a stored false must win over true, so the result cannot
    // come from the fallback.
    EXPECT_FALSE(store().getBoolForKey("GDPR_CHECK_ON", true));
    EXPECT_EQ(store().getIntegerForKey("launches"), -42);
}

TEST_F(SettingsStoreTest, UnflushedValuesAreForgottenByReload) {
    store().setStringForKey("GDPR_COUNTRY", "fr");
    store().reload();
    EXPECT_EQ(store().getStringForKey("GDPR_COUNTRY", "none"), "none");
}

// Key and value are std::string because one case has a NUL inside each of them.
struct TextCase {
    const char* name;
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
    std::string key;
    std::string value;
};

class SettingsTextTest : public SettingsStoreTest, public ::testing::WithParamInterface<TextCase> {};

// The entry under test shares the file with two plain ones. A line break or separator that was not
// escaped would spill into other lines, so all three are checked. The "<absent>" fallback tells a
// stored empty value from a lost one.
TEST_P(SettingsTextTest, AnyTextRoundTripsThroughTheFile) {
    const TextCase& c = GetParam();
    store().setStringForKey("before", "1");
    store().setStringForKey(c.key, c.value);
    store().setStringForKey("zzz after", "2");
    ASSERT_TRUE(store().flush());
    store().reload();
    EXPECT_EQ(store().getStringForKey(c.key, "<absent>"), c.value);
    EXPECT_EQ(store().getStringForKey("before"), "1");
    EXPECT_EQ(store().getStringForKey("zzz after"), "2");
}

// Unescaped, the "separators" pair would be written as a=b==c=d= and split at the first '=' into
// key a and value b==c=d=. The "commentLike" key looks like the file's header line. The texts with
// a NUL state their lengths, 7 and 3, or they would end at it.
INSTANTIATE_TEST_SUITE_P(
    Escaping, SettingsTextTest,
    ::testing::Values(TextCase{"plain", "GDPR_COUNTRY", "kr"}, TextCase{"emptyValue", "k", ""},
                      TextCase{"emptyKey", "", "v"}, TextCase{"newlines", "multi\nline", "one\ntwo\r\nthree\n"},
                      TextCase{"separators", "a=b", "=c=d="}, TextCase{"backslashes", "back\\slash\\n", "\\\\n\\=\\"},
                      TextCase{"commentLike", "# not a comment", "#"}, TextCase{"utf8", "국가", "한국어 🎉"},
                      TextCase{"nulByte", std::string("nul\0key", 7), std::string("a\0b", 3)},
                      TextCase{"spaces", "  padded  ", "  both ends  "}),
    [](const auto& info) { return std::string(info.param.name); });

// One stored text and how it reads as a number and as a flag. The fallback 99 is not among the
// stored numbers, so reading 99 always means that the text was not accepted.
struct NumberCase {
    const char* name;
    friend void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }
    const char* stored;
    int expectedInt;   // with fallback 99
    int expectedBool;  // 0, 1, or -1 for the fallback
};

class SettingsNumberTest : public SettingsStoreTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(SettingsNumberTest, StoredTextReadsAsNumberAndFlag) {
    const NumberCase& c = GetParam();
    store().setStringForKey("k", c.stored);
    EXPECT_EQ(store().getIntegerForKey("k", 99), c.expectedInt);
    const bool fallback = true;
    // Asked with both fallbacks, to tell a real flag from a default: "true" gives true both times,
    // while "yes" gives true and then false, just following the fallback.
    EXPECT_EQ(store().getBoolForKey("k", fallback), c.expectedBool < 0 ? fallback : c.expectedBool == 1);
    EXPECT_EQ(store().getBoolForKey("k", !fallback), c.expectedBool < 0 ? !fallback : c.expectedBool == 1);
}

// A number must fill the whole text and fit an int: 2147483647 is read, one more gives the
// fallback and is not clamped, and so does "12abc". Only 0, 1, true and false are flags here, so
// "-17" is a number but not a flag. An empty text is a stored value, yet both readers fall back.
INSTANTIATE_TEST_SUITE_P(
    Parsing, SettingsNumberTest,
    ::testing::Values(NumberCase{"zero", "0", 0, 0}, NumberCase{"one", "1", 1, 1},
                      NumberCase{"negative", "-17", -17, -1}, NumberCase{"max", "2147483647", 2147483647, -1},
                      NumberCase{"overflow", "2147483648", 99, -1}, NumberCase{"trailingText", "12abc", 99, -1},
                      NumberCase{"empty", "", 99, -1}, NumberCase{"trueWord", "true", 99, 1},
                      NumberCase{"falseWord", "false", 99, 0}, NumberCase{"otherWord", "yes", 99, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// A flush may come before the store has looked at its file. It must not take its still empty
// memory for the settings and wipe the stored ones.
TEST_F(SettingsStoreTest, FlushBeforeAnyReadKeepsStoredValues) {
    store().setStringForKey("GDPR_COUNTRY", "it");
    ASSERT_TRUE(store().flush());
    store().reload();
    ASSERT_TRUE(store().flush());  // nothing read since the "restart"
    store().reload();
    EXPECT_EQ(store().getStringForKey("GDPR_COUNTRY"), "it");
}

// Whatever a flush creates on the way to the final file must be gone when it returns, also after a
// second flush with nothing new.
TEST_F(SettingsStoreTest, FlushLeavesOnlyTheSettingsFile) {
    store().setStringForKey("a", "b");
    ASSERT_TRUE(store().flush());
    ASSERT_TRUE(store().flush());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{SettingsStore::kFileName});
}

// A start flushes the settings whether or not anything changed: an unchanged
// file is not written again (the same file, not a new one renamed over it),
// while a changed value, a lost file or a damaged one is written.
TEST_F(SettingsStoreTest, FlushWritesOnlyWhatTheFileDoesNotHoldYet) {
    namespace fs = std::filesystem;
    // Tells a rewritten file from an untouched one: a replacement is a new file with its own inode
    // number. Zero stands for a missing file, which is why the first number is checked against it
    // before any comparison.
    const auto inode = [&] {
        struct stat info {};
        return ::stat(settingsFile().c_str(), &info) == 0 ? info.st_ino : ino_t{0};
    };
    store().setStringForKey("GDPR_COUNTRY", "de");
    ASSERT_TRUE(store().flush());
    const ino_t written = inode();
    ASSERT_NE(written, ino_t{0});

    // After the reload the store can learn only from the file that the value set next is already
    // there.
    store().reload();
    store().setStringForKey("GDPR_COUNTRY", "de");  // the same value again
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(inode(), written);

    store().setStringForKey("GDPR_COUNTRY", "fr");
    ASSERT_TRUE(store().flush());
    EXPECT_NE(inode(), written);

    // The value in memory has not changed, so the flush has to notice by itself that the file is
    // gone.
    fs::remove(settingsFile());
    ASSERT_TRUE(store().flush());
    store().reload();
    EXPECT_EQ(store().getStringForKey("GDPR_COUNTRY"), "fr");

    // Read leniently, this file yields the same GDPR_COUNTRY=fr as memory holds, so comparing
    // values would find no difference. The flush must still replace it with properly formatted
    // text.
    dir.write(SettingsStore::kFileName, "GDPR_COUNTRY=fr\ntrailing garbage");
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(*FileUtils::getInstance().getStringFromFile(settingsFile()),
              engine::formatSettingsText({{"GDPR_COUNTRY", "fr"}}));
}

// Values derived at every start are written into a fresh folder without
// waiting for the disk; the next plain flush writes them again even when they
// are unchanged, so that what it is asked to keep is surely on the disk.
TEST_F(SettingsStoreTest, DerivedValuesAreWrittenAgainByTheNextPlainFlush) {
    const auto inode = [&] {
        struct stat info {};
        return ::stat(settingsFile().c_str(), &info) == 0 ? info.st_ino : ino_t{0};
    };
    store().setStringForKey("GDPR_COUNTRY", "de");
    ASSERT_TRUE(store().flushDerived());
    const ino_t derived = inode();
    ASSERT_NE(derived, ino_t{0});
    ASSERT_TRUE(store().flushDerived());  // unchanged: not written again
    EXPECT_EQ(inode(), derived);

    ASSERT_TRUE(store().flush());
    const ino_t kept = inode();
    EXPECT_NE(kept, derived);
    // The file now comes from a plain flush, so the next one finds nothing left to do.
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(inode(), kept);

    // Over a file that holds what a plain flush kept, a derived value is
    // written as a plain flush writes it: the next one has nothing to add.
    store().setStringForKey("GDPR_COUNTRY", "fr");
    ASSERT_TRUE(store().flushDerived());
    const ino_t rewritten = inode();
    EXPECT_NE(rewritten, kept);
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(inode(), rewritten);
    store().reload();
    EXPECT_EQ(store().getStringForKey("GDPR_COUNTRY"), "fr");
}

TEST_F(SettingsStoreTest, FailedFlushReportsFalseAndKeepsTheOldFile) {
    store().setStringForKey("GDPR_AGREE", "true");
    ASSERT_TRUE(store().flush());
    // A file where the folder should be: nothing can be written there (also as root).
    dir.write("blocked", "not a folder");
    FileUtils::getInstance().setWritablePath(dir.path() + "blocked");
    EXPECT_FALSE(store().flush());

    // The good folder is restored first and memory is dropped after that, so the value read below
    // can come only from the old file.
    FileUtils::getInstance().setWritablePath(dir.path());
    store().reload();
    EXPECT_TRUE(store().getBoolForKey("GDPR_AGREE"));
}

TEST_F(SettingsStoreTest, GarbageFileGivesDefaultsAndCanBeReplaced) {
    // The length of 10 is given because the text starts with a NUL and would otherwise be empty.
    std::string garbage("\x00\xff\xfe\\\\\\q=\n\\", 10);
    // 131 is odd, so the formula runs through all 256 byte values before it repeats: 7, 138, 13
    // and so on. The 2000 bytes thus contain every value and are the same in each run.
    for (int i = 0; i < 2000; ++i) garbage.push_back(static_cast<char>((i * 131 + 7) % 256));
    dir.write(SettingsStore::kFileName, garbage);

    EXPECT_TRUE(store().getBoolForKey("GDPR_CHECK_ON", true));
    EXPECT_FALSE(store().getBoolForKey("GDPR_AGREE", false));
    EXPECT_EQ(store().getStringForKey("GDPR_COUNTRY"), "");

    // The damaged file must not block saving: the flush replaces it, and the new value survives a
    // reload.
    store().setBoolForKey("GDPR_AGREE", true);
    ASSERT_TRUE(store().flush());
    store().reload();
    EXPECT_TRUE(store().getBoolForKey("GDPR_AGREE"));
}

// The file is read as far as its limit and one byte more: at the limit it is
// read, past it every default applies and the file stays as it is until a
// flush replaces it, however large (a sparse gigabyte is never read whole).
TEST_F(SettingsStoreTest, AFileLongerThanItsLimitIsDamagedAndKeptUntilTheNextFlush) {
    const std::string entry = "GDPR_AGREE=true\n";
    // The entry takes 16 bytes including its line break, and '#' characters fill the rest up to
    // exactly the limit.
    const std::string atLimit = entry + std::string(engine::kMaxSettingsFileBytes - entry.size(), '#');
    struct Case {
        const char* name;
        std::uintmax_t size;
        bool read;
    };
    for (const Case& c : {Case{"at the limit", atLimit.size(), true}, Case{"one byte past it", atLimit.size() + 1, false},
                          Case{"a sparse gigabyte", std::uintmax_t{1} << 30, false}}) {
        SCOPED_TRACE(c.name);
        dir.write(SettingsStore::kFileName, atLimit);
        // resize_file keeps the beginning and extends with zero bytes, so the good first line is
        // still there in all three cases. If GDPR_AGREE is absent, the whole file was set aside
        // because of its length.
        std::filesystem::resize_file(settingsFile(), c.size);
        store().reload();
        EXPECT_EQ(store().getBoolForKey("GDPR_AGREE", false), c.read);
        // Reading alone must not repair or shorten the file.
        EXPECT_EQ(std::filesystem::file_size(settingsFile()), c.size);

        store().setStringForKey("GDPR_COUNTRY", "DE");
        ASSERT_TRUE(store().flush());
        store().reload();
        EXPECT_EQ(store().getStringForKey("GDPR_COUNTRY"), "DE");
        // The flush writes what the store had in memory: GDPR_AGREE is carried over from the file
        // that was read and lost from the ones that were not.
        EXPECT_EQ(store().getBoolForKey("GDPR_AGREE", false), c.read);
        // The padding is not carried over, so even the gigabyte shrinks to a few short lines.
        EXPECT_LT(std::filesystem::file_size(settingsFile()), 100u);
    }
}

// One bad line costs only itself. Skipped are the line without '=', the one with the unknown
// escape \e, and the last one, which ends in the middle of an escape.
TEST_F(SettingsStoreTest, MalformedLinesAreSkippedAndGoodOnesKept) {
    dir.write(SettingsStore::kFileName,
              "# engine settings v1\n"
              "no separator here\n"
              "bad\\escape=1\n"
              "GDPR_COUNTRY=es\n"
              "truncated=\\");
    EXPECT_EQ(store().getStringForKey("GDPR_COUNTRY"), "es");
    // The key is asked for as it stands in the file, which shows that the bad escape was not
    // simply taken literally.
    EXPECT_EQ(store().getStringForKey("bad\\escape", "absent"), "absent");
    EXPECT_EQ(store().getStringForKey("truncated", "absent"), "absent");
}

TEST_F(SettingsStoreTest, AnotherProcessReadsWhatWasFlushed) {
    store().setStringForKey("GDPR_COUNTRY", "한국 \"kr\"\nline2");
    ASSERT_TRUE(store().flush());

    // The arguments are the folder, a command and a key. Output is compared exactly, so the probe
    // must print the unescaped value with nothing added.
    const ProbeResult read = runProbe({dir.path(), "get", "GDPR_COUNTRY"});
    EXPECT_EQ(read.exitCode, 0);
    EXPECT_EQ(read.output, "한국 \"kr\"\nline2");
}

// The other process changes one key, and its flush has to keep the entry it did not touch.
TEST_F(SettingsStoreTest, WhatAnotherProcessFlushedIsReadAfterReload) {
    store().setStringForKey("kept", "yes");
    ASSERT_TRUE(store().flush());

    const ProbeResult wrote = runProbe({dir.path(), "set", "GDPR_AGREE", "true"});
    ASSERT_EQ(wrote.exitCode, 0);

    // This process still holds its earlier state and sees the other's change only after dropping
    // it.
    store().reload();
    EXPECT_TRUE(store().getBoolForKey("GDPR_AGREE"));
    EXPECT_EQ(store().getStringForKey("kept"), "yes");
}

}  // namespace

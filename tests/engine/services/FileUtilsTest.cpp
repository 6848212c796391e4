/*
 * Checks how engine::FileUtils finds files through its search paths, reads them and picks the
 * folder it may write to. The object under test is one shared instance, so FileUtilsTest gives it
 * a folder name before a test and clears search paths, writable path and folder name afterwards;
 * otherwise one test's settings would leak into the next. Files live in a TempDir of the test's
 * own, and ScopedEnv swaps the environment variables that the default writable folder depends on.
 * Lookups go through the search paths, while reads open the path exactly as handed in.
 */
#include "engine/FileUtils.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "SpecialFiles.h"
#include "support/TempDir.h"

namespace {

using engine::FileUtils;
using testsupport::TempDir;

// Sets or clears an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    // The old value is copied before the change, because setenv may invalidate the pointer getenv
    // returned. A null value clears the variable. setenv copies its arguments, so callers may pass
    // the c_str() of a temporary; name_ keeps just the pointer, so name must outlive this object,
    // as a string literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (previous_) {
            ::setenv(name_, previous_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    // Empty means the variable was unset before, which is not the same as set to an empty string;
    // the destructor then unsets it again.
    std::optional<std::string> previous_;
};

class FileUtilsTest : public ::testing::Test {
protected:
    // The application names its folder in the user's data home.
    void SetUp() override { files().setDataFolderName("sudoku"); }
    // Locals of the test body, ScopedEnv included, are already gone here, while dir is destroyed
    // after this runs.
    void TearDown() override {
        files().setSearchPaths({});
        files().setWritablePath("");
        files().setDataFolderName("");
    }
    static FileUtils& files() { return FileUtils::getInstance(); }
    TempDir dir;
};

TEST_F(FileUtilsTest, StoredSearchPathsEndWithSlash) {
    // dir.path() ends in a slash itself, so names are appended directly. "a" gains a slash, "b/"
    // keeps its single one, and addSearchPath appends "c" at the end under the same rule.
    files().setSearchPaths({dir.path() + "a", dir.path() + "b/"});
    files().addSearchPath(dir.path() + "c");
    EXPECT_EQ(files().getSearchPaths(),
              (std::vector<std::string>{dir.path() + "a/", dir.path() + "b/", dir.path() + "c/"}));
}

struct LookupCase {
    const char* name;
    friend void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }
    bool inFirst;
    bool inSecond;
    const char* expectedFolder;  // "" when not found
};

class FileLookupTest : public FileUtilsTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(FileLookupTest, FirstSearchPathHoldingTheFileWins) {
    const LookupCase& c = GetParam();
    if (c.inFirst) dir.write("first/sound/a.ogg", "1");
    if (c.inSecond) dir.write("second/sound/a.ogg", "2");
    files().setSearchPaths({dir.path() + "first", dir.path() + "second"});

    // When both folders hold the file, the path under first/ is expected because that folder is
    // listed first. An empty expectedFolder gives an empty expected path, which in turn makes the
    // isFileExist check expect false.
    const std::string expected =
        *c.expectedFolder == '\0' ? std::string{} : dir.path() + c.expectedFolder + "/sound/a.ogg";
    EXPECT_EQ(files().fullPathForFilename("sound/a.ogg"), expected);
    EXPECT_EQ(files().isFileExist("sound/a.ogg"), !expected.empty());
}

// The lambda makes the case name part of the test name, so names must be unique and use just
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Order, FileLookupTest,
                         ::testing::Values(LookupCase{"both", true, true, "first"},
                                           LookupCase{"onlySecond", false, true, "second"},
                                           LookupCase{"onlyFirst", true, false, "first"},
                                           LookupCase{"neither", false, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileUtilsTest, AbsolutePathIsReturnedUnchanged) {
    files().setSearchPaths({dir.path()});
    // An absolute name skips the search and is not checked for existence, unlike a relative one,
    // which comes back empty when not found. isFileExist is what tells a real absolute path from a
    // missing one.
    EXPECT_EQ(files().fullPathForFilename("/no/such/file.png"), "/no/such/file.png");
    const std::string real = dir.write("x.txt", "x");
    EXPECT_EQ(files().fullPathForFilename(real), real);
    EXPECT_TRUE(files().isFileExist(real));
    EXPECT_FALSE(files().isFileExist("/no/such/file.png"));
}

TEST_F(FileUtilsTest, EmptyNameIsNotFound) {
    files().setSearchPaths({dir.path()});
    EXPECT_EQ(files().fullPathForFilename(""), "");
    EXPECT_FALSE(files().isFileExist(""));
}

TEST_F(FileUtilsTest, DirectoriesAreNotFiles) {
    dir.write("assets/Level/Easy/Easy1", "x");
    files().setSearchPaths({dir.path() + "assets"});
    EXPECT_TRUE(files().isDirectoryExist("Level/Easy"));
    EXPECT_FALSE(files().isFileExist("Level/Easy"));
    EXPECT_TRUE(files().isFileExist("Level/Easy/Easy1"));
    EXPECT_FALSE(files().isDirectoryExist("Level/Easy/Easy1"));
    EXPECT_FALSE(files().isDirectoryExist("Level/Hard"));
}

TEST_F(FileUtilsTest, ReadsWholeFilesAsBinary) {
    // The explicit length 8 keeps the embedded zero; without it the string would end after "a".
    // The line break and the bytes above 0x7f would expose a read in text mode or one that stops
    // early.
    std::string bytes("a\0b\r\n\xff\x80z", 8);
    bytes += std::string(200000, 'q');  // larger than one read chunk
    const std::string path = dir.write("undoData.dat", bytes);

    const auto data = files().getDataFromFile(path);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(std::string(data->begin(), data->end()), bytes);
    EXPECT_EQ(files().getStringFromFile(path), bytes);
}

TEST_F(FileUtilsTest, EmptyFileIsReadAsEmptyNotAsMissing) {
    const std::string path = dir.write("empty.plist", "");
    const auto data = files().getDataFromFile(path);
    ASSERT_TRUE(data.has_value());
    EXPECT_TRUE(data->empty());
}

TEST_F(FileUtilsTest, UnreadablePathsGiveNothing) {
    EXPECT_FALSE(files().getDataFromFile(dir.path() + "missing").has_value());
    EXPECT_FALSE(files().getStringFromFile(dir.path()).has_value());  // a directory
    EXPECT_FALSE(files().getStringFromFile("").has_value());
}

TEST_F(FileUtilsTest, ReadsTakeThePathAsGiven) {
    dir.write("assets/a.txt", "asset");
    files().setSearchPaths({dir.path() + "assets"});
    // The search path holds a.txt, yet reading the bare name fails; callers have to resolve it
    // with fullPathForFilename first.
    EXPECT_FALSE(files().getStringFromFile("a.txt").has_value());
    EXPECT_EQ(files().getStringFromFile(files().fullPathForFilename("a.txt")), "asset");
}

TEST_F(FileUtilsTest, SetWritablePathCreatesTheFolder) {
    const std::string target = dir.path() + "deep/er/save";
    files().setWritablePath(target);
    EXPECT_EQ(files().getWritablePath(), target + "/");
    EXPECT_TRUE(std::filesystem::is_directory(target));
}

TEST_F(FileUtilsTest, DefaultWritablePathFollowsXdgDataHome) {
    // The variable changes after SetUp has set the folder name, so the default must be worked out
    // when getWritablePath is called. The folder exists once that call returns.
    const ScopedEnv xdg("XDG_DATA_HOME", (dir.path() + "xdg").c_str());
    const std::string expected = dir.path() + "xdg/sudoku/";
    EXPECT_EQ(files().getWritablePath(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
}

TEST_F(FileUtilsTest, DefaultWritablePathFallsBackToHome) {
    const ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    const ScopedEnv home("HOME", (dir.path() + "home").c_str());
    const std::string expected = dir.path() + "home/.local/share/sudoku/";
    EXPECT_EQ(files().getWritablePath(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
}

TEST_F(FileUtilsTest, RelativeXdgDataHomeIsIgnored) {
    const ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
    const ScopedEnv home("HOME", (dir.path() + "home").c_str());
    EXPECT_EQ(files().getWritablePath(), dir.path() + "home/.local/share/sudoku/");
}

TEST_F(FileUtilsTest, DefaultWritablePathUsesTheApplicationsFolderName) {
    const ScopedEnv xdg("XDG_DATA_HOME", (dir.path() + "xdg").c_str());
    files().setDataFolderName("othergame");
    EXPECT_EQ(files().getWritablePath(), dir.path() + "xdg/othergame/");
}

TEST_F(FileUtilsTest, WithoutAPlainFolderNameTheWorkingDirectoryIsWritable) {
    const ScopedEnv xdg("XDG_DATA_HOME", (dir.path() + "xdg").c_str());
    // An empty name or "." would mean the data home itself, ".." its parent, and "a/b" or "/abs"
    // is more than one plain folder name. The fallback must also leave nothing created under
    // XDG_DATA_HOME, which is checked after the loop.
    for (const char* name : {"", "..", ".", "a/b", "/abs"}) {
        files().setDataFolderName(name);
        EXPECT_EQ(files().getWritablePath(), "./") << "folder name '" << name << "'";
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "xdg"));
}

TEST_F(FileUtilsTest, EmptyWritablePathGoesBackToTheDefault) {
    const ScopedEnv xdg("XDG_DATA_HOME", (dir.path() + "xdg").c_str());
    files().setWritablePath(dir.path() + "custom");
    files().setWritablePath("");
    EXPECT_EQ(files().getWritablePath(), dir.path() + "xdg/sudoku/");
}

// Anything but a regular file reads as missing, and at once: a FIFO without a
// writer would otherwise hold the open for ever, /dev/zero would never end.
class FileUtilsSpecialFileTest : public ::testing::TestWithParam<faults::SpecialFile> {
protected:
    TempDir dir;
};

TEST_P(FileUtilsSpecialFileTest, ReadsAsMissingWithoutWaiting) {
    const std::string path = dir.path() + "Easy4";
    ASSERT_TRUE(faults::makeSpecialFile(path, GetParam()));
    EXPECT_FALSE(FileUtils::getInstance().getDataFromFile(path).has_value());
    EXPECT_FALSE(FileUtils::getInstance().getStringFromFile(path).has_value());
    EXPECT_FALSE(FileUtils::getInstance().isFileExist(path));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FileUtilsSpecialFileTest, ::testing::ValuesIn(faults::allSpecialFiles()),
                         [](const auto& info) { return faults::nameOf(info.param); });

TEST_F(FileUtilsTest, ReadsStopAtTheLimitGiven) {
    const std::string path = dir.write("long.txt", std::string(100000, 'x'));
    // Reaching the limit cuts the result and is not an error: 10 of the 100000 bytes come back as
    // a normal value. Without a limit the whole file is returned.
    EXPECT_EQ(files().getStringFromFile(path, 10), std::string(10, 'x'));
    EXPECT_EQ(files().getDataFromFile(path, 70000)->size(), 70000u);
    EXPECT_EQ(files().getStringFromFile(path)->size(), 100000u);
}

}  // namespace

// The shared temporary folder: each one its own (also between processes and
// checkouts running at once), files written into it with their folders, and
// everything gone with it.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/Files.h"
#include "support/TempDir.h"

namespace {

TEST(TempDirTest, EachFolderIsItsOwnAndGoesWithEverythingInIt) {
    std::filesystem::path kept;
    {
        const testsupport::TempDir first("support-test");
        const testsupport::TempDir second("support-test");
        EXPECT_NE(first.path(), second.path());
        EXPECT_EQ(first.path().back(), '/');
        EXPECT_EQ(first.dir().string() + "/", first.path());
        const std::string file = first.write("deep/er/file.txt", "bytes");
        EXPECT_EQ(testsupport::readFile(file), "bytes");
        EXPECT_EQ(testsupport::fileNames(first.dir()), (std::set<std::string>{"deep"}));
        kept = first.dir();
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(TempDirTest, AMissingFileReadsAsNothing) {
    const testsupport::TempDir folder("support-test");
    EXPECT_EQ(testsupport::readFile(folder.dir() / "missing"), std::nullopt);
    EXPECT_EQ(testsupport::readBytes(folder.dir() / "missing"), "");
    EXPECT_TRUE(testsupport::fileNames(folder.dir() / "missing").empty());
}

}  // namespace

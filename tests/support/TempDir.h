#pragma once
// A fresh folder of its own under the system's temporary directory (made by
// mkdtemp, so parallel test processes and parallel checkouts never share
// one), removed with everything in it when the object goes.
#include <filesystem>
#include <string>

namespace testsupport {

class TempDir {
public:
    // `prefix` names the folder for a reader of /tmp ("data_test", ...).
    explicit TempDir(const std::string& prefix = "sudoku-test");
    // Made in `parent` instead.
    TempDir(const std::string& prefix, const std::filesystem::path& parent);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // With a trailing '/'.
    const std::string& path() const { return path_; }
    // The same as a filesystem path (no trailing separator).
    std::filesystem::path dir() const { return std::filesystem::path(path_).parent_path(); }
    // Writes a file (creating parent folders) and returns its full path.
    std::string write(const std::string& relative, const std::string& bytes) const;

private:
    std::string path_;
};

}  // namespace testsupport

#pragma once
// A fresh folder under the system's temporary directory, removed with everything
// in it when the object goes.
#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // With a trailing '/'.
    const std::string& path() const { return path_; }
    // Writes a file (creating parent folders) and returns its full path.
    std::string write(const std::string& relative, const std::string& bytes) const;

private:
    std::string path_;
};

}  // namespace testsupport

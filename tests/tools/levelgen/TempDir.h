#pragma once
// A fresh folder under the system's temporary directory, removed with everything in
// it, and whole-file reading and writing for the level files put there (the
// shared test support, as the level generator's tests use it).
#include <filesystem>
#include <string>

#include "support/Files.h"
#include "support/TempDir.h"

namespace levelgen::testing {

// The shared temporary folder, seen as a filesystem path.
class TempDir {
public:
    const std::filesystem::path& path() const { return path_; }

private:
    testsupport::TempDir folder_{"levelgen-test"};
    std::filesystem::path path_ = folder_.dir();
};

using testsupport::readBytes;
using testsupport::writeBytes;

}  // namespace levelgen::testing

#pragma once
// Whole-file reading and writing for the files a test puts down or looks at.
#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace testsupport {

// The file's bytes; nullopt when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path);
// The file's bytes, or an empty text when it cannot be read.
std::string readBytes(const std::filesystem::path& path);
// Replaces the file (creating parent folders); throws when it cannot be written.
void writeBytes(const std::filesystem::path& path, const std::string& bytes);
// The names of the entries directly in the folder.
std::set<std::string> fileNames(const std::filesystem::path& folder);

}  // namespace testsupport

/*
 * Reads and writes whole files as byte strings and lists a folder's entry names. A failed read
 * comes back as a value: nullopt from readFile, which readBytes flattens to an empty string, so
 * only readFile tells a missing file from an empty one.
 */
#include "support/Files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace testsupport {

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string readBytes(const std::filesystem::path& path) { return readFile(path).value_or(std::string()); }

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    // A bare file name has an empty parent, with nothing to create.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::set<std::string> fileNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    // With an error code, a missing folder yields an empty set instead of an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.insert(entry.path().filename().string());
    return names;
}

}  // namespace testsupport

// Review mock-ups of the screens built from the generated pack (not part of the pack).
#pragma once

#include <filesystem>

namespace assetgen {

void writePreviews(const std::filesystem::path& content, const std::filesystem::path& outDir);

}  // namespace assetgen

// A review sheet: the generated PNGs laid out in a grid over a checkerboard, with names.
#pragma once

#include "Pack.h"

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

// Decodes a PNG or WebP file of the pack into a canvas; false when it cannot.
bool loadImage(const std::filesystem::path& path, Canvas& out);
// Writes the canvas as a PNG file: the contact sheet and the screen mock-ups.
void savePng(const Canvas& canvas, const std::filesystem::path& path);

void writeContactSheet(const std::filesystem::path& contentDir, const std::vector<AssetJob>& jobs,
                       const std::string& pathFilter, const std::string& outPng);

}  // namespace assetgen

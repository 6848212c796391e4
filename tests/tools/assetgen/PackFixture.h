// Shared helpers for the asset pack tests: the manifest the build wrote, and
// pictures decoded by SDL2_image into plain RGBA pixels.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace packtest {

inline const std::filesystem::path kContent = ASSET_CONTENT_DIR;

struct Entry {
    std::string kind;
    long a = 0, b = 0;
};

struct Manifest {
    std::string header;
    std::vector<std::string> order;  // paths as listed
    std::map<std::string, Entry> entries;
    std::vector<std::string> badLines;
};

inline Manifest readManifest(const std::filesystem::path& file = kContent / "manifest.tsv") {
    Manifest m;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line[0] == '#') {
            m.header = line;
            continue;
        }
        std::istringstream fields(line);
        std::string path;
        Entry e;
        if (!std::getline(fields, path, '\t') || !std::getline(fields, e.kind, '\t') || !(fields >> e.a >> e.b)) {
            m.badLines.push_back(line);
            continue;
        }
        m.order.push_back(path);
        m.entries[path] = e;
    }
    return m;
}

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    double luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> px;  // RGBA, top row first
    Rgba at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2], px[i + 3]};
    }
};

// Decodes with SDL2_image, as the game does; false when it cannot.
inline bool loadPicture(const std::filesystem::path& path, Picture& out) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.px.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < out.height; ++y) {
        const auto* row =
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
        std::copy(row, row + static_cast<size_t>(out.width) * 4,
                  out.px.begin() + static_cast<long>(static_cast<size_t>(y) * static_cast<size_t>(out.width) * 4));
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// SDL2_image with PNG and WebP for the whole test program, set up once however
// many test files include this header.
class ImageEnvironment : public ::testing::Environment {
public:
    void SetUp() override { IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP); }
    void TearDown() override { IMG_Quit(); }
};
inline ::testing::Environment* const kImageEnvironment = ::testing::AddGlobalTestEnvironment(new ImageEnvironment);

}  // namespace packtest

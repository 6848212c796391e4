#pragma once
// A fresh director with a 480 x 800 design view and a running scene, plus a
// temporary folder (on the FileUtils search path) for real image files.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DirectorFixture.h"
#include "engine/DrawList.h"

namespace engine::testing {

class SceneFixture : public DirectorFixture {
protected:
    SceneFixture() : DirectorFixture(/*withDesignView=*/true) {}

    const std::filesystem::path& dir() const { return assets_.dir(); }

    // Writes a PNG of one colour at `relative` (folders created); returns its full path.
    std::string writePng(const std::string& relative, int width, int height, SDL_Color color = {255, 0, 0, 255}) {
        const std::filesystem::path path = dir() / relative;
        std::filesystem::create_directories(path.parent_path());
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        EXPECT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
        EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
        return path.string();
    }

    static DrawList draw() {
        DrawList list;
        director()->drawScene(list);
        return list;
    }

    // The current frame's draw list, kept until the next call.
    const DrawList& frame() {
        director()->drawScene(lastFrame_);
        return lastFrame_;
    }

private:
    AssetFolder assets_{"engine_scene"};
    DrawList lastFrame_;
};

}  // namespace engine::testing

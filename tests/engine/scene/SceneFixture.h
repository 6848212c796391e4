#pragma once
// A fresh director with a 480 x 800 design view and a running scene, plus a
// temporary folder (on the FileUtils search path) for real image files.
#include <SDL.h>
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
        const Color4B colour(color.r, color.g, color.b, color.a);
        return assets_.writePng(relative, width, height, [colour](int, int) { return colour; });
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

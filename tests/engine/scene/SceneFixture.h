#pragma once
// A fresh director with a 480 x 800 design view and a running scene, plus a
// temporary folder (on the FileUtils search path) for real image files.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/View.h"

namespace engine::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("engine_scene_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
        savedSearchPaths_ = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({dir_.string() + "/"});
        TextureCache::getInstance().removeAll();

        director()->reset();
        View* view = View::create("test");
        view->setDesignResolutionSize(480, 800, ResolutionPolicy::EXACT_FIT);
        director()->setOpenGLView(view);
        scene_ = Scene::create();
        director()->runWithScene(scene_);
    }

    void TearDown() override {
        director()->reset();
        director()->getEventDispatcher()->removeAllEventListeners();
        director()->getScheduler()->unscheduleAll();
        director()->getActionManager()->removeAllActions();
        AutoreleasePool::getInstance().clear();
        TextureCache::getInstance().removeAll();
        FileUtils::getInstance().setSearchPaths(savedSearchPaths_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    static Director* director() { return Director::getInstance(); }
    static EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    Scene* scene() const { return scene_; }
    const std::filesystem::path& dir() const { return dir_; }

    // Writes a PNG of one colour at `relative` (folders created); returns its full path.
    std::string writePng(const std::string& relative, int width, int height, SDL_Color color = {255, 0, 0, 255}) {
        const std::filesystem::path path = dir_ / relative;
        std::filesystem::create_directories(path.parent_path());
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        EXPECT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
        EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
        return path.string();
    }

    static void runFrames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) director()->mainLoop(dt);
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
    std::filesystem::path dir_;
    DrawList lastFrame_;
    std::vector<std::string> savedSearchPaths_;
    Scene* scene_ = nullptr;
};

}  // namespace engine::testing

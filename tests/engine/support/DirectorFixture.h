#pragma once
// Engine tests on the real director: a running scene advanced frame by frame,
// and everything the test left in the director's services cleared after it.
// AssetFolder adds a temporary folder on the FileUtils search path for real
// image files.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/ActionManager.h"
#include "support/TempDir.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Types.h"
#include "engine/View.h"

namespace engine::testing {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr float kDesignWidth = 480.0f;
inline constexpr float kDesignHeight = 800.0f;

// A fresh, empty folder that is the only asset search path while the object
// lives; the texture cache starts and ends empty.
class AssetFolder {
public:
    explicit AssetFolder(const std::string& prefix) : folder_(prefix), dir_(folder_.dir()) {
        savedSearchPaths_ = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({dir_.string() + "/"});
        TextureCache::getInstance().removeAll();
    }
    ~AssetFolder() {
        TextureCache::getInstance().removeAll();
        FileUtils::getInstance().setSearchPaths(savedSearchPaths_);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

    // Writes a PNG at `relative` (folders created) whose pixel (x, y), origin top
    // left, has the colour `at` gives; returns its full path.
    std::string writePng(const std::string& relative, int width, int height,
                         const std::function<Color4B(int, int)>& at) const {
        const std::filesystem::path path = dir_ / relative;
        std::filesystem::create_directories(path.parent_path());
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        EXPECT_NE(surface, nullptr);
        for (int y = 0; y < height; ++y) {
            auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < width; ++x) {
                const Color4B c = at(x, y);
                row[x * 4 + 0] = c.r;
                row[x * 4 + 1] = c.g;
                row[x * 4 + 2] = c.b;
                row[x * 4 + 3] = c.a;
            }
        }
        EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
        return path.string();
    }

private:
    testsupport::TempDir folder_;  // a folder of its own, removed with the object
    std::filesystem::path dir_;
    std::vector<std::string> savedSearchPaths_;
};

class DirectorFixture : public ::testing::Test {
protected:
    // With a design view the director shows a 480 x 800 view (exact fit).
    explicit DirectorFixture(bool withDesignView = false) : withDesignView_(withDesignView) {}

    void SetUp() override {
        director()->reset();
        if (withDesignView_) {
            View* view = View::create("test");
            view->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::EXACT_FIT);
            director()->setOpenGLView(view);
        }
        scene_ = Scene::create();
        director()->runWithScene(scene_);
    }

    void TearDown() override {
        director()->reset();
        director()->getEventDispatcher()->removeAllEventListeners();
        director()->getScheduler()->unscheduleAll();
        director()->getActionManager()->removeAllActions();
        AutoreleasePool::getInstance().clear();
    }

    static Director* director() { return Director::getInstance(); }
    static EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    static Scheduler* scheduler() { return director()->getScheduler(); }
    Scene* scene() const { return scene_; }

    static void runFrames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) director()->mainLoop(dt);
    }

private:
    bool withDesignView_;
    Scene* scene_ = nullptr;  // owned by the director while running
};

}  // namespace engine::testing

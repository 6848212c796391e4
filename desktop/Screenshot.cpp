/*
 * Draws the running scene into a picture in memory and saves it as PNG, and registers itself as
 * the screenshot hook during static initialisation. A shot gathers the scene's draw list, draws it
 * over black at the scene's design size and writes the file. One canvas is shared by all these
 * shots.
 */
#include "Screenshot.h"

#include <memory>

#include "PlatformLoop.h"
#include "engine/Director.h"
#include "engine/platform/Platform.h"

namespace desktop {
namespace {

// Kept between shots so the pictures' textures are made only once.
engine::platform::Picture& canvas() {
    // Created by the first shot, so a run that takes none does not make it.
    static const std::unique_ptr<engine::platform::Picture> picture =
        engine::platform::createPicture(kShotWidth, kShotHeight);
    return *picture;
}

// The hook is there from start-up on, headless runs included.
[[maybe_unused]] const bool kInstalled = [] {
    useSoftwareShots();
    return true;
}();

}  // namespace

engine::Size collectRunningScene(engine::DrawList& list) {
    engine::Director* director = engine::Director::getInstance();
    director->drawScene(list);
    const engine::Size design = director->getWinSize();
    // A width or height of zero or less cannot be used for layout, so the shot size stands in for
    // both.
    if (design.width <= 0.0f || design.height <= 0.0f) {
        return {static_cast<float>(kShotWidth), static_cast<float>(kShotHeight)};
    }
    return design;
}

bool saveSoftwareShot(const std::string& path, std::string& error) {
    engine::platform::Picture& picture = canvas();
    // A canvas that could not be set up ends the shot before the scene is visited.
    if (!picture.ok()) {
        error = picture.error();
        return false;
    }
    engine::DrawList list;
    const engine::Size design = collectRunningScene(list);
    picture.draw(list, design, engine::Color3B::BLACK);
    return picture.savePng(path, error);
}

void useSoftwareShots() { setScreenshotHook(&saveSoftwareShot); }

}  // namespace desktop

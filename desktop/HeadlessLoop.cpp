// Frames on virtual time: each frame moves the wall clock on by exactly 1/60 s
// and runs one engine frame of 1/60 s. Nothing is drawn but the pictures the
// script asks for, in the headless platform's window.
#include "PlatformLoop.h"
#include "Screenshot.h"
#include "engine/Clock.h"
#include "engine/DrawList.h"
#include "engine/Director.h"
#include "engine/platform/headless/HeadlessWindow.h"

namespace desktop {
namespace {

class HeadlessLoop : public PlatformLoop {
public:
    HeadlessLoop() = default;
    ~HeadlessLoop() override { useSoftwareShots(); }
    HeadlessLoop(const HeadlessLoop&) = delete;
    HeadlessLoop& operator=(const HeadlessLoop&) = delete;

    bool open(std::string& error) override {
        if (!window_->open({"Sudoku", kShotWidth, kShotHeight}, engine::platform::Renderer::Software, error)) {
            return false;
        }
        setScreenshotHook([this](const std::string& path, std::string& message) {
            engine::DrawList list;
            const engine::Size design = collectRunningScene(list);
            return window_->capture(list, design, kShotWidth, kShotHeight, path, message);
        });
        return true;
    }

    bool frame() override {
        runFrameStart();
        // The wall clock runs on while the frame loop is stopped (background).
        engine::Clock::advance(kFrameSeconds);
        engine::Director::getInstance()->mainLoop(static_cast<float>(kFrameSeconds));
        return !engine::Director::getInstance()->hasEnded();
    }

    // Headless without a script there is nothing to wait for: one frame more
    // after the one launch ran.
    void runUntilEnd() override { frame(); }

private:
    std::unique_ptr<engine::platform::Window> window_ = engine::platform::headless::createWindow();
};

}  // namespace

std::unique_ptr<PlatformLoop> makeHeadlessLoop() { return std::make_unique<HeadlessLoop>(); }

}  // namespace desktop

// Frames on virtual time: each frame moves the wall clock on by exactly 1/60 s
// and runs one engine frame of 1/60 s. Nothing is drawn.
#include "PlatformLoop.h"

#include "engine/Clock.h"
#include "engine/Director.h"

namespace desktop {
namespace {

class HeadlessLoop : public PlatformLoop {
public:
    bool open(std::string& /*error*/) override { return true; }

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
};

}  // namespace

std::unique_ptr<PlatformLoop> makeHeadlessLoop() { return std::make_unique<HeadlessLoop>(); }

}  // namespace desktop

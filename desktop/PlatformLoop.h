#pragma once
// The platform side of the runner: what drives frames. The headless loop runs
// on virtual time with no window; the window loop (WindowLoop.h) draws, takes
// real input and paces frames.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace desktop {

// The frame rate both loops run at; script time (`wait`) is counted in these frames.
inline constexpr double kFramesPerSecond = 60.0;
inline constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;

class PlatformLoop {
public:
    virtual ~PlatformLoop() = default;

    // Before launch: the window and its view, if any. False with a message on failure.
    virtual bool open(std::string& error) = 0;
    // One frame: advances time by one frame interval and runs the engine's frame.
    // False once the platform wants to stop (the window was closed).
    virtual bool frame() = 0;
    // Without a script: frames until the platform or the game ends the run.
    virtual void runUntilEnd() = 0;
    // How many frames were drawn and shown so far: a window draws only frames
    // whose picture changed; a headless run shows none.
    virtual std::uint64_t picturesShown() const { return 0; }
    // How many frames visited the scenes for their draw list: a window skips
    // the visit while nothing in the scene graph changed; a headless run makes none.
    virtual std::uint64_t scenesVisited() const { return 0; }

    // Runs at the start of every frame, before the engine's (the versus room's pump).
    void setFrameStart(std::function<void()> hook) { frameStart_ = std::move(hook); }

protected:
    void runFrameStart() const {
        if (frameStart_) frameStart_();
    }

private:
    std::function<void()> frameStart_;
};

std::unique_ptr<PlatformLoop> makeHeadlessLoop();

// The `shot FILE` command's hook, provided by the renderer. Returns false
// with a message when no picture could be written.
using ScreenshotHook = std::function<bool(const std::string& path, std::string& error)>;
void setScreenshotHook(ScreenshotHook hook);
bool takeScreenshot(const std::string& path, std::string& error);

}  // namespace desktop

/*
 * Keeps the one process-wide screenshot hook and forwards `shot` requests to it; setting a new
 * hook replaces the previous one.
 */
#include "PlatformLoop.h"

namespace desktop {
namespace {

// A function-local static is built on first use, so a hook set during another file's static
// initialisation finds it ready.
ScreenshotHook& screenshotHook() {
    static ScreenshotHook hook;
    return hook;
}

}  // namespace

void setScreenshotHook(ScreenshotHook hook) { screenshotHook() = std::move(hook); }

bool takeScreenshot(const std::string& path, std::string& error) {
    if (!screenshotHook()) {
        error = "this build has no screenshot hook (no picture written to " + path + ")";
        return false;
    }
    return screenshotHook()(path, error);
}

}  // namespace desktop

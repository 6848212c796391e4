#include "PlatformLoop.h"

namespace desktop {
namespace {

WindowLoopFactory& windowFactory()
{
    static WindowLoopFactory factory;
    return factory;
}

ScreenshotHook& screenshotHook()
{
    static ScreenshotHook hook;
    return hook;
}

}  // namespace

void setWindowLoopFactory(WindowLoopFactory factory) { windowFactory() = std::move(factory); }

std::unique_ptr<PlatformLoop> makeWindowLoop(const RunnerOptions& options)
{
    return windowFactory() ? windowFactory()(options) : nullptr;
}

void setScreenshotHook(ScreenshotHook hook) { screenshotHook() = std::move(hook); }

bool takeScreenshot(const std::string& path, std::string& error)
{
    if (!screenshotHook()) {
        error = "this build has no screenshot hook (no picture written to " + path + ")";
        return false;
    }
    return screenshotHook()(path, error);
}

}  // namespace desktop

// The page's clock, data folder, HTTP and pictures in memory.
#include <emscripten.h>

#include "engine/platform/Platform.h"

namespace engine::platform {

double monotonicSeconds() { return emscripten_get_now() / 1000.0; }

// The page never sleeps: the browser calls each frame when it is due.
void sleepSeconds(double /*seconds*/) {}

// The data folder is a folder of the page's memory file system, kept in the
// browser's storage by the page (web/).
std::string defaultDataFolder(const std::string& folderName) { return "/data/" + folderName + "/"; }

namespace {

// Pictures are drawn by the page's canvas only; the browser takes screenshots.
class NoPicture : public Picture {
public:
    bool ok() const override { return false; }
    const std::string& error() const override { return error_; }
    void draw(const DrawList& /*list*/, const Size& /*design*/, const Color3B& /*background*/) override {}
    Color4B pixel(int /*x*/, int /*y*/) const override { return {0, 0, 0, 0}; }
    bool savePng(const std::string& /*path*/, std::string& error) const override {
        error = error_;
        return false;
    }

private:
    std::string error_ = "the page draws only into its canvas (take screenshots with the browser)";
};

}  // namespace

std::unique_ptr<Picture> createPicture(int /*width*/, int /*height*/) { return std::make_unique<NoPicture>(); }

}  // namespace engine::platform

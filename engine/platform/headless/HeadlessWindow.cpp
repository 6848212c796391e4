/*
 * Implements the window interface without a screen: opening only records the requested size,
 * presenting discards the draw list, and event calls return at once. Capturing is the one
 * operation that draws, through an in-memory picture kept as a member.
 */
#include "engine/platform/headless/HeadlessWindow.h"

#include "engine/DrawList.h"

namespace engine::platform::headless {
namespace {

class HeadlessWindow : public Window {
public:
    bool open(const WindowOptions& options, Renderer /*renderer*/, std::string& /*error*/) override {
        size_ = {static_cast<float>(options.width), static_cast<float>(options.height)};
        return true;
    }
    bool pollEvent(InputEvent& /*event*/) override { return false; }
    bool waitEvent(double /*seconds*/) override { return false; }
    Size sizeInPoints() const override { return size_; }
    // Points and pixels are the same here, so the density is always 1.
    Size sizeInPixels() const override { return size_; }
    void present(const DrawList& /*list*/, const render::PixelMapping& /*mapping*/) override {}

    bool capture(const DrawList& list, const Size& design, int width, int height, const std::string& path,
                 std::string& error) override {
        // Kept between captures of one size, so pictures are decoded into it once.
        if (!picture_ || width != pictureWidth_ || height != pictureHeight_) {
            // A picture that could not be made is kept too, so another capture at the same size
            // reports its error again without a new attempt.
            picture_ = createPicture(width, height);
            pictureWidth_ = width;
            pictureHeight_ = height;
        }
        if (!picture_->ok()) {
            error = picture_->error();
            return false;
        }
        // Black matches what a window clears to before it draws.
        picture_->draw(list, design, Color3B::BLACK);
        return picture_->savePng(path, error);
    }

    std::string rendererName() const override { return "none"; }

private:
    Size size_;
    std::unique_ptr<Picture> picture_;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
};

}  // namespace

std::unique_ptr<Window> createWindow() { return std::make_unique<HeadlessWindow>(); }

}  // namespace engine::platform::headless

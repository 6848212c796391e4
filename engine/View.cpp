/*
 * Fits a design area into a frame of pixels and converts points between the two. Changes to the
 * frame size or the policy recompute the scales, the viewport and the effective design size
 * together, and both conversions read those results. A change of the effective design size also
 * marks the picture as changed.
 */
#include "engine/View.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {
namespace {
// What a scene covers follows the design size: a new one is a new picture.
class DesignSizeWatch {
public:
    // Holds a reference to the live size and a copy of its old value, so it must be constructed
    // before the size is modified; the destructor compares the two when the setter returns.
    explicit DesignSizeWatch(const Size& size) : size_(size), before_(size) {}
    ~DesignSizeWatch() {
        if (!(size_ == before_)) Node::markPictureChanged();
    }
    DesignSizeWatch(const DesignSizeWatch&) = delete;
    DesignSizeWatch& operator=(const DesignSizeWatch&) = delete;

private:
    const Size& size_;
    Size before_;
};
}  // namespace

View* View::create(const std::string& viewName) {
    return createAutoreleasedWith<View>(&View::initWithRect, viewName, Rect(0.0f, 0.0f, 480.0f, 800.0f));
}

View* View::createWithRect(const std::string& viewName, const Rect& rect) {
    return createAutoreleasedWith<View>(&View::initWithRect, viewName, rect);
}

bool View::initWithRect(const std::string& viewName, const Rect& rect) {
    // Both sides must be positive because refit() divides by them. Only the rectangle's size is
    // used; its origin is ignored.
    if (rect.size.width <= 0.0f || rect.size.height <= 0.0f) return false;
    viewName_ = viewName;
    frameSize_ = rect.size;
    designSize_ = requestedDesignSize_ = rect.size;
    viewport_ = Rect(Vec2::ZERO, rect.size);
    return true;
}

void View::setFrameSize(float width, float height) {
    if (width <= 0.0f || height <= 0.0f) return;
    const DesignSizeWatch watch(designSize_);
    frameSize_ = Size(width, height);
    // Until a policy is set, the design size simply follows the frame at scale 1.
    if (policy_ == ResolutionPolicy::UNKNOWN) {
        designSize_ = requestedDesignSize_ = frameSize_;
        scaleX_ = scaleY_ = 1.0f;
        viewport_ = Rect(Vec2::ZERO, frameSize_);
    } else {
        refit();
    }
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.0f || height <= 0.0f || policy == ResolutionPolicy::UNKNOWN) return;
    const DesignSizeWatch watch(designSize_);
    requestedDesignSize_ = Size(width, height);
    policy_ = policy;
    refit();
}

void View::refit() {
    // Starts again from the requested size, since the FIXED policies overwrite one side; otherwise
    // a later refit would build on an earlier result.
    designSize_ = requestedDesignSize_;
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    switch (policy_) {
    case ResolutionPolicy::NO_BORDER: sx = sy = std::max(sx, sy); break;
    case ResolutionPolicy::SHOW_ALL: sx = sy = std::min(sx, sy); break;
    case ResolutionPolicy::FIXED_WIDTH:
        sy = sx;
        designSize_.height = frameSize_.height / sx;
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        sx = sy;
        designSize_.width = frameSize_.width / sy;
        break;
    case ResolutionPolicy::EXACT_FIT:
    case ResolutionPolicy::UNKNOWN: break;
    }
    scaleX_ = sx;
    scaleY_ = sy;
    const float w = designSize_.width * sx;
    const float h = designSize_.height * sy;
    // Centres the area. A 320 x 480 design in a 480 x 800 frame under SHOW_ALL scales by 1.5 to
    // 480 x 720, leaving 40 pixels above and below; under NO_BORDER the origin's x is negative
    // instead.
    viewport_ = Rect((frameSize_.width - w) * 0.5f, (frameSize_.height - h) * 0.5f, w, h);
}

Vec2 View::convertFramePixelToDesign(const Vec2& pixel) const {
    const float x = (pixel.x - viewport_.origin.x) / scaleX_;
    const float yFromTop = (pixel.y - viewport_.origin.y) / scaleY_;
    // The frame's y runs down and the design's up, hence the subtraction from the height.
    return {x, designSize_.height - yFromTop};
}

Vec2 View::convertDesignToFramePixel(const Vec2& point) const {
    return {point.x * scaleX_ + viewport_.origin.x, (designSize_.height - point.y) * scaleY_ + viewport_.origin.y};
}

}  // namespace engine

#pragma once
// The rendering view: the frame (window or screen) in pixels and how the design
// resolution is fitted into it.
#include <string>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

enum class ResolutionPolicy {
    EXACT_FIT,     // stretched to the whole frame, each axis on its own
    NO_BORDER,     // uniform scale filling the frame, the overflow cropped
    SHOW_ALL,      // uniform scale showing everything, bars around
    FIXED_WIDTH,   // width fits; the design height follows the frame's aspect
    FIXED_HEIGHT,  // height fits; the design width follows the frame's aspect
    UNKNOWN,
};

class View : public Ref {
public:
    // Frame size defaults to 480 x 800 pixels, design size to the frame size.
    static View* create(const std::string& viewName);
    static View* createWithRect(const std::string& viewName, const Rect& rect);
    bool initWithRect(const std::string& viewName, const Rect& rect);

    const std::string& getViewName() const { return viewName_; }

    // Refits the design resolution under the current policy.
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }

    // UNKNOWN keeps the current fit.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    // Design points to frame pixels.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Where the design area lands in the frame, in pixels, origin top left.
    const Rect& getViewportRect() const { return viewport_; }

    // Frame pixel (origin top left, y down) to design point (origin bottom left, y up).
    Vec2 convertFramePixelToDesign(const Vec2& pixel) const;
    Vec2 convertDesignToFramePixel(const Vec2& point) const;

private:
    void refit();

    std::string viewName_;
    Size frameSize_{480.0f, 800.0f};
    Size designSize_{480.0f, 800.0f};
    Size requestedDesignSize_{480.0f, 800.0f};
    ResolutionPolicy policy_ = ResolutionPolicy::UNKNOWN;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    Rect viewport_{0.0f, 0.0f, 480.0f, 800.0f};
};

}  // namespace engine

/*
 * Rectangle and switch are independent: turning clipping off keeps the region for when it is
 * turned on again.
 */
#pragma once
// Draws its children clipped to a rectangle given in its own space.
#include "engine/Node.h"

namespace engine {

class ClippingRectNode : public Node {
public:
    static ClippingRectNode* create();
    static ClippingRectNode* create(const Rect& clippingRegion);
    bool initWithRegion(const Rect& clippingRegion);
    const char* kindName() const override { return "ClippingRectNode"; }

    // visit() reads the region, so a plain assignment here would leave DrawOnChange unaware of the
    // change and the old picture on screen.
    void setClippingRegion(const Rect& region) { setDrawn(region_, region); }
    const Rect& getClippingRegion() const { return region_; }
    void setClippingEnabled(bool enabled) { setDrawn(clippingEnabled_, enabled); }
    bool isClippingEnabled() const { return clippingEnabled_; }

    void visit(DrawList& list, const Transform& parentTransform) override;

private:
    Rect region_;
    bool clippingEnabled_ = true;
};

}  // namespace engine

/*
 * Updates a touch's positions so that the delta covers just the latest move.
 */
#include "engine/Touch.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location) {
    auto* touch = new Touch(id, location);
    touch->autorelease();
    return touch;
}

Vec2 Touch::getDelta() const {
    Vec2 delta = location_;
    delta.x = location_.x - previous_.x;
    delta.y = location_.y - previous_.y;
    return delta;
}

void Touch::moveTo(const Vec2& location) {
    // Must come first, or getDelta() would give zero.
    previous_ = location_;
    location_ = location;
}

}  // namespace engine

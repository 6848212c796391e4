#include "engine/Touch.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location) {
    auto* touch = new Touch(id, location);
    touch->autorelease();
    return touch;
}

Vec2 Touch::getDelta() const {
    Vec2 delta = _location;
    delta.x = _location.x - _previous.x;
    delta.y = _location.y - _previous.y;
    return delta;
}

void Touch::moveTo(const Vec2& location) {
    _previous = _location;
    _location = location;
}

}  // namespace engine

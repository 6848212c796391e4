/*
 * Defines the shared constants and the less trivial arithmetic of the geometry types. Rectangles
 * are mapped by transforming their corners and taking the bounds of the results.
 */
#include "engine/Types.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

const Vec2 Vec2::ZERO{0.0f, 0.0f};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};
const Size Size::ZERO{0.0f, 0.0f};
const Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color3B Color3B::GRAY{166, 166, 166};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};

float Vec2::length() const { return std::hypot(x, y); }

float Vec2::distance(const Vec2& other) const { return (*this - other).length(); }

// The tolerance applies to each axis separately and is inclusive.
bool Vec2::fuzzyEquals(const Vec2& other, float tolerance) const {
    return std::fabs(x - other.x) <= tolerance && std::fabs(y - other.y) <= tolerance;
}

// An empty rectangle still counts as a point: Rect::ZERO joined with (10, 10, 5, 5) gives (0, 0,
// 15, 15).
Rect Rect::unionWithRect(const Rect& r) const {
    const float minX = std::min(getMinX(), r.getMinX());
    const float minY = std::min(getMinY(), r.getMinY());
    const float maxX = std::max(getMaxX(), r.getMaxX());
    const float maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

Transform Transform::rotationClockwise(float degrees) {
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const auto cosine = static_cast<float>(std::cos(radians));
    const auto sine = static_cast<float>(std::sin(radians));
    // Clockwise with y up: (1,0) turns towards (0,-1).
    return {cosine, -sine, sine, cosine, 0.0f, 0.0f};
}

Rect Rect::bounding(const Vec2 (&points)[4]) {
    // Starts from a real point, not zero, so bounds away from the origin do not stretch to it.
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Vec2& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// All four corners are needed because a rotation can make any of them the extreme. Turned 90
// degrees clockwise, (0, 0, 4, 2) becomes (0, -4, 2, 4).
Rect Transform::applyToRect(const Rect& r) const {
    const Vec2 corners[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                             apply({r.getMaxX(), r.getMaxY()}), apply({r.getMinX(), r.getMaxY()})};
    return Rect::bounding(corners);
}

bool Transform::isInvertible() const { return std::fabs(a * d - b * c) > 1e-12f; }

Transform Transform::inverse() const {
    const float det = a * d - b * c;
    // Same limit as isInvertible(), which callers must ask to tell this fallback from a true
    // inverse.
    if (std::fabs(det) <= 1e-12f) return identity();
    const float inv = 1.0f / det;
    const float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
    // The offset goes back through the inverted matrix: scaling by 2 and moving x by 10 inverts to
    // scaling by 0.5 and moving by -5.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace engine

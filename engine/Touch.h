#pragma once
// One finger on the screen, in design space. The dispatcher keeps it up to date from
// touch-down to touch-up; listeners may retain it.
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    // Where the touch was before its last move (its start before the first move).
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    // getLocation() - getPreviousLocation().
    Vec2 getDelta() const;

    // Records a new location; the old one becomes the previous location.
    void moveTo(const Vec2& location);

private:
    Touch(int id, const Vec2& location) : id_(id), location_(location), previous_(location), start_(location) {}

    int id_;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace engine

#pragma once
// One finger on the screen, in design space. The dispatcher keeps it up to date from
// touch-down to touch-up; listeners may retain it.
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    // Where the touch was before its last move (its start before the first move).
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    // getLocation() - getPreviousLocation().
    Vec2 getDelta() const;

    // Records a new location; the old one becomes the previous location.
    void moveTo(const Vec2& location);

private:
    Touch(int id, const Vec2& location) : _id(id), _location(location), _previous(location), _start(location) {}

    int _id;
    Vec2 _location;
    Vec2 _previous;
    Vec2 _start;
};

}  // namespace engine

#pragma once
// A frame's draw list built only when it may differ from the last one built
// here: a window still showing that picture then has nothing to visit, compare
// or draw. Every change a visit would see moves Node::pictureGeneration(); an
// action stepping is counted as a change too.
#include <cstdint>

#include "engine/DrawList.h"

namespace engine {

class DrawOnChange {
public:
    // Visits the director's scenes into `list` (as Director::drawScene) and
    // returns true, unless nothing changed since the last visit made here:
    // then `list` is left alone and the result is false.
    bool build(DrawList& list);
    // The next build visits whatever changed (the window lost its picture).
    void forget() { built_ = false; }
    // Visits made by build, for measurements and tests.
    std::uint64_t visits() const { return visits_; }

private:
    bool built_ = false;
    std::uint64_t generation_ = 0;  // of the last visit
    std::uint64_t visits_ = 0;
};

}  // namespace engine

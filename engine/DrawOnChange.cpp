#include "engine/DrawOnChange.h"

#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/Node.h"

namespace engine {

bool DrawOnChange::build(DrawList& list) {
    Director* director = Director::getInstance();
    const std::uint64_t generation = Node::pictureGeneration();
    if (built_ && generation == generation_ && !director->getActionManager()->hasRunningActions()) return false;
    // Taken before the visit: a change made while drawing is seen next time.
    generation_ = generation;
    built_ = true;
    ++visits_;
    director->drawScene(list);
    return true;
}

}  // namespace engine

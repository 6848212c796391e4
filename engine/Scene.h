#pragma once
// The root of a screen's node tree; sized to the design resolution.
#include "engine/Director.h"
#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create() { return createAutoreleased<Scene>(); }
    bool init() override {
        setContentSize(Director::getInstance()->getWinSize());
        return true;
    }
    const char* kindName() const override { return "Scene"; }
};

}  // namespace engine

/*
 * Builds a placeholder layer that shows its own name, either as a bare node or wrapped in a scene.
 * Both use the same StandInLayer, whose initWithName does all the setup.
 */
#include "shell/StandIn.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "shell/SceneFactory.h"

namespace shell {
namespace {

// A layer that names a screen still to come.
class StandInLayer : public engine::Layer {
public:
    static StandInLayer* create(const std::string& screenName) {
        return engine::createAutoreleasedWith<StandInLayer>(&StandInLayer::initWithName, screenName);
    }
    bool initWithName(const std::string& screenName) {
        if (!Layer::init()) return false;
        setName(screenName);
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        engine::Label* label = engine::Label::createWithSystemFont(screenName, "Arial", 24.0f);
        // Half the window size on each axis: a 480 by 800 window puts the label at (240, 400).
        label->setPosition(win.width / 2.0f, win.height / 2.0f);
        addChild(label);
        return true;
    }
};

}  // namespace

engine::Node* standInLayer(const std::string& screenName) { return StandInLayer::create(screenName); }

engine::Scene* standInScene(const std::string& screenName) { return makeScene<StandInLayer>(screenName); }

}  // namespace shell

/*
 * Builds a bare scene showing a given name as its label, scaled to fit the screen, and forwards
 * requests for the main menu to the MainMenu factory.
 */
#include "app/PendingScreens.h"

#include "app/SafeareaManager.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "screens/MainMenu.h"

namespace pending {

engine::Scene* placeholderScene(const std::string& screenName)
{
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    const engine::Vec2 scale = SafeareaManager::getInstance()->getScreenScale();
    // The scale sits on the layer, so the label added to it is scaled along with it.
    layer->setScale(scale.x, scale.y);
    layer->setName(screenName);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Label* label = engine::Label::createWithSystemFont(screenName, "Arial", 24.0f);
    label->setPosition(win.width / 2.0f, win.height / 2.0f);
    layer->addChild(label);
    scene->addChild(layer);
    return scene;
}

engine::Scene* mainMenuScene() { return MainMenu::scene(); }

}  // namespace pending

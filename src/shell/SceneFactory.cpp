/*
 * Applies the shared safe-area scale to a screen's root layer, then attaches it to its scene.
 */
#include "shell/SceneFactory.h"

#include "shell/SafeareaManager.h"

namespace shell {

void addScreenLayer(engine::Scene* scene, engine::Node* layer) {
    const engine::Vec2 scale = SafeareaManager::getInstance()->getScreenScale();
    layer->setScale(scale.x, scale.y);
    scene->addChild(layer);
}

}  // namespace shell

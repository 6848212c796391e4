#pragma once
// The one scene factory: every screen's scene() is makeScene<ItsLayer>().
// It makes a new engine scene and one new layer through the layer's own
// create() (allocate, initialise, hand to the autorelease pool; nothing when
// the initialisation fails), scales the layer by the safe-area screen scale
// and adds it. A layer that fails leaves the scene empty.
#include <utility>

#include "engine/Scene.h"

namespace shell {

// Scales a screen's root layer by the safe-area screen scale and adds it to the scene.
void addScreenLayer(engine::Scene* scene, engine::Node* layer);

template <class Layer, class... Args>
engine::Scene* makeScene(Args&&... args) {
    engine::Scene* scene = engine::Scene::create();
    if (Layer* layer = Layer::create(std::forward<Args>(args)...)) addScreenLayer(scene, layer);
    return scene;
}

}  // namespace shell

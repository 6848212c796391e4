#pragma once
// The splash: a white page with the maker's logo for 2 seconds, then a
// 0.5 s fade into the cross-promotion screen or the main menu. Takes no
// touches or keys.
#include "engine/Layer.h"

namespace engine {
class Scene;
}

class InitScene : public engine::Layer {
public:
    static constexpr float kSplashSeconds = 2.0f;
    static constexpr float kFadeSeconds = 0.5f;  // the scene flow's fade

    static engine::Scene* scene();
    static InitScene* create() { return engine::createAutoreleased<InitScene>(); }

    bool init() override;
    const char* kindName() const override { return "InitScene"; }

    // Called by the logo's action sequence when the splash time is over.
    void endSplash(engine::Node* logo);
};

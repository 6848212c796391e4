#pragma once
// The splash: a white page with the maker's logo for 2 seconds, then a
// 0.5 s fade into the cross-promotion screen or the main menu. Takes no
// touches or keys.
#include <optional>

#include "engine/Layer.h"
#include "shell/Services.h"

namespace engine {
class Scene;
}

class InitScene : public engine::Layer {
public:
    static constexpr float kSplashSeconds = 2.0f;
    static constexpr float kFadeSeconds = 0.5f;  // the scene flow's fade

    // The sound setting and the versus record come from the services' store,
    // the first (silent) effect plays on their sound.
    static engine::Scene* scene(const shell::Services& services);
    static InitScene* create(const shell::Services& services) {
        return engine::createAutoreleasedWith<InitScene>(&InitScene::initWith, services);
    }

    bool initWith(const shell::Services& services);
    const char* kindName() const override { return "InitScene"; }

    // Called by the logo's action sequence when the splash time is over.
    void endSplash(engine::Node* logo);

private:
    std::optional<shell::Services> m_services;
};

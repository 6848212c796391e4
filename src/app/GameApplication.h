#pragma once
// The one application object: answers the platform's events, fits the
// 480 x 800 design area to the screen and starts the first scene.
#include "engine/Application.h"

namespace engine {
class Scene;
}

constexpr float DESIGN_WIDTH = 480.0f;
constexpr float DESIGN_HEIGHT = 800.0f;

class GameApplication : public engine::Application {
public:
    GameApplication() = default;
    // Shuts the audio engine down.
    ~GameApplication() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationScreenSizeChanged(int width, int height) override;

    // The first scene of a start: terms agreement, consent, or the splash.
    static engine::Scene* createFirstScene();
};

#pragma once
// The one application object: answers the platform's events, fits the
// 480 x 800 design area to the screen and starts the first scene.
#include "engine/Application.h"

namespace engine {
class Scene;
}
namespace shell {
struct Services;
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

    // The first scene of a start: terms agreement, consent, or the splash,
    // as the services' store and bridge say.
    static engine::Scene* createFirstScene(const shell::Services& services);

    // Whether the launch opens the audio device before the first scene. The
    // phone's load hook switches it on. It stays off for the desktop runner,
    // which opens the device itself (and, headless, leaves it closed on purpose),
    // and for tests. Opening is harmless when the device is already open, and
    // without a sound device the game simply stays silent.
    static void setOpensAudioDevice(bool opens);
    static bool opensAudioDevice();
};

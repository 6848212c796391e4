#include "app/AppOwner.h"

#include <memory>

#include "app/GameApplication.h"
#include "engine/AudioEngine.h"

namespace {
std::unique_ptr<GameApplication>& owner() {
    // The application shuts the audio engine down when it goes, so the audio
    // engine and its device state are made first (any query brings the state
    // up) and therefore outlive the owner at process exit, also when the
    // device is only opened later, at launch.
    static std::unique_ptr<GameApplication> application =
        (static_cast<void>(engine::AudioEngine::getInstance().isDeviceOpen()), nullptr);
    return application;
}
}  // namespace

void createApplication() {
    // The previous object goes first, so that only one application lives at a time.
    owner().reset();
    owner() = std::make_unique<GameApplication>();
}

void destroyApplication() { owner().reset(); }

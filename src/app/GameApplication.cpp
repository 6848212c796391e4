/*
 * Takes the game from launch to its first scene and answers the platform's pause, resume and
 * resize events. Launch has a fixed order: the screens are wired, the view gets its design size,
 * the consent state is checked and the audio device may be opened, and only then is the first
 * scene built, since it depends on all of these. Going to the background and coming back are
 * mirror images for animation and audio.
 */
#include "app/GameApplication.h"

#include "app/FirstScene.h"
#include "app/ScreenSizeRule.h"
#include "app/ScreenWiring.h"
#include "bridge/SudokuNetwork.h"
#include "consent/GdprManager.h"
#include "data/hDataManager.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "shell/SceneFlow.h"
#include "shell/Services.h"

namespace {
// Kept outside the object because the load hook sets it before the application is created.
bool opensAudioDeviceAtLaunch = false;
}  // namespace

void GameApplication::setOpensAudioDevice(bool opens) { opensAudioDeviceAtLaunch = opens; }

bool GameApplication::opensAudioDevice() { return opensAudioDeviceAtLaunch; }

GameApplication::~GameApplication() { engine::AudioEngine::getInstance().closeDevice(); }

void GameApplication::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
    // Every scene switch from here on goes through the flow, to the real
    // screens, built with the game's services. The save store is made here at
    // the latest, which also fixes the notice language: a language reported
    // after this changes nothing.
    const shell::Services services = gameServices();
    wireScreens(services);
    engine::Director* director = engine::Director::getInstance();
    // A view that the host has already set is kept; one is created only when there is none.
    if (director->getOpenGLView() == nullptr) {
        director->setOpenGLView(engine::View::create("sudoku"));
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    director->getOpenGLView()->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT,
                                                       engine::ResolutionPolicy::EXACT_FIT);
    // Has to come before createFirstScene, which reads m_bGdprOn from the same manager.
    GdprManager::getInstance()->checkGdprOn();
    // Sounds preload only into an open device, and the first scene already
    // brings the sound service up.
    if (opensAudioDevice()) engine::AudioEngine::getInstance().openDevice();
    director->runWithScene(createFirstScene(services));
    return true;
}

engine::Scene* GameApplication::createFirstScene(const shell::Services& services) {
    // Only the one bit counts; other bits set in the stored value do not pass for an agreement.
    const bool termsAgreed = (services.store.Load_InitData() & hDataManager::kInitPersonalInfoBit) != 0;
    const int language = services.bridge.m_iLanguage;
    const bool gdprOn = GdprManager::getInstance()->m_bGdprOn;
    // The agreement comes before the consent: with the terms not agreed, language 1 and gdprOn
    // true, the Agreement scene is built.
    switch (chooseFirstScene(termsAgreed, language, gdprOn)) {
    case FirstScene::Agreement: return flow::buildScene(flow::Screen::Agreement);
    case FirstScene::Consent: return flow::buildScene(flow::Screen::Consent);
    case FirstScene::Splash: break;
    }
    return flow::buildScene(flow::Screen::Splash);
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    // Saved on the way out, because a phone may end a process in the background without calling it
    // again.
    gameServices().store.SaveAdmobTime();
    auto& audio = engine::AudioEngine::getInstance();
    audio.pauseMusic();
    audio.pauseAllEffects();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    auto& audio = engine::AudioEngine::getInstance();
    audio.resumeMusic();
    audio.resumeAllEffects();
}

void GameApplication::applicationScreenSizeChanged(int width, int height) {
    engine::View* view = engine::Director::getInstance()->getOpenGLView();
    const FrameSize frame = view ? FrameSize{view->getFrameSize().width, view->getFrameSize().height} : FrameSize{};
    // The view is used unchecked below, so screenSizeChangeApplies must return false whenever it
    // is told that there is no view.
    if (!screenSizeChangeApplies(width, height, view != nullptr, frame)) return;
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    engine::ResolutionPolicy policy = view->getResolutionPolicy();
    // A policy already chosen survives the resize; only a view that has none yet falls back to the
    // launch's stretch.
    if (policy == engine::ResolutionPolicy::UNKNOWN) policy = engine::ResolutionPolicy::EXACT_FIT;
    // Set again after the new frame size, because the fit of the design area depends on both.
    view->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT, policy);
}

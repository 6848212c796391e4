/*
 * Builds the splash layer and uses the start to apply stored settings: the music volume follows
 * the sound setting, and the versus record goes to the host. A delay on the logo then ends in
 * endSplash, which reports the end to the host and moves on through the scene flow.
 */
#include "app/InitScene.h"

#include "app/GameApplication.h"
#include "bridge/SudokuNetwork.h"
#include "data/HostMessage.h"
#include "data/hDataManager.h"
#include "engine/Action.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "promo/MoreManager.h"
#include "shell/SafeareaManager.h"
#include "shell/SceneFactory.h"
#include "shell/SceneFlow.h"
#include "shell/hSound.h"

engine::Scene* InitScene::scene(const shell::Services& services) { return shell::makeScene<InitScene>(services); }

bool InitScene::initWith(const shell::Services& services) {
    if (!Layer::init()) return false;
    // The services arrive only now, after construction, which is why the member is an optional;
    // the code below reads the store and sound through it.
    m_services.emplace(services);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 centre(win.width / 2.0f, win.height / 2.0f);

    engine::Sprite* page = engine::Sprite::create();
    // The sprite has no image, so its size must be given by hand; the background scale then
    // stretches it around the centre.
    page->setTextureRect(engine::Rect(0.0f, 0.0f, DESIGN_WIDTH, DESIGN_HEIGHT));
    page->setPosition(centre);
    addChild(page);
    const engine::Vec2 bgScale = SafeareaManager::getInstance()->getBgScale();
    page->setScale(bgScale.x, bgScale.y);

    engine::Sprite* logo = engine::Sprite::create("etc/CI_velmora.png");
    logo->setPosition(centre);
    addChild(logo);
    logo->runAction(
        engine::Sequence::create(engine::DelayTime::create(kSplashSeconds),
                                 engine::CallFuncN::create([this](engine::Node* node) { endSplash(node); })));

    hDataManager& store = m_services->store;
    // Sound switched off is expressed as volume 0, set before the first effect is played.
    engine::AudioEngine::getInstance().setMusicVolume(store.Load_Sound() ? 1.0f : 0.0f);
    const hDataManager::MultiScore score = store.Load_MultiScore();
    SudokuNetwork::JniMessage(hostmsg::kMsgMultiScore, score.win, score.lose);
    m_services->sound.Sound_Etc("sound/nosound2.ogg");
    return true;
}

void InitScene::endSplash(engine::Node* /*logo*/) {
    SudokuNetwork::JniMessage(hostmsg::kMsgSplashEnd, 0);
    flow::goTo(MoreManager::getInstance()->isMoreViewOk() ? flow::Screen::MoreGames : flow::Screen::MainMenu,
               flow::Switch::Fade);
}

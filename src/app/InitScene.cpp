#include "app/InitScene.h"

#include "app/GameApplication.h"
#include "app/PendingScreens.h"
#include "app/SafeareaManager.h"
#include "app/hSound.h"
#include "bridge/SudokuNetwork.h"
#include "data/hDataManager.h"
#include "engine/Action.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Transition.h"
#include "promo/MoreManager.h"
#include "promo/MoreScene.h"

engine::Scene* InitScene::scene()
{
    engine::Scene* scene = engine::Scene::create();
    if (InitScene* layer = InitScene::create()) {
        const engine::Vec2 scale = SafeareaManager::getInstance()->getScreenScale();
        layer->setScale(scale.x, scale.y);
        scene->addChild(layer);
    }
    return scene;
}

bool InitScene::init()
{
    if (!Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 centre(win.width / 2.0f, win.height / 2.0f);

    engine::Sprite* page = engine::Sprite::create();
    page->setTextureRect(engine::Rect(0.0f, 0.0f, DESIGN_WIDTH, DESIGN_HEIGHT));
    page->setPosition(centre);
    addChild(page);
    const engine::Vec2 bgScale = SafeareaManager::getInstance()->getBgScale();
    page->setScale(bgScale.x, bgScale.y);

    engine::Sprite* logo = engine::Sprite::create("etc/CI_velmora.png");
    logo->setPosition(centre);
    addChild(logo);
    logo->runAction(engine::Sequence::create(
        engine::DelayTime::create(kSplashSeconds),
        engine::CallFuncN::create([this](engine::Node* node) { endSplash(node); })));

    hDataManager* store = hDataManager::SharedInstance();
    engine::AudioEngine::getInstance().setMusicVolume(store->Load_Sound() ? 1.0f : 0.0f);
    const hDataManager::MultiScore score = store->Load_MultiScore();
    SudokuNetwork::JniMessage(SudokuNetwork::kMsgMultiScore, score.win, score.lose);
    hSound::SharedInstance()->Sound_Etc("sound/nosound2.ogg");
    return true;
}

void InitScene::endSplash(engine::Node* /*logo*/)
{
    SudokuNetwork::JniMessage(49, 0);
    engine::Scene* next = MoreManager::getInstance()->isMoreViewOk() ? MoreScene::scene()
                                                                      : pending::mainMenuScene();
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kFadeSeconds, next));
}

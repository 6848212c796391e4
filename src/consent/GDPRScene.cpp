#include "consent/GDPRScene.h"

#include "app/InitScene.h"
#include "bridge/SudokuNetwork.h"
#include "consent/ConsentPanel.h"
#include "consent/GdprManager.h"
#include "engine/Director.h"
#include "engine/Scene.h"

engine::Scene* GDPRScene::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    if (GDPRScene* layer = GDPRScene::create()) scene->addChild(layer);
    return scene;
}

bool GDPRScene::init()
{
    if (!SBLayer::init()) return false;
    setName("GDPRScene");
    SudokuNetwork::JniMessage(126, 0);
    SudokuNetwork::JniMessage(124, 0);
    consent::addConsentPanel(*this, 255);
    Button* detail = Button::create(consent::kDetailImage, [this](Button* b) { callback_btn(b, BTN_DETAIL); });
    consent::placeButton(*this, detail, 0.81f, 0.46f);
    addButton(detail);
    Button* agree = Button::create(kAgreeImage, [this](Button* b) { callback_btn(b, BTN_AGREE); });
    consent::placeButton(*this, agree, 0.5f, 0.34f);
    addButton(agree);
    return true;
}

void GDPRScene::callback_btn(Button* /*button*/, TAG_BTN tag)
{
    switch (tag) {
    case BTN_DETAIL:
        GdprManager::getInstance()->goDetailView();
        break;
    case BTN_AGREE:
        GdprManager::getInstance()->setAgree();
        engine::Director::getInstance()->replaceScene(InitScene::scene());
        break;
    case BTN_BACK:
    case BTN_DISAGREE:
        engine::Director::getInstance()->end();
        break;
    }
}

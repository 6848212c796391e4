/*
 * Builds a full-screen consent question and turns its buttons into the next step of the start.
 * init() sends two host messages before it adds the panel and the buttons, and callback_btn() then
 * stores the answer and moves on, opens the details or ends the app.
 */
#include "consent/GDPRScene.h"

#include "bridge/SudokuNetwork.h"
#include "consent/ConsentPanel.h"
#include "consent/GdprManager.h"
#include "engine/Director.h"
#include "data/HostMessage.h"
#include "engine/Scene.h"
#include "shell/SceneFactory.h"
#include "shell/SceneFlow.h"

engine::Scene* GDPRScene::createScene() { return shell::makeScene<GDPRScene>(); }

bool GDPRScene::init() {
    if (!SBLayer::init()) return false;
    setName("GDPRScene");
    SudokuNetwork::JniMessage(hostmsg::kMsgBackToScreen, 0);
    SudokuNetwork::JniMessage(hostmsg::kMsgFullScreenEntered, 0);
    consent::addConsentPanel(*this, 255);
    Button* detail = Button::create(consent::kDetailImage, [this](Button* b) { callback_btn(b, BTN_DETAIL); });
    consent::placeButton(*this, detail, 0.81f, 0.46f);
    addButton(detail);
    Button* agree = Button::create(kAgreeImage, [this](Button* b) { callback_btn(b, BTN_AGREE); });
    consent::placeButton(*this, agree, 0.5f, 0.34f);
    addButton(agree);
    return true;
}

void GDPRScene::callback_btn(Button* /*button*/, TAG_BTN tag) {
    switch (tag) {
    case BTN_DETAIL: GdprManager::getInstance()->goDetailView(); break;
    case BTN_AGREE:
        GdprManager::getInstance()->setAgree();
        flow::goTo(flow::Screen::Splash);
        break;
    // Leaving stores no answer, so GDPR_CHECK_ON keeps its value and checkGdprOn() decides afresh
    // at the next start.
    case BTN_BACK:
    case BTN_DISAGREE: engine::Director::getInstance()->end(); break;
    }
}

#include "consent/ConsentPanel.h"

#include "consent/Button.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

namespace consent {

PanelParts addConsentPanel(engine::Layer& layer, unsigned char backdropOpacity) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* backdrop = engine::Sprite::create();
    backdrop->setTextureRect({0.0f, 0.0f, win.width, win.height});
    backdrop->setColor({0, 0, 0});
    backdrop->setOpacity(backdropOpacity);
    backdrop->setPosition(win.width / 2.0f, win.height / 2.0f);
    layer.addChild(backdrop);

    engine::Sprite* panel = engine::Sprite::create(kPanelImage);
    panel->setPosition(win.width / 2.0f, win.height / 2.0f);
    layer.addChild(panel, kPanelZ);

    PanelParts parts;
    parts.title = engine::Sprite::create(kTitleImage);
    parts.title->setPosition(0.5f * win.width, 0.72f * win.height);
    layer.addChild(parts.title, kPanelZ);
    parts.text = engine::Sprite::create(kTextImage);
    parts.text->setPosition(0.5f * win.width, 0.58f * win.height);
    layer.addChild(parts.text, kPanelZ);
    return parts;
}

void placeButton(engine::Layer& layer, Button* button, float xFraction, float yFraction) {
    if (button == nullptr) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    button->setPosition(xFraction * win.width, yFraction * win.height);
    layer.addChild(button, kButtonZ);
}

}  // namespace consent

/*
 * Lays out the pieces shared by the consent screens, placing them by fractions of the layer's size
 * so that they follow the window. On a 480 by 800 layer the title is centred at x 240, y 576.
 */
#include "consent/ConsentPanel.h"

#include "consent/Button.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

namespace consent {

PanelParts addConsentPanel(engine::Layer& layer, unsigned char backdropOpacity) {
    const engine::Size area = layer.getContentSize();
    engine::Sprite* backdrop = engine::Sprite::create();
    backdrop->setTextureRect({0.0f, 0.0f, area.width, area.height});
    backdrop->setColor({0, 0, 0});
    backdrop->setOpacity(backdropOpacity);
    backdrop->setPosition(area.width / 2.0f, area.height / 2.0f);
    layer.addChild(backdrop);

    engine::Sprite* panel = engine::Sprite::create(kPanelImage);
    panel->setPosition(area.width / 2.0f, area.height / 2.0f);
    // The panel shares its z with the title and text, so it must be added before them to be drawn
    // beneath.
    layer.addChild(panel, kPanelZ);

    PanelParts parts;
    parts.title = engine::Sprite::create(kTitleImage);
    parts.title->setPosition(0.5f * area.width, 0.72f * area.height);
    layer.addChild(parts.title, kPanelZ);
    parts.text = engine::Sprite::create(kTextImage);
    parts.text->setPosition(0.5f * area.width, 0.58f * area.height);
    layer.addChild(parts.text, kPanelZ);
    return parts;
}

void placeButton(engine::Layer& layer, Button* button, float xFraction, float yFraction) {
    // Button::create gives null when the normal image is missing, so its result can be passed
    // straight in and is then skipped.
    if (button == nullptr) return;
    const engine::Size area = layer.getContentSize();
    button->setPosition(xFraction * area.width, yFraction * area.height);
    layer.addChild(button, kButtonZ);
}

}  // namespace consent

// The three hint popups of the popup layer: the daily gift, the first
// out-of-hints offer and the hint shop.
#include "shell/hSound.h"
#include "bridge/SudokuNetwork.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "screens/PopupLayer.h"
#include "screens/PopupRules.h"

// Shows the daily gift but adds no hint to the store itself. Its OK button carries id 131, the
// plain close of callback_btn(), which sends no host message in this mode.
void PopupLayer::getItemDay() {
    const float w = m_winSize.width;
    const float h = m_winSize.height;
    m_iPopupMode = popup::kModeDailyHint;
    services().sound.Sound_Etc("sound/Multi_win_gethint.ogg");
    addWindow(engine::Size(394, 343), engine::Vec2(w / 2, h / 2), 1);
    addContent("item/text_everyday.png", engine::Vec2(w / 2, 525), 4);
    engine::Sprite* hint = addContent("item/item01.png", engine::Vec2(w / 2, 457), 4);
    // The hint picture blinks once a second for as long as the popup is open.
    hint->runAction(engine::RepeatForever::create(engine::Blink::create(1.0f, 1)));
    addContent("item/item00.png", engine::Vec2(w / 2, 392), 4);
    addContent("item/+1.png", engine::Vec2(312, 356), 4);
    addContent("popup/ok.png", engine::Vec2(w / 2, 284), 4, 131);
}

// The offer for a player who has run out for the first time. OK (132) opens the social page and
// accepts the free offer, while the cross (131) closes without taking it. It uses the pause mode,
// so the back key is handled as in the pause popup.
void PopupLayer::getItemFirstZero() {
    const float w = m_winSize.width;
    const float h = m_winSize.height;
    m_iPopupMode = popup::kModePause;
    addWindow(engine::Size(391, 340), engine::Vec2(w / 2, h / 2), 1);
    addContent("item/text_getitem.png", engine::Vec2(w / 2, 520), 3);
    addContent("item/facebook_like.png", engine::Vec2(151, 404), 3);
    addContent("item/arrow.png", engine::Vec2(265, 407), 3);
    addContent("item/item01.png", engine::Vec2(336, 447), 3)->setScale(0.8f);
    addContent("item/item00.png", engine::Vec2(336, 392), 3)->setScale(0.8f);
    addContent("item/max.png", engine::Vec2(387, 365), 3);
    addContent("popup/ok.png", engine::Vec2(w / 2, 284), 4, 132);
    addContent("popup/close.png", engine::Vec2(439, 572), 4, 131);
}

void PopupLayer::getItemZero() {
    const float w = m_winSize.width;
    const float h = m_winSize.height;
    m_iPopupMode = popup::kModePause;
    addWindow(engine::Size(411, 400), engine::Vec2(w / 2, h / 2 - 30), 1);
    addContent("popup/close.png", engine::Vec2(450, 575), 4, 131);
    addContent("item/text_hintshop.png", engine::Vec2(w / 2, 500), 3);
    // Each row ties a picture to its offset from the middle, its button id and its price index. On
    // a 480 wide screen the buttons stand at 150 and 330. The ids 139 and 140 must match the
    // purchase cases in callback_btn().
    const struct {
        const char* image;
        float dx;
        int id;
        int pack;
    } packs[] = {{"item/hint5.png", -90, 139, 0}, {"item/hint70.png", 90, 140, 1}};
    for (const auto& pack : packs) {
        engine::Sprite* button = addContent(pack.image, engine::Vec2(w / 2 + pack.dx, h / 2 - 80), 4, pack.id);
        engine::Label* price = engine::Label::createWithSystemFont(services().bridge.inappPrice(pack.pack), "", 30);
        // The price is a child of its button, so 86, 45 counts from the button's corner, not the
        // screen's.
        price->setPosition(86, 45);
        button->addChild(price);
    }
}

/*
 * Builds the sprites, the digit picture names and the click that the menu screens share.
 */
#include "screens/ScreenParts.h"

#include "shell/SafeareaManager.h"
#include "shell/hSound.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

namespace screens {

engine::Sprite* addSprite(engine::Node* parent, const std::string& image, float x, float y, int depth) {
    engine::Sprite* sprite = engine::Sprite::create(image);
    sprite->setPosition(x, y);
    parent->addChild(sprite, depth);
    return sprite;
}

engine::Sprite* addBackground(engine::Node* parent, const std::string& image, int depth) {
    engine::Sprite* sprite = engine::Sprite::create(image);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 scale = SafeareaManager::getInstance()->getBgScale();
    sprite->setPosition(win.width / 2.0f, win.height / 2.0f);
    // Each axis has its own factor, so the picture may be stretched out of proportion.
    sprite->setScale(scale.x, scale.y);
    parent->addChild(sprite, depth);
    return sprite;
}

// The index is the digit itself: with the prefix "select/star_num", entry 7 is
// "select/star_num7.png".
DigitImages digitImages(const std::string& prefix) {
    DigitImages images;
    for (int digit = 0; digit < 10; ++digit)
        images[static_cast<std::size_t>(digit)] = prefix + std::to_string(digit) + ".png";
    return images;
}

void click(hSound& sound) { sound.Sound_Etc(kClickSound); }

}  // namespace screens

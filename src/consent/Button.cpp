/*
 * Builds a button from image files or ready nodes, switches its pressed look and runs its stored
 * function. Every create overload ends in initWithNode, which refuses a null normal image. The
 * button does not listen for touches itself: its owner tests getRect, then calls setClick and
 * callback.
 */
#include "consent/Button.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"

namespace {

// A sprite from the file; null for an empty name or a file that is not there.
engine::Sprite* imageNode(const std::string& file) {
    if (file.empty() || !engine::FileUtils::getInstance().isFileExist(file)) return nullptr;
    return engine::Sprite::create(file);
}

void dim(engine::Node* node, bool pressed) {
    // Must be tested first, or 999 would be taken as an opacity below.
    if (node->getTag() == Button::kUntouchedTag) return;
    if (node->getTag() < 0) {
        node->setOpacity(pressed ? Button::kPressedOpacity : 255);
    } else {
        // A tag of 0 or more is the node's resting opacity, and the node vanishes while pressed:
        // tag 180 gives 180 at rest and 0 pressed, and tag 300 is capped at 255.
        node->setOpacity(pressed ? 0 : static_cast<std::uint8_t>(std::min(node->getTag(), 255)));
    }
}

}  // namespace

Button* Button::create(const std::string& normal, Callback fn) { return create(normal, std::string(), std::move(fn)); }

Button* Button::create(const std::string& normal, const std::string& click, Callback fn) {
    return engine::createAutoreleasedWith<Button>(&Button::initWithFile, normal, click, std::move(fn));
}

Button* Button::create(engine::Node* normal, Callback fn) { return create(normal, nullptr, std::move(fn)); }

Button* Button::create(engine::Node* normal, engine::Node* click, Callback fn) {
    return engine::createAutoreleasedWith<Button>(&Button::initWithNode, normal, click, std::move(fn));
}

bool Button::initWithFile(const std::string& normal, const std::string& click, Callback fn) {
    return initWithNode(imageNode(normal), imageNode(click), std::move(fn));
}

bool Button::initWithNode(engine::Node* normal, engine::Node* click, Callback fn) {
    if (normal == nullptr || !Node::init()) return false;
    normal_ = normal;
    addChild(normal_);
    if (click != nullptr) {
        click_ = click;
        click_->setVisible(false);
        addChild(click_);
    }
    fn_ = std::move(fn);
    return true;
}

void Button::setClick(bool pressed) {
    if (normal_ == nullptr) return;
    if (click_ != nullptr) {
        normal_->setVisible(!pressed);
        click_->setVisible(pressed);
        return;
    }
    dim(normal_, pressed);
    // Reaches direct children only, each following its own tag.
    for (engine::Node* child : normal_->getChildren()) dim(child, pressed);
}

void Button::setSprite(const std::string& normal, const std::string& click) {
    // The old images are removed before their pointers are overwritten. If the new normal image is
    // missing, normal_ becomes null, which the other methods check for.
    if (normal_ != nullptr) removeChild(normal_);
    if (click_ != nullptr) removeChild(click_);
    normal_ = imageNode(normal);
    click_ = imageNode(click);
    if (normal_ != nullptr) addChild(normal_);
    if (click_ != nullptr) {
        click_->setVisible(false);
        addChild(click_);
    }
}

void Button::swapButton() {
    if (normal_ == nullptr || click_ == nullptr) return;
    // Flipping both flags and then exchanging the pointers leaves the newly shown image as
    // normal_, so a later setClick(false) keeps it on screen.
    normal_->setVisible(!normal_->isVisible());
    click_->setVisible(!click_->isVisible());
    std::swap(normal_, click_);
}

void Button::setButtonAction(engine::Action* onNormal, engine::Action* onClick) {
    if (normal_ == nullptr || click_ == nullptr) return;
    if (onNormal != nullptr) normal_->runAction(onNormal);
    if (onClick != nullptr) click_->runAction(onClick);
}

engine::Rect Button::getRect() const {
    if (normal_ == nullptr) return {};
    // Measured on normal_ even while the click image is showing, so the hit area does not change
    // during a press.
    return getNodeToWorldTransform().applyToRect(normal_->getBoundingBox());
}

void Button::callback() {
    // Calling an empty std::function would throw.
    if (fn_) fn_(this);
}

/*
 * Turns touches into menu item selection and call-backs, and lays items out in a column or row. A
 * touch passes from the menu's listener to touchBegan(), which picks an item and starts tracking;
 * touchMoved() moves the highlight, and touchEnded() activates the item under the finger.
 * selectedItem_ and tracking_ carry this state between the calls, and leaving the scene or
 * removing the selected item resets both. Items keep their own selected and enabled flags, from
 * which sprite items derive the image to show.
 */
#include "engine/Menu.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Touch.h"

namespace engine {

// --- MenuItem ------------------------------------------------------------------

MenuItem::MenuItem() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

MenuItem* MenuItem::create(Callback callback) {
    return createAutoreleasedWith<MenuItem>(&MenuItem::initWithCallback, std::move(callback));
}

bool MenuItem::initWithCallback(Callback callback) {
    if (!Node::init()) return false;
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The call-back may remove the menu (and this item) from the scene.
    RefPtr<MenuItem> keepAlive(this);
    // Running a copy keeps the function object intact even if callback_ is replaced during the
    // call.
    Callback callback = callback_;
    callback(this);
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }
void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

// --- MenuItemSprite ------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    return createAutoreleasedWith<MenuItemSprite>(&MenuItemSprite::initWithNodes, normal, selected, disabled,
                                                  std::move(callback));
}

bool MenuItemSprite::initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback) {
    // The normal image is required, as it gives the item its size; the other two may be null, and
    // the normal image then stands in for them.
    if (!normal || !initWithCallback(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int z) {
    // Setting the same node again must stop here, or it would be removed and cleaned up before
    // being added back.
    if (slot == image) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        // Anchored at its lower left corner and placed at the origin, the image fills the item's
        // box from that corner, whatever anchor it came with.
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        image->setPosition(Vec2::ZERO);
        addChild(image, z);
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, 0);
    // The touch area follows the normal image; the selected and disabled images do not change it.
    // Without a normal image the last size stays.
    if (normal_) setContentSize(normal_->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image, 0);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, 0);
    updateImagesVisibility();
}

// Picks one image and hides the others. Disabled wins over selected: an item that is both shows
// its disabled image or, lacking one, the normal image, and not the selected one.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = normal_;
    if (!isEnabled() && disabled_)
        shown = disabled_;
    else if (isEnabled() && isSelected() && selectedImage_)
        shown = selectedImage_;
    for (Node* image : {normal_, selectedImage_, disabled_}) {
        if (image) image->setVisible(image == shown);
    }
}

void MenuItemSprite::selected() {
    // The flag has to change first, because the images are chosen from it.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// --- MenuItemImage -------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
    return create(normalFile, selectedFile, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    return createAutoreleasedWith<MenuItemImage>(&MenuItemImage::initWithFiles, normalFile, selectedFile, disabledFile,
                                                 std::move(callback));
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, Callback callback) {
    Sprite* normal = Sprite::create(normalFile);
    // A normal image that did not load makes the whole item fail, before any state is stored.
    if (!normal || !normal->hasImage()) return false;
    normalFile_ = normalFile;
    // An empty name means no sprite for that state, so the normal image is shown there.
    Sprite* selected = selectedFile.empty() ? nullptr : Sprite::create(selectedFile);
    Sprite* disabled = disabledFile.empty() ? nullptr : Sprite::create(disabledFile);
    return initWithNodes(normal, selected, disabled, std::move(callback));
}

// --- Menu ------------------------------------------------------------------------

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createAutoreleasedWith<Menu>(&Menu::initWithArray, items);
}

Menu::~Menu() {
    if (listener_) listener_->release();
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    setPosition(Vec2::ZERO);
    int z = 0;
    for (MenuItem* item : items) {
        // Later items get a higher z and lie on top. Null entries are skipped without using up a
        // z: {a, null, b} gives 0 and 1.
        if (item) addChild(item, z++);
    }
    return true;
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Forgetting the item keeps a later touch event from using a removed node. Tracking ends as
    // well, so the rest of this touch does nothing.
    if (child == selectedItem_) {
        selectedItem_ = nullptr;
        tracking_ = false;
    }
    Layer::removeChild(child, cleanup);
}

// This listener is separate from the one setTouchEnabled() manages. It survives an exit without
// cleanup, and the check then prevents a second one on the next enter.
void Menu::registerListener() {
    if (listener_) return;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch->getLocation()); };
    listener_->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch->getLocation()); };
    listener_->onTouchEnded = [this](Touch* touch, Event*) {
        touchMoved(touch->getLocation());  // the item under the finger at release
        touchEnded();
    };
    listener_->onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Menu::onEnter() {
    registerListener();
    Layer::onEnter();
}

void Menu::onExit() {
    // A touch still in progress is dropped without activating anything, so no item stays
    // highlighted when the menu returns.
    touchCancelled();
    Layer::onExit();
}

void Menu::cleanup() {
    Layer::cleanup();  // the dispatcher drops the listener
    if (listener_) {
        listener_->release();
        listener_ = nullptr;
    }
}

MenuItem* Menu::getItemForLocation(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const std::vector<Node*>& children = getChildren();
    // Going backwards lets the last child win where items overlap. Hidden and disabled items are
    // passed over, so an enabled item beneath them can still be hit.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(const Vec2& location) {
    // While one finger is tracked, further touches are refused, so two fingers cannot fight over
    // the selection.
    if (!enabled_ || !isVisible() || tracking_) return false;
    // A node's own visible flag says nothing about its ancestors; without this walk a menu inside
    // a hidden parent would still take touches.
    for (const Node* p = getParent(); p; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    selectedItem_ = getItemForLocation(location);
    if (!selectedItem_) return false;
    selectedItem_->selected();
    tracking_ = true;
    return true;
}

void Menu::touchMoved(const Vec2& location) {
    if (!tracking_) return;
    MenuItem* item = getItemForLocation(location);
    // Tracking goes on with no item selected when the finger slides off, so sliding onto the same
    // or another item selects that one.
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::touchEnded() {
    if (!tracking_) return;
    tracking_ = false;
    // The state is cleared before the call-back runs, so a call-back that removes the menu finds
    // no selection left to cancel. A release outside the items leaves null here and activates
    // nothing.
    if (MenuItem* item = std::exchange(selectedItem_, nullptr)) {
        RefPtr<Menu> keepAlive(this);
        item->unselected();
        item->activate();
    }
}

void Menu::touchCancelled() {
    tracking_ = false;
    if (MenuItem* item = std::exchange(selectedItem_, nullptr)) item->unselected();
}

// Stacks the children downwards in child order, centred on the menu's origin; positions are item
// centres, which fits the middle anchor of menu items. Heights 40 and 20 with padding 10 total 70,
// so y starts at 35 and the centres land at 15 and -25.
void Menu::alignItemsVertically(float padding) {
    // Starting at -padding cancels the one padding too many that the loop adds, as n items have n
    // - 1 gaps.
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2.0f;
    for (Node* child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0.0f, y - h / 2.0f);
        y -= h + padding;
    }
}

// The same scheme from left to right, with scaled widths. Widths 100 and 60 with padding 20 total
// 180, so x starts at -90 and the centres land at -40 and 60.
void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2.0f;
    for (Node* child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2.0f, 0.0f);
        x += w + padding;
    }
}

}  // namespace engine

#pragma once
// Menus of tappable items. A menu takes touches through its own listener with
// scene-graph priority, so it is asked before the layers drawn under it; a touch
// that starts on an enabled, visible item is claimed (and swallowed).
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/Sprite.h"

namespace engine {

class EventListenerTouchOneByOne;
class MenuItem;

class MenuItem : public Node {
public:
    // Any callable taking the item (or a base of it: Ref*, Node*).
    using Callback = std::function<void(MenuItem*)>;

    static MenuItem* create(Callback callback = nullptr);
    MenuItem();
    bool initWithCallback(Callback callback);
    const char* kindName() const override { return "MenuItem"; }

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The item's bounding box in its parent's (the menu's) space.
    Rect rect() const { return getBoundingBox(); }

private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

// An item showing one of three nodes: normal, selected (while pressed), disabled.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
    bool initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback);
    const char* kindName() const override { return "MenuItemSprite"; }

    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void replaceImage(Node*& slot, Node* image, int z);
    void updateImagesVisibility();

    Node* normal_ = nullptr;  // children of the item
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile, Callback callback);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Callback callback);
    // Fails when the normal image is missing.
    bool initWithFiles(const std::string& normalFile, const std::string& selectedFile, const std::string& disabledFile,
                       Callback callback);
    const char* kindName() const override { return "MenuItemImage"; }

    const std::string& getNormalFile() const { return normalFile_; }

private:
    std::string normalFile_;
};

class Menu : public Layer {
public:
    // Items in order; null entries (a trailing nullptr) are skipped.
    template <class... Items>
    static Menu* create(Items... items) {
        return createWithArray(std::vector<MenuItem*>{static_cast<MenuItem*>(items)...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;
    // At the origin, anchor (0,0), the size of the design resolution.
    bool initWithArray(const std::vector<MenuItem*>& items);
    const char* kindName() const override { return "Menu"; }

    void removeChild(Node* child, bool cleanup = true) override;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // The enabled, visible item under a design-space point, topmost first.
    MenuItem* getItemForLocation(const Vec2& worldPoint) const;
    MenuItem* getSelectedItem() const { return selectedItem_; }

    void alignItemsVertically(float padding = 5.0f);
    void alignItemsHorizontally(float padding = 5.0f);

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

private:
    bool touchBegan(const Vec2& location);
    void touchMoved(const Vec2& location);
    void touchEnded();
    void touchCancelled();
    void registerListener();

    EventListenerTouchOneByOne* listener_ = nullptr;  // retained
    MenuItem* selectedItem_ = nullptr;
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace engine

#pragma once
// The consent screens' own button: a node showing a normal image and, while
// pressed, a pressed image (or, without one, a dimmed normal image), and
// calling a stored function when tapped. The layers in ButtonLayer.h hit-test
// and dispatch to it.
#include <functional>
#include <string>

#include "engine/Node.h"

namespace engine {
class Action;
}

// The buttons of the consent screens, and the back key.
enum TAG_BTN {
    BTN_DETAIL = 0,     // the learn-more button (details page)
    BTN_BACK = 1,       // the device back key (no button object)
    BTN_AGREE = 23,     // agree, or yes in the withdrawal notice
    BTN_DISAGREE = 24,  // disagree, or no in the withdrawal notice
};

class Button : public engine::Node {
public:
    using Callback = std::function<void(Button*)>;

    // A node whose tag is this is left alone by the dimmed pressed look.
    static constexpr int kUntouchedTag = 999;
    static constexpr std::uint8_t kPressedOpacity = 130;

    // An empty name means no image; null when the normal image is missing.
    static Button* create(const std::string& normal, Callback fn);
    static Button* create(const std::string& normal, const std::string& click, Callback fn);
    static Button* create(engine::Node* normal, Callback fn);
    static Button* create(engine::Node* normal, engine::Node* click, Callback fn);

    bool initWithFile(const std::string& normal, const std::string& click, Callback fn);
    bool initWithNode(engine::Node* normal, engine::Node* click, Callback fn);
    const char* kindName() const override { return "Button"; }

    void setClick(bool pressed);
    // Replaces both images (an empty name adds none); a new click image starts hidden.
    void setSprite(const std::string& normal, const std::string& click);
    // With both images: inverts each one's visibility and exchanges their roles.
    void swapButton();
    // Runs each action on the matching image, when both images exist.
    void setButtonAction(engine::Action* onNormal, engine::Action* onClick);
    // The normal image's box in world (design) coordinates: the hit area.
    engine::Rect getRect() const;
    engine::Node* getNormal() const { return normal_; }
    engine::Node* getClick() const { return click_; }
    void callback();

private:
    Callback fn_;
    engine::Node* normal_ = nullptr;  // children of the button
    engine::Node* click_ = nullptr;
};

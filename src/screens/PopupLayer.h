#pragma once
// The overlay for the popups that are more than a yes/no question: the pause
// popup over the puzzle, the option popup and the slide menu over the main
// menu, the versus error notice, and the three hint popups (daily gift, the
// first out-of-hints offer, the hint shop). While one exists the play clock
// stops and every touch goes to it; it shows a reward the host hands over.
#include <optional>

#include "shell/CsLayer.h"
#include "shell/SceneFlow.h"
#include "shell/Services.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {
class EventListenerKeyboard;
class Node;
class Sprite;
}  // namespace engine

class PopupLayer : public CsLayer {
public:
    static constexpr int kSoundTag = 10;
    static constexpr int kRewardButtonTag = 12;
    static constexpr int kSignInTag = 20;
    static constexpr int kPanelTag = 30;
    static constexpr int kConsentTag = 142;
    static constexpr float kSlideSeconds = 0.5f;

    // The popup stops the services' clock while it is open.
    static PopupLayer* create(const shell::Services& services);
    PopupLayer() = default;
    ~PopupLayer() override;
    bool initWith(const shell::Services& services);
    bool init() override;
    const char* kindName() const override { return "PopupLayer"; }
    // The stage the popup is over (the pause popup's leave and restart questions are about it).
    void setPlace(flow::StagePlace place) { m_place = place; }

    // Builders: one of them right after creation, by the opener.
    void pausePopup();
    void optionPopup();
    void gMenuPopup();
    void MultiErrorPopup();
    void getItemDay();
    void getItemFirstZero();
    void getItemZero();

    void removeSlide();
    void removePopup(engine::Node* node);
    void removeErrorPopup(engine::Node* node);

    void setTouchObjectOpacity(engine::Sprite* sprite, float opacity) override;
    void callback_btn(int id) override;
    void onEnter() override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    void update(float dt) override;
    // Which popup the builder made (popup::kMode...): what the back key does follows it.
    int mode() const { return m_iPopupMode; }

private:
    // A sprite of the image in the content node; registered as a button when id >= 0.
    engine::Sprite* addContent(const char* image, engine::Vec2 position, int z, int id = -1, int tag = -1);
    void addWindow(engine::Size size, engine::Vec2 position, int z);
    void addSoundSwitch(engine::Vec2 position);
    void toggleSound();
    void closeLater();
    void click() const;
    const shell::Services& services() const { return *m_services; }

    engine::Size m_winSize;
    engine::Sprite* m_dimSprite = nullptr;    // child of this layer
    engine::Sprite* m_contentNode = nullptr;  // child of this layer
    int m_iPopupMode = -1;
    bool m_bLoginShown = false;
    engine::RefPtr<engine::EventListenerKeyboard> m_keyListener;
    flow::StagePlace m_place;
    std::optional<shell::Services> m_services;
};

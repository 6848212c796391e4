#pragma once
// The terms agreement for Korean devices: the terms of use and the notice on
// personal information in two scrolling panels, each with a check box. Once
// both boxes are ticked the acceptance is stored and the game goes on (to the
// consent scene when consent is due, otherwise to the splash).
#include <map>
#include <optional>
#include <string>

#include "engine/Layer.h"
#include "shell/Services.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Label;
class Node;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class AgreeScene : public engine::Layer {
public:
    static constexpr const char* kTextFile = "raw/agree_k.xml";
    static constexpr const char* kPanelImage = "agree/popup.png";
    static constexpr const char* kBoxImage = "agree/notice_check_00.png";
    static constexpr const char* kTickImage = "agree/notice_check_01.png";
    static constexpr int kTermsCount = 61;  // "agree_content_0" .. 60
    static constexpr int kUserCount = 20;   // "user_content_0" .. 19
    static constexpr int kTermsBoxId = 2;
    static constexpr int kUserBoxId = 3;
    static constexpr int kNoTouchId = 1;
    static constexpr std::uint8_t kPressedOpacity = 100;

    // The acceptance goes to the services' store.
    static engine::Scene* createScene(const shell::Services& services);
    static AgreeScene* create(const shell::Services& services) {
        return engine::createAutoreleasedWith<AgreeScene>(&AgreeScene::initWith, services);
    }
    ~AgreeScene() override;
    bool initWith(const shell::Services& services);
    const char* kindName() const override { return "AgreeScene"; }

    void onEnter() override;
    void onExit() override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // When both boxes are ticked: stores the acceptance and leaves the scene.
    void checkAgree();
    // Toggles the box with id 2 or 3, then checkAgree(), as a completed tap does.
    void callback_btn(int id);
    // The node's and its direct children's opacity, only while a box is pressed.
    void setTouchObjectOpacity(engine::Node* node, std::uint8_t opacity);

    bool touchBegan(engine::Touch* touch, engine::Event* event);
    void touchMoved(engine::Touch* touch, engine::Event* event);
    void touchEnded(engine::Touch* touch, engine::Event* event);

    std::map<std::string, std::string> m_dicText;
    bool m_bCheckAgree = false;
    bool m_bCheckUser = false;
    engine::Label* m_labelUser = nullptr;
    engine::Label* m_labelAgree = nullptr;
    engine::Sprite* m_sprCheckAgree = nullptr;  // children of the layer
    engine::Sprite* m_sprMarkAgree = nullptr;
    engine::Sprite* m_sprCheckUser = nullptr;
    engine::Sprite* m_sprMarkUser = nullptr;
    std::map<engine::Node*, int> m_mapTouch;
    engine::Node* m_pTouched = nullptr;
    int m_iTouchId = kNoTouchId;

private:
    // A panel at the position with one label per text, key count-1 at the
    // bottom and key 0 at the top; the last label built.
    engine::Label* addTextPanel(const engine::Vec2& position, const char* keyFormat, int count);
    // A box frame at the position (z 10) with its hidden tick; the tick.
    engine::Sprite* addCheckBox(const engine::Vec2& position, engine::Sprite*& frame, int id);
    engine::Node* objectAt(const engine::Vec2& point) const;
    bool contains(const engine::Node* node, const engine::Vec2& point) const;

    std::optional<shell::Services> m_services;
    engine::EventListenerTouchOneByOne* m_pListener = nullptr;  // retained while on stage
};

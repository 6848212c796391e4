#pragma once
// The title screen: the four difficulties (Hard and Master open at 10 and 30
// stars), Challenge, the versus match, achievements and leaderboards, the exit
// question, the option popup and the slide menu, sharing, one of two social
// links (they take turns from one main menu to the next) and the more-games
// screen. It plays the title music, gives the daily hint, shows the versus
// notice when an invitation is accepted, and answers the back key with the
// exit question.
#include <optional>

#include "shell/CsLayer.h"
#include "shell/Services.h"
#include "engine/Ref.h"

namespace engine {
class EventListenerKeyboard;
class Scene;
}  // namespace engine

class MainMenu : public CsLayer {
public:
    enum ButtonId {
        BTN_EASY = 10,
        BTN_NORMAL = 11,
        BTN_HARD = 12,
        BTN_MASTER = 13,
        BTN_CHALLENGE = 14,
        BTN_EXIT = 100,
        BTN_OPTION = 101,
        BTN_MORE = 103,
        BTN_SHARE = 104,
        BTN_SOCIAL = 105,
        BTN_VIDEO = 106,
        BTN_SLIDE = 108,
        BTN_VERSUS = 120,
        BTN_ACHIEVEMENTS = 121,
        BTN_LEADERBOARDS = 122,
    };
    static constexpr int kButtonDepth = 2;
    static constexpr int kPopupDepth = 10;
    static constexpr int kRequestValue = 30;  // the value of every main-menu host request

    // A scene with a new main menu using the services, scaled by the screen scale.
    static engine::Scene* scene(const shell::Services& services);
    static MainMenu* create(const shell::Services& services) {
        return engine::createAutoreleasedWith<MainMenu>(&MainMenu::initWith, services);
    }

    MainMenu() = default;
    ~MainMenu() override;

    bool initWith(const shell::Services& services);
    bool init() override;
    const char* kindName() const override { return "MainMenu"; }
    void onEnter() override;
    void onExitTransitionDidStart() override;
    void update(float dt) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    void callback_btn(int id) override;

    // Builds and registers every button.
    void createMenuBtn();
    // The first main menu of a calendar day gives one hint and shows the gift.
    void dailyHintCheck();

private:
    // Sets the mode; a saved game brings the resume question, else the stage select.
    void openDifficulty(int level);
    void toStageSelect(int level);
    void leave();
    void click() const;
    const shell::Services& services() const { return *m_services; }

    std::optional<shell::Services> m_services;
    // Also hears the back key while a transition runs; removed with the layer.
    engine::RefPtr<engine::EventListenerKeyboard> m_keyListener;
    bool m_bLeaving = false;
};

#pragma once
// The overlay over the puzzle scene when a stage is cleared: "clear", the
// stars the clear earned, the Challenge time with the three best times, the
// announcement of a difficulty that opened, and the buttons back to the main
// menu, to the same stage again and on to the next stage.
#include <optional>

#include "shell/CsLayer.h"
#include "shell/SceneFlow.h"
#include "shell/Services.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class ResultLayer : public CsLayer {
public:
    enum ButtonId {
        BTN_MENU = 127,
        BTN_RETRY = 128,
        BTN_NEXT = 130,
        BTN_REMATCH = 135,
    };
    static constexpr int kDepth = 12;  // over everything of the puzzle scene
    static constexpr int kLastStage = 2000;

    // The back key starts the services' clock again as it leaves.
    static ResultLayer* create(const shell::Services& services) {
        return engine::createAutoreleasedWith<ResultLayer>(&ResultLayer::initWith, services);
    }
    bool initWith(const shell::Services& services);

    ResultLayer() = default;
    ~ResultLayer() override;

    bool init() override;
    const char* kindName() const override { return "ResultLayer"; }
    // The stage the result is over (before a clear... call): retry, next and
    // the way out follow its mode and stage.
    void setPlace(flow::StagePlace place) { m_place = place; }
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    void callback_btn(int id) override;

    // A stage of Easy to Master: stars is what the clear earned (0 when it was cleared before).
    void clearNormal(int stars);
    // A Challenge clear in seconds; stars is 30.
    void clearChallenge(int seconds, int stars);
    // A versus match's end: 1 won, 2 draw, 3 lost. Records the outcome (and
    // the won hint) and offers the menu and a rematch.
    void clearMulti(int outcome);
    // Hours tens, hours units, minutes tens and units, seconds tens and units;
    // from 100 hours on the time shows 99:59:59, the most the digits can say.
    static void createTime(int digits[6], int seconds);
    void updateGame(float dt);

private:
    // The star picture, the times sign and the count's digits, in a container.
    engine::Node* createStarLine(int stars, int& digitCount);
    engine::Sprite* addButton(const char* image, float x, float y, int id);
    void showUnlockBanner(float y);
    // The same stage again or the next one (a stage that cannot be loaded
    // shows the scene flow's refusal).
    void playStage(int stage);
    void toMainMenu();
    void click() const;
    const shell::Services& services() const { return *m_services; }

    // Set once a button or the back key has chosen where to go: the choice is made once.
    bool m_bLeaving = false;
    engine::Size m_winSize{0.0f, 0.0f};
    engine::Sprite* m_dimSprite = nullptr;
    bool m_bRetryLock = false;
    engine::Sprite* m_retrySprite = nullptr;
    flow::StagePlace m_place;
    std::optional<shell::Services> m_services;
};

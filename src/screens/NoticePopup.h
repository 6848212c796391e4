#pragma once
// The overlay for short questions and notices in the device's language: exit
// confirmation, resume a saved game, the star requirement of Hard and Master,
// leave or restart a game in progress, the review request, and the reward a
// host offer handed over. Each builder is called once, right after creation.
#include <optional>

#include "shell/CsLayer.h"
#include "shell/SceneFlow.h"
#include "shell/Services.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {
class EventListenerKeyboard;
class Sprite;
}  // namespace engine

namespace notice {
enum class NoticeKind;
}

class NoticePopup : public CsLayer {
public:
    static constexpr const char* kFontName = "Courier";

    // A match the notice starts runs on the services' clock.
    static NoticePopup* create(const shell::Services& services);
    NoticePopup();
    ~NoticePopup() override;
    bool initWith(const shell::Services& services);
    bool init() override;
    const char* kindName() const override { return "NoticePopup"; }
    // The stage the notice is about (before its builder): the mode of a
    // resume question, the stage a leave or restart question is over.
    void setPlace(flow::StagePlace place) { m_place = place; }
    const flow::StagePlace& place() const { return m_place; }

    void writeReview();
    void loadFilePopup();
    void hardLockPopup();
    void masterLockPopup();
    void closeMainPopup();
    void menuIngamePopup();
    void retryIngamePopup();
    void rewardPopup(int amount);
    // The versus waiting popup: a spinning wheel while the host finds an opponent.
    void MultiPopup();
    // Waiting without pictures (the slide menu's versus entries).
    void waitForMatch() { m_bMatchWait = true; }
    // While waiting: the time-out, a cancelled wait and the match's start.
    void update(float dt) override;

    void callback_btn(int id) override;
    void onEnter() override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    // The notice's type (notice::kMenuNoticeType for the four menu notices,
    // else notice::kPlainNoticeType): whether closing it is reported follows it.
    int noticeType() const { return m_iNoticeType; }

private:
    // The window, buttons and text of one of the question notices.
    void build(notice::NoticeKind kind, const std::string& text);
    void build(notice::NoticeKind kind);
    void reportClose() const;
    void click() const;
    const shell::Services& services() const { return *m_services; }

    engine::Size m_winSize;
    engine::Sprite* m_dimSprite = nullptr;    // child of this layer
    engine::Sprite* m_contentNode = nullptr;  // child of this layer
    int m_iNoticeType = -1;
    bool m_bMatchWait = false;
    float m_fMatchWaitTime = 0.0f;
    engine::RefPtr<engine::EventListenerKeyboard> m_keyListener;
    bool m_bKeysOff = false;
    flow::StagePlace m_place;
    std::optional<shell::Services> m_services;
};

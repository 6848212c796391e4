#pragma once
// The consent popup of the option popup: the player keeps consent, or
// withdraws it after a notice (and the app then ends).
#include "consent/ButtonLayer.h"

namespace engine {
class Sprite;
}

class GDPRPopup : public SBPopup {
public:
    static constexpr const char* kAgreeImage = "res/gdpr/bt_agree_b.webp";
    static constexpr const char* kDisagreeImage = "res/gdpr/bt_disagree.webp";
    static constexpr const char* kNoticeTitleImage = "res/gdpr/title_notice.webp";
    static constexpr const char* kNoticeTextImage = "res/gdpr/content_notice.webp";
    static constexpr const char* kYesImage = "res/gdpr/bt_yes.webp";
    static constexpr const char* kNoImage = "res/gdpr/bt_no.webp";
    static constexpr unsigned char kBackdropOpacity = 190;
    // The app ends this long after the withdrawal.
    static constexpr float kQuitDelay = 0.3f;
    // Where the option popup puts it.
    static constexpr int kPopupZ = 100;

    static GDPRPopup* create() { return engine::createAutoreleased<GDPRPopup>(); }
    bool init() override;
    const char* kindName() const override { return "GDPRPopup"; }

    void callback_btn(Button* button, TAG_BTN tag) override;
    void quitApp(float dt);

    bool m_bNotice = false;  // the withdrawal notice is showing

private:
    void showNotice();
    void close();

    engine::Sprite* m_sprTitle = nullptr;  // children, changed in place
    engine::Sprite* m_sprContent = nullptr;
    Button* m_btnAgree = nullptr;
    Button* m_btnDisagree = nullptr;
};

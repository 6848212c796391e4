#pragma once
// The consent scene, shown at start before the splash while consent is due:
// the player can agree (the splash follows), read the details, or leave.
#include "consent/ButtonLayer.h"

namespace engine {
class Scene;
}

class GDPRScene : public SBLayer {
public:
    static constexpr const char* kAgreeImage = "res/gdpr/bt_agree_a.webp";

    static engine::Scene* createScene();
    static GDPRScene* create() { return engine::createAutoreleased<GDPRScene>(); }
    bool init() override;
    const char* kindName() const override { return "GDPRScene"; }

    void callback_btn(Button* button, TAG_BTN tag) override;
};

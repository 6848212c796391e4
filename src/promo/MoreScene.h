#pragma once
// The more-games screen: the catalogue's background, twelve of its apps'
// icons in a grid (2 x 6 or 4 x 3), installed apps dimmed under a badge, a
// close button, a more button and a pulsing start button. Made only once the
// manager is ready; both ways out lead to the main menu.
#include <optional>
#include <string>
#include <vector>

#include "engine/EventListener.h"
#include "engine/Layer.h"
#include "engine/Ref.h"
#include "promo/MoreManager.h"
#include "promo/MoreTypes.h"
#include "shell/Services.h"

namespace engine {
class MenuItem;
class Scene;
}  // namespace engine

// The grid and button placement of one layout kind, in fractions of the design size.
struct MoreLayout {
    float left;        // L, of 480
    float bottom;      // B, bottom of the first row, of 800
    float baseline;    // F, of the more and start buttons, of 800
    float columnStep;  // CS, of 480
    float rowStep;     // RS, of 800
    int rows;
    int columns;
};
const MoreLayout& moreLayout(VELM_SCREEN screen);

class MoreScene : public engine::Layer {
public:
    static constexpr const char* kClickSound = "sound/button_common.ogg";
    static constexpr float kFadeSeconds = 0.5f;

    // The buttons' clicks play on the services' sound.
    static engine::Scene* scene(const shell::Services& services);
    static MoreScene* create(const shell::Services& services) {
        return engine::createAutoreleasedWith<MoreScene>(&MoreScene::initWith, services);
    }
    MoreScene();
    ~MoreScene() override;
    bool initWith(const shell::Services& services);
    const char* kindName() const override { return "MoreScene"; }

    void onEnter() override;
    void onExit() override;

    void menuItemsCallback(engine::MenuItem* item);
    void menuStartCallback(engine::MenuItem* item);
    void menuMoreCallback(engine::MenuItem* item);
    void keyPressed(engine::KeyCode key, engine::Event* event);
    void keyReleased(engine::KeyCode key, engine::Event* event);

    IconInfo m_arrIcon[MoreManager::kIconCount];
    engine::RefPtr<engine::EventListenerKeyboard> m_pKeyListener;

private:
    std::optional<shell::Services> m_services;
    // The six screen pictures' paths, dropped from the texture cache with the screen.
    std::vector<std::string> m_pictures;
    void addGrid(const MoreLayout& layout, const MoreEtcImgInfo& etc, float k);
    void addButtons(const MoreLayout& layout, const MoreEtcImgInfo& etc, float k);
    void leaveToMenu();
};

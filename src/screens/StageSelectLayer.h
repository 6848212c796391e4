#pragma once
// The stage select: the 2000 stages of one difficulty on a winding path, four
// a row, stage 1 at the bottom left. Only 48 buttons (12 rows) exist; they are
// relabelled whenever the list moves on by two rows. The list scrolls by
// dragging (and by the mouse wheel on the desktop), glides on after release,
// and three tabs jump to rows 0, 200 and 350. Tapping a stage starts it; the
// back button and the back key return to the main menu.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/Layer.h"
#include "engine/Ref.h"
#include "screens/StageSelectRules.h"
#include "shell/Services.h"

namespace engine {
class EventListenerKeyboard;
class Image;
class EventListenerMouse;
class MenuItem;
class Node;
class Scene;
class Sprite;
}  // namespace engine

class StageSelectLayer : public engine::Layer {
public:
    // Children of each stage button.
    static constexpr int kNumberTag = 104;
    static constexpr int kClearTag = 105;
    // The path lines below stage 1 and above stage 2000.
    static constexpr int kLowerLineTag = 106;
    static constexpr int kUpperLineTag = 107;
    // Menu items.
    static constexpr int kBackTag = 100;
    static constexpr int kFirstTabTag = 101;
    // The name of the container that moves with the list (its 48 buttons and path lines).
    static constexpr const char* kListName = "stageList";
    // Points the list moves per notch of the mouse wheel.
    static constexpr float kWheelStep = 40.0f;

    // The stage select of a mode (Easy to Master; another mode shows Easy),
    // using the services.
    static engine::Scene* scene(const shell::Services& services, int mode);
    static StageSelectLayer* create(const shell::Services& services, int mode) {
        return engine::createAutoreleasedWith<StageSelectLayer>(&StageSelectLayer::initFor, services, mode);
    }
    bool initFor(const shell::Services& services, int mode);

    StageSelectLayer() = default;
    ~StageSelectLayer() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool init() override;
    const char* kindName() const override { return "StageSelectLayer"; }
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // The clipped container with the 48 buttons and the path lines.
    void createStageLayer();
    // Moves the window by delta rows and relabels every button.
    void renewStageSprite(int delta);
    void menuCallback(engine::MenuItem* item);
    // The sprite, its children and their children at the opacity; nothing for null.
    void setTouchObjectOpacity(engine::Sprite* sprite, float opacity);
    // A turn of the mouse wheel over the list scrolls it as a drag would.
    void onMouseScroll(float turn, engine::Vec2 location);

    // The list's motion, open to the benchmarks that set up a glide.
    engine::Sprite* m_stageLayer = nullptr;  // owned by the clipping node
    int m_iIndex = 0;
    float m_fScrollY = 0.0f;
    float m_fSpeed = 0.0f;

private:
    engine::Sprite* m_touchSprite = nullptr;  // one of the 48 buttons, which live as long as the list
    int m_iTouchTag = 0;
    bool m_bScroll = false;
    int m_iLevel = 0;
    std::string m_clearRecord;
    float m_fTouchX = 0.0f;
    float m_fLastY = 0.0f;
    // The list's motion state as the rules see it, and back.
    stageselect::ScrollState scrollState() const;
    void applyScroll(const stageselect::ScrollState& state, const stageselect::ScrollStep& step);
    stageselect::ScrollStep scroll(float step);
    // Shows the stage's number and clear mark on a button, or hides it beyond the path.
    void labelButton(engine::Sprite* button, int stage);
    void addHeader();
    void addMenu();
    void startStage(int tag);
    void backToMainMenu();
    void click() const;
    const shell::Services& services() const { return *m_services; }

    std::optional<shell::Services> m_services;

    // Keys come through a fixed-priority listener, after any popup over the list.
    engine::RefPtr<engine::EventListenerKeyboard> m_keyListener;
    engine::RefPtr<engine::EventListenerMouse> m_mouseListener;
    // The ten digit pictures of the stage numbers, loaded once: a relabel only swaps them.
    std::array<std::shared_ptr<const engine::Image>, 10> m_digitImages;
    bool m_bKeysOff = false;
    bool m_bLeaving = false;
};

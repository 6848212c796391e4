#pragma once
// The safe-area scales: every scene scales its root layer by the screen scale
// and its full-screen background by the background scale. Both stay (1, 1)
// unless a platform layer fits the design area into a safe area.
#include "engine/Types.h"

class SafeareaManager {
public:
    static SafeareaManager* getInstance();
    // Tests only: the next getInstance() has both scales at (1, 1) again.
    static void ResetForTests();

    virtual ~SafeareaManager() = default;

    void setScreenScale(const engine::Vec2& scale) { screenScale = scale; }
    engine::Vec2 getScreenScale() const { return screenScale; }
    void setBgScale(const engine::Vec2& scale) { bgScale = scale; }
    engine::Vec2 getBgScale() const { return bgScale; }

private:
    SafeareaManager() = default;

    engine::Vec2 screenScale{1.0f, 1.0f};
    engine::Vec2 bgScale{1.0f, 1.0f};
};

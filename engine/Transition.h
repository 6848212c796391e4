#pragma once
// Scene transitions. While one runs it is the director's running scene and
// draws the two scenes itself; they are not its children, so neither scene
// receives touches until the transition has finished. When it finishes, the
// incoming scene becomes the running scene and the outgoing one exits and is
// cleaned up.
#include "engine/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    bool initWithDuration(float duration, Scene* scene);
    ~TransitionScene() override;
    const char* kindName() const override { return "TransitionScene"; }

    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }
    // 0 at the start, 1 when finished.
    float getProgress() const;
    bool isFinished() const { return finished_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    Scene* inScene_ = nullptr;   // retained
    Scene* outScene_ = nullptr;  // retained; nullptr when nothing ran before
    float duration_ = 0.0f;
    double elapsed_ = 0.0;
    bool finished_ = false;
};

// First half: the old scene fades out to the colour; second half: the new
// scene fades in from it.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    const char* kindName() const override { return "TransitionFade"; }

    const Color3B& getFadeColor() const { return fadeColor_; }
    // Coverage of the colour overlay, 0..1, at the current progress.
    float getOverlayAlpha() const;

    void visit(DrawList& list, const Transform& parentTransform) override;

private:
    Color3B fadeColor_ = Color3B::BLACK;
};

}  // namespace engine

#pragma once
// The director runs the frame loop: it owns the scheduler, the action manager
// and the event dispatcher, holds the running scene and switches scenes.
//
// One frame, mainLoop(dt), in this order (nothing at all while the animation
// is stopped):
//   1. scheduler->update(dt)    per-frame updates and timers
//   2. actionManager->update(dt) (called here explicitly, right after the scheduler)
//   3. HttpClient::dispatchFinished()
//   4. scene switch: a scene passed to replaceScene since the last switch
//      becomes the running scene now (old scene: onExit + cleanup; new one: onEnter)
//   5. the autorelease pool is drained
// The renderer then calls drawScene() to get the frame's DrawList.
#include <memory>

#include "engine/DrawList.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Node;
class Scene;
class Scheduler;
class View;

class Director {
public:
    static Director* getInstance();
    // Nullptr once the director has been destroyed at process exit.
    static Director* getInstanceIfAlive();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // The first scene: it is entered at once. With a scene already running this
    // is the same as replaceScene.
    void runWithScene(Scene* scene);
    // Takes effect at the scene-switch step of the next mainLoop (see above).
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }
    Scene* getNextScene() const { return nextScene_.get(); }

    // A node drawn over every scene and kept across scene switches (the
    // host's own notices): running from now on, its actions and schedules go
    // on; nullptr removes it (it exits and is cleaned up).
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return notificationNode_.get(); }

    // The design size (the view's design resolution); zero without a view.
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // Asks the host to quit; it checks hasEnded() after each frame.
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }

    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    void mainLoop(float dt);
    // Visits the running scene into `list` (cleared first).
    void drawScene(DrawList& list);
    // Frames run by mainLoop while animating.
    unsigned long getTotalFrames() const { return totalFrames_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    View* getOpenGLView() const { return view_.get(); }
    void setOpenGLView(View* view);

    // Back to the state after start-up: the scenes exit and are released, the
    // pool drained, the view dropped, animation on, not ended. For shutdown and tests.
    void reset();

private:
    Director();
    void switchToNextScene();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    RefPtr<Node> notificationNode_;
    RefPtr<View> view_;
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool ended_ = false;
    bool displayStats_ = false;
    unsigned long totalFrames_ = 0;
};

}  // namespace engine

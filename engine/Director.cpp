/*
 * Steps each frame and carries out the hand-over from one scene to the next. A requested scene
 * waits in nextScene_ until switchToNextScene() makes it the running one: at once for the first
 * scene, otherwise late in mainLoop(), after timers and actions have finished with the old scene.
 * reset() takes everything down again but keeps the scheduler, action manager and dispatcher.
 */
#include "engine/Director.h"

#include "engine/ActionManager.h"
#include "engine/EventDispatcher.h"
#include "engine/HttpClient.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Transition.h"
#include "engine/View.h"

namespace engine {
namespace {
// Set last in the constructor and cleared after the destructor's reset(), so code running during
// teardown can still find the director and later code gets null.
Director* aliveDirector = nullptr;
}  // namespace

Director* Director::getInstance() {
    static Director director;
    return &director;
}

Director* Director::getInstanceIfAlive() { return aliveDirector; }

Director::Director() {
    // Singletons used while the director shuts down must outlive it, so they are
    // created (and therefore destroyed) before it.
    AutoreleasePool::getInstance();
    TextureCache::getInstance();
    scheduler_ = std::make_unique<Scheduler>();
    actionManager_ = std::make_unique<ActionManager>();
    eventDispatcher_ = std::make_unique<EventDispatcher>();
    aliveDirector = this;
}

Director::~Director() {
    // Runs while the scheduler, action manager and dispatcher still exist, as exiting scenes may
    // need them; members are destroyed only after this body.
    reset();
    aliveDirector = nullptr;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (runningScene_) {
        replaceScene(scene);
        return;
    }
    nextScene_ = scene;
    switchToNextScene();
}

void Director::replaceScene(Scene* scene) {
    // Naming the running scene does not withdraw an earlier request. Of several requests before a
    // switch, the last one wins.
    if (!scene || scene == runningScene_.get()) return;
    nextScene_ = scene;
}

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size::ZERO; }

void Director::setOpenGLView(View* view) {
    // The design size sizes what a transition covers.
    if (view != view_.get()) Node::markPictureChanged();
    view_ = view;
}

void Director::mainLoop(float dt) {
    if (!animating_) return;
    ++totalFrames_;
    scheduler_->update(dt);
    actionManager_->update(dt);
    HttpClient::getInstance().dispatchFinished();
    if (nextScene_) switchToNextScene();
    // Drained last, so objects autoreleased during the frame last through the scene switch.
    AutoreleasePool::getInstance().clear();
}

void Director::switchToNextScene() {
    Node::markPictureChanged();
    RefPtr<Scene> next = std::move(nextScene_);
    // Emptied before the callbacks below, so a scene that asks for another one while entering has
    // that request kept for the next frame.
    nextScene_ = nullptr;
    RefPtr<Scene> old = runningScene_;
    auto* oldTransition = dynamic_cast<TransitionScene*>(old.get());
    auto* newTransition = dynamic_cast<TransitionScene*>(next.get());
    // Going from A to B through transition T takes two switches. A to T hands A over without exit
    // calls; T to B exits T, and B gets no onEnterTransitionDidFinish() from here.
    const bool finishingTransition = oldTransition && oldTransition->getInScene() == next.get();

    // A transition takes the old scene over and lets it exit when it is done.
    const bool handedOver = old && newTransition && !oldTransition;
    if (old && !handedOver) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        runningScene_ = nullptr;
    }
    // Already running when a transition has entered it before; a second onEnter() is avoided.
    if (!next->isRunning()) next->onEnter();
    runningScene_ = next;
    if (!finishingTransition) next->onEnterTransitionDidFinish();
}

void Director::drawScene(DrawList& list) {
    list.clear();
    if (runningScene_) runningScene_->visit(list, Transform::identity());
    if (notificationNode_) notificationNode_->visit(list, Transform::identity());
}

void Director::setNotificationNode(Node* node) {
    if (node == notificationNode_.get()) return;
    Node::markPictureChanged();
    // The local reference keeps the old node alive through its exit callbacks, while
    // getNotificationNode() already returns null.
    if (RefPtr<Node> old = notificationNode_) {
        notificationNode_ = nullptr;
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    notificationNode_ = node;
    if (node != nullptr && !node->isRunning()) node->onEnter();
}

void Director::reset() {
    Node::markPictureChanged();
    nextScene_ = nullptr;
    setNotificationNode(nullptr);
    if (RefPtr<Scene> old = runningScene_) {
        runningScene_ = nullptr;
        if (old->isRunning()) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        // Cleanup is due even for a scene that is not running, unlike the exit calls.
        old->cleanup();
    }
    AutoreleasePool::getInstance().clear();
    view_ = nullptr;
    animating_ = true;
    ended_ = false;
    displayStats_ = false;
    animationInterval_ = 1.0 / 60.0;
    totalFrames_ = 0;
}

}  // namespace engine

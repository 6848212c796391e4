#include "engine/Transition.h"

#include <algorithm>

#include "engine/Director.h"

namespace engine {

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene || !Scene::init()) return false;
    duration_ = std::max(0.0f, duration);
    inScene_ = scene;
    inScene_->retain();
    return true;
}

TransitionScene::~TransitionScene() {
    if (inScene_) inScene_->release();
    if (outScene_) outScene_->release();
}

float TransitionScene::getProgress() const {
    if (finished_) return 1.0f;
    if (duration_ <= 0.0f) return elapsed_ > 0.0 ? 1.0f : 0.0f;
    return static_cast<float>(std::min(1.0, elapsed_ / duration_));
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // The scene that ran until now goes on running (and drawing) while it fades.
    Director* director = Director::getInstance();
    Scene* previous = director->getRunningScene();
    if (previous && previous != this && previous != inScene_) {
        outScene_ = previous;
        outScene_->retain();
        outScene_->onExitTransitionDidStart();
    }
    inScene_->onEnter();
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    // The fade's overlay and the scene it shows follow the progress.
    markPictureChanged();
    elapsed_ += dt;
    // A small tolerance so that n frames of duration/n finish on the n-th frame.
    if (elapsed_ + 1e-6 >= duration_) {
        finished_ = true;
        unscheduleUpdate();
        Director::getInstance()->replaceScene(inScene_);
    }
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (outScene_) {
        outScene_->onExit();
        outScene_->cleanup();
        outScene_->release();
        outScene_ = nullptr;
    }
    if (finished_) {
        inScene_->onEnterTransitionDidFinish();
    } else if (inScene_->isRunning()) {
        // Replaced by another scene before finishing: the incoming scene goes too.
        inScene_->onExit();
        inScene_->cleanup();
    }
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return createAutoreleasedWith<TransitionFade>(
        static_cast<bool (TransitionFade::*)(float, Scene*, const Color3B&)>(&TransitionFade::initWithDuration),
        duration, scene, color);
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    fadeColor_ = color;
    return true;
}

float TransitionFade::getOverlayAlpha() const {
    const float p = getProgress();
    if (finished_) return 0.0f;
    // With nothing to fade out the first half is plain colour.
    if (p < 0.5f) return outScene_ ? p * 2.0f : 1.0f;
    return (1.0f - p) * 2.0f;
}

void TransitionFade::visit(DrawList& list, const Transform& parentTransform) {
    const bool firstHalf = getProgress() < 0.5f && outScene_ != nullptr;
    if (Scene* shown = firstHalf ? outScene_ : inScene_) shown->visit(list, parentTransform);
    const Size win = Director::getInstance()->getWinSize();
    list.add(FadeOverlay{Rect(Vec2::ZERO, win), fadeColor_, getOverlayAlpha()});
}

}  // namespace engine

#pragma once
// A running scene on the real director, advanced frame by frame.
#include <gtest/gtest.h>

#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace engine::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

class RuntimeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        scene_ = Scene::create();
        director()->runWithScene(scene_);
    }

    void TearDown() override {
        director()->reset();
        director()->getEventDispatcher()->removeAllEventListeners();
        director()->getScheduler()->unscheduleAll();
        director()->getActionManager()->removeAllActions();
        AutoreleasePool::getInstance().clear();
    }

    static Director* director() { return Director::getInstance(); }
    static EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    static Scheduler* scheduler() { return director()->getScheduler(); }

    Scene* scene() const { return scene_; }

    // A plain node added to `parent` (the scene by default).
    Node* addNode(int z = 0, Node* parent = nullptr) {
        Node* node = Node::create();
        (parent ? parent : scene_)->addChild(node, z);
        return node;
    }

    static void runFrames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) director()->mainLoop(dt);
    }

private:
    Scene* scene_ = nullptr;  // owned by the director while running
};

}  // namespace engine::testing

#pragma once
// A running scene over the real asset pack, with the screen a popup is opened
// on, and taps and keys through the engine's real dispatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "DrawnNodes.h"
#include "support/EngineFixture.h"
#include "data/PlayClock.h"
#include "app/ScreenWiring.h"
#include "shell/CsLayer.h"
#include "bridge/SudokuNetwork.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/KeyCode.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/SudokuGame.h"
#include "shell/SceneFlow.h"

class PopupFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        wireScreens(services());  // buttons lead where they lead in the game, on the test's own clock
        engine::FileUtils::getInstance().setSearchPaths({assetDir().string(), SCREENS_CONTENT_DIR});
        SudokuNetwork::ShardeInstance()->m_bLogin = false;
        engine::Scene* scene = engine::Scene::create();
        screen_ = engine::Layer::create();
        scene->addChild(screen_);
        engine::Director::getInstance()->runWithScene(scene);
        frames(1);
        host_.clear();
        audio_.clear();
    }

    void TearDown() override {
        SudokuNetwork::ShardeInstance()->m_bLogin = false;
        flow::ResetForTests();
        EngineFixture::TearDown();
    }

    engine::Layer* screen() const { return screen_; }

    std::string readData(const std::string& name) const {
        std::ifstream in(dataDir() / name);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static void tap(engine::Vec2 point) {
        engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->dispatchTouchBegan(0, point);
        frames(1);
        dispatcher->dispatchTouchEnded(0, point);
    }

    // The world position of the button registered with the id.
    static engine::Vec2 buttonOf(const CsLayer& layer, int id) {
        if (const engine::Sprite* sprite = layer.touchObjectWithId(id)) {
            return sprite->getParent()->convertToWorldSpace(sprite->getPosition());
        }
        ADD_FAILURE() << "no button " << id;
        return {-100, -100};
    }
    static bool hasButton(const CsLayer& layer, int id) { return layer.touchObjectWithId(id) != nullptr; }
    static void tapButton(const CsLayer& layer, int id) { tap(buttonOf(layer, id)); }

    static void back() {
        engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->dispatchKey(engine::KeyCode::BACK, true);
        dispatcher->dispatchKey(engine::KeyCode::BACK, false);
    }

    static std::string message(int code, int value) {
        return "com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V " + std::to_string(code) + " " +
               std::to_string(value) + " 0";
    }
    int count(const std::string& line) const { return static_cast<int>(std::count(host_.begin(), host_.end(), line)); }
    int countAudio(const std::string& line) const {
        return static_cast<int>(std::count(audio_.begin(), audio_.end(), line));
    }

    // The first child of the type, depth first.
    template <typename T>
    static T* find(engine::Node* root) {
        for (engine::Node* child : root->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
            if (T* deeper = find<T>(child)) return deeper;
        }
        return nullptr;
    }

    // The game's services on the test's own clock.
    shell::Services services() { return shell::servicesWith(clock_); }
    // The same with a host bridge of the test's own: the game's is left as it is.
    shell::Services services(SudokuNetwork& bridge) {
        const shell::Services game = services();
        return {game.store, game.sound, bridge, game.clock};
    }

    PlayClock clock_;  // the popups' clock; outlives them (the scene graph goes in TearDown)
    // A host bridge of the test's own for services(bridge_); like the clock it
    // outlives the screens built on it.
    SudokuNetwork bridge_;

private:
    engine::Layer* screen_ = nullptr;
};

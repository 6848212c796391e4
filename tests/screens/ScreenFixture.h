#pragma once
// A fresh engine whose assets are the built-in content (the generated level
// pack and asset pack), searched after the test's own asset folder, for
// running the menu screens on their real pictures and levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawnNodes.h"
#include "support/EngineFixture.h"
#include "data/PlayClock.h"
#include "app/ScreenWiring.h"
#include "bridge/SudokuNetwork.h"
#include "data/HintEconomy.h"
#include "data/hDataManager.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/SudokuGame.h"
#include "shell/SceneFlow.h"

class ScreenFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        wireScreens(services());  // buttons lead where they lead in the game, on the test's own clock
        engine::FileUtils::getInstance().setSearchPaths({assetDir().string(), SUDOKU_CONTENT_DIR});
        // A fixed day whose hint gift was already given, so no gift popup
        // covers a main menu unless a test asks for one.
        engine::Clock::useVirtualTime(kNow);
        hDataManager::SharedInstance()->SaveHintDayTime(hint::dateStamp(engine::Clock::localDate()));
        SudokuNetwork* network = SudokuNetwork::ShardeInstance();
        network->m_bLogin = false;
        network->m_bInviteAccepted = false;
        network->m_iLanguage = 0;
    }

    void TearDown() override {
        engine::Clock::useRealTime();
        flow::ResetForTests();
        EngineFixture::TearDown();
    }

    static constexpr std::int64_t kNow = 1750000000;

    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    // Runs the scene (in place of the running one, if any) and its first frame.
    static void run(engine::Scene* scene) {
        if (director()->getRunningScene() == nullptr) {
            director()->runWithScene(scene);
            frames(1);
        } else {
            // The switch happens at the end of a frame; the new scene's first frame follows.
            director()->replaceScene(scene);
            frames(2);
        }
    }

    // The running scene's first layer of the type, or nullptr.
    template <class T>
    static T* running() {
        engine::Scene* scene = director()->getRunningScene();
        if (scene == nullptr) return nullptr;
        for (engine::Node* child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        }
        return nullptr;
    }

    // The kind of the running scene's first layer ("" for none).
    static std::string runningKind() {
        engine::Scene* scene = director()->getRunningScene();
        if (scene == nullptr || scene->getChildren().empty()) return "";
        return scene->getChildren().front()->kindName();
    }

    static void tap(float x, float y) {
        dispatcher()->dispatchTouchBegan(0, {x, y});
        frames(1);
        dispatcher()->dispatchTouchEnded(0, {x, y});
    }

    static void backKey() {
        dispatcher()->dispatchKey(engine::KeyCode::BACK, true);
        dispatcher()->dispatchKey(engine::KeyCode::BACK, false);
    }

    // The first direct child of the type, or nullptr.
    template <class T>
    static T* childOfType(const engine::Node* parent) {
        for (engine::Node* child : parent->getChildren()) {
            if (auto* typed = dynamic_cast<T*>(child)) return typed;
        }
        return nullptr;
    }

    // The first direct child sprite showing the image, or nullptr.
    static engine::Sprite* childWithImage(const engine::Node* parent, const std::string& image) {
        for (engine::Node* child : parent->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite != nullptr && sprite->getFileName() == image) return sprite;
        }
        return nullptr;
    }

    // The number shown by a row of digit sprites laid out units first, right to left.
    static std::string digitsShown(const engine::Node* number, const std::string& prefix) {
        std::string shown;
        for (const engine::Node* child : number->getChildren()) {
            const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
            if (sprite == nullptr) continue;
            const std::string& file = sprite->getFileName();
            if (file.rfind(prefix, 0) != 0) continue;
            shown.insert(shown.begin(), file[prefix.size()]);
        }
        return shown;
    }

    bool hostSent(const std::string& line) const {
        for (const std::string& call : host_) {
            if (call == line) return true;
        }
        return false;
    }

    static std::string jni(int code, int value, int extra = 0) {
        return "com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V " + std::to_string(code) + " " +
               std::to_string(value) + " " + std::to_string(extra);
    }

    std::size_t count(const std::vector<std::string>& lines, const std::string& line) const {
        std::size_t n = 0;
        for (const std::string& l : lines) n += l == line ? 1u : 0u;
        return n;
    }

    // The game's services on the test's own clock.
    shell::Services services() { return shell::servicesWith(clock_); }
    // The same with a host bridge of the test's own: the game's is left as it is.
    shell::Services services(SudokuNetwork& bridge) {
        const shell::Services game = services();
        return {game.store, game.sound, bridge, game.clock};
    }

    PlayClock clock_;  // the screens' clock; outlives them (the scene graph goes in TearDown)
    // A host bridge of the test's own for services(bridge_); like the clock it
    // outlives the screens built on it.
    SudokuNetwork bridge_;
};

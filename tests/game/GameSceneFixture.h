#pragma once
// A fresh engine with a real 434 x 434 board frame picture (cells of 48 x 48)
// for running puzzle scenes on level files written into the asset folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "support/EngineFixture.h"
#include "data/PlayClock.h"
#include "TestImages.h"
#include "shell/SafeareaManager.h"
#include "engine/Clock.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/BoardRules.h"
#include "game/GameLevel.h"
#include "game/SpriteNumber.h"
#include "shell/Services.h"
#include "game/StageRules.h"
#include "game/SudokuGame.h"

// Row 0: givens 1..9; row 1: blanks A..I; then a mix.
inline const std::string kLevel =
    "123456789"
    "ABCDEFGHI" +
    std::string(63, 'E');

// The first direct child sprite showing the image.
inline engine::Sprite* findSprite(engine::Node* parent, const std::string& image) {
    for (engine::Node* child : parent->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite != nullptr && sprite->getFileName() == image) return sprite;
    }
    return nullptr;
}

// The puzzle scene's undo and redo buttons, as drawn (none in versus).
inline engine::Sprite* undoButton(engine::Node* game) { return findSprite(game, "ingame/undo.png"); }
inline engine::Sprite* redoButton(engine::Node* game) { return findSprite(game, "ingame/redo.png"); }

// Direct child sprites whose image starts with the prefix.
inline std::size_t countSprites(engine::Node* parent, const std::string& prefix) {
    return static_cast<std::size_t>(
        std::count_if(parent->getChildren().begin(), parent->getChildren().end(), [&](engine::Node* child) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            return sprite != nullptr && sprite->getFileName().rfind(prefix, 0) == 0;
        }));
}

// The scene's plain container at a depth (highlights, same-digit marks,
// warnings, the overlays): the first one added there.
inline engine::Node* layerAt(engine::Node* game, int depth) {
    for (engine::Node* child : game->getChildren()) {
        if (child->getLocalZOrder() == depth && std::string(child->kindName()) == "Node") return child;
    }
    return nullptr;
}

// What is drawn on cell (column x, row y): its digit or its memo container,
// or nullptr. A cell shows one node at most: a second one fails the test.
inline engine::Node* cellNode(const SudokuGame* game, int x, int y) {
    const engine::Vec2 centre = game->dataZoneCoord(x, y);
    engine::Node* found = nullptr;
    for (engine::Node* child : game->getChildren()) {
        if (child->getLocalZOrder() != SudokuGame::DEPTH_DIGIT) continue;
        if (child->getPositionX() != centre.x || child->getPositionY() != centre.y) continue;
        if (found != nullptr) ADD_FAILURE() << "two nodes on cell " << x << "," << y;
        found = child;
    }
    return found;
}

// The image of what is drawn on the cell; empty when nothing is.
inline std::string cellImage(const SudokuGame* game, int x, int y) {
    auto* sprite = dynamic_cast<engine::Sprite*>(cellNode(game, x, y));
    return sprite == nullptr ? std::string() : sprite->getFileName();
}

// The keypad's key of digit d (1..9), in any of its looks.
inline engine::Sprite* keypadKey(engine::Node* game, int d) {
    const std::string digit = std::to_string(d) + ".png";
    for (const char* look : {"ingame/button_num", "ingame/button_press_num", "ingame/button_memo_num",
                             "ingame/button_full"}) {
        if (engine::Sprite* key = findSprite(game, look + digit)) return key;
    }
    return nullptr;
}

inline engine::Sprite* cursorOf(engine::Node* game) { return findSprite(game, "ingame/cursor1.png"); }
inline engine::Sprite* boardFrameOf(engine::Node* game) { return findSprite(game, "ingame/board3.png"); }

// The hint counter beside the hint button, or nullptr.
inline SpriteNumber* hintCounter(engine::Node* game) {
    for (engine::Node* child : game->getChildren()) {
        if (auto* counter = dynamic_cast<SpriteNumber*>(child)) return counter;
    }
    return nullptr;
}

// The direct child sprites that react to a tap.
inline std::size_t reactingSprites(const CsLayer& layer) {
    return static_cast<std::size_t>(
        std::count_if(layer.getChildren().begin(), layer.getChildren().end(), [&](engine::Node* child) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            return sprite != nullptr && layer.hasTouchObject(sprite);
        }));
}

constexpr int kNoId = -1;

// The sprite's button id, or kNoId when it does not react.
inline int touchId(const CsLayer& layer, engine::Sprite* sprite) { return layer.touchIdOf(sprite); }

// The blank cells of the board, as the puzzle holds it.
inline int blanksLeft(const SudokuGame* game) { return game::blankCount(game->puzzle().cells()); }

class GameSceneFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(writeTestPng(assetDir() / "ingame/board3.png", 434, 434));
    }
    void TearDown() override {
        engine::Clock::useRealTime();
        SafeareaManager::getInstance()->setScreenScale({1.0f, 1.0f});
        SafeareaManager::getInstance()->setBgScale({1.0f, 1.0f});
        EngineFixture::TearDown();
    }

    // Runs a new puzzle scene for the mode and stage; the layer, or nullptr.
    SudokuGame* start(int level, int stage) {
        engine::Scene* scene = SudokuGame::scene(shell::servicesWith(clock_), level, stage);
        engine::Director::getInstance()->runWithScene(scene);
        if (scene->getChildren().empty()) return nullptr;
        return dynamic_cast<SudokuGame*>(scene->getChildren().front());
    }

    // Runs a Challenge game on the level, written where the stage picked at
    // the virtual time of day finds it; the layer, or nullptr.
    SudokuGame* startChallenge(const std::string& level) {
        engine::Clock::useVirtualTime(1'234'567'890);
        const engine::TimeOfDay now = engine::Clock::timeOfDay();
        writeAsset(game::levelFilePath(LEVEL_CHALLENGE,
                                       game::pickChallengeStage(game::challengeSeed(now.seconds, now.microseconds))),
                   level);
        return start(LEVEL_CHALLENGE, 1);
    }

    // One frame of that many seconds: the clock ticks once for each.
    static void playSeconds(int seconds) { engine::Director::getInstance()->mainLoop(static_cast<float>(seconds)); }

    std::string readData(const std::string& name) const {
        std::ifstream in(dataDir() / name);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    PlayClock clock_;  // the scene's own clock; outlives it (the scene graph goes in TearDown)
};

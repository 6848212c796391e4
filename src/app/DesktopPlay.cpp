/*
 * Starts a stage for the desktop runner, settling the saved game's record first, before the scene
 * flow starts the stage's scene.
 */
#include "app/DesktopPlay.h"

#include "app/ScreenWiring.h"
#include "engine/Director.h"
#include "game/SavedGame.h"
#include "game/SudokuGame.h"
#include "shell/SceneFlow.h"

namespace app {

void startStageAsTheMenusDo(int mode, int stage) {
    game::keepSavedGameFor(gameServices().store, mode, stage);
    flow::startStage(mode, stage);
}

bool puzzleShown() { return SudokuGame::holdsPuzzle(engine::Director::getInstance()->getRunningScene()); }

}  // namespace app

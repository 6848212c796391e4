// The game in progress on disk: "GameSaveFile.plist" and "undoData.dat".
#include "game/SudokuGame.h"

void SudokuGame::gameFileSave() {}

void SudokuGame::gameFileRead() {}

#pragma once
// The game modes and what each one names: its level folder, its banner and
// the sub-code of the "a puzzle was created" host message.
#include <string>

#include "data/GameMode.h"

namespace game {

// True for the six known modes.
bool isKnownLevel(int level);
// "Easy" ... "Challenge", "Multi"; empty for an unknown mode.
const char* levelFolder(int level);
// "ingame/mode_easy.png" ...; empty for versus and unknown modes (no banner).
const char* levelBannerImage(int level);
// 20 ... 25; -1 for an unknown mode.
int levelCreatedSubcode(int level);
// "Level/Easy/Easy12"; empty for an unknown mode.
std::string levelFilePath(int level, int stage);

}  // namespace game

/*
 * Looks up what belongs to a game mode in one constant table. Each query goes through find and
 * turns a missing row into its own fallback: false, an empty string or -1. Adding a row therefore
 * makes a mode known to all of them at once.
 */
#include "game/GameLevel.h"

namespace game {
namespace {

struct LevelInfo {
    int level;
    const char* folder;
    const char* banner;
    int subcode;
};

constexpr LevelInfo kLevels[] = {
    {LEVEL_EASY, "Easy", "ingame/mode_easy.png", 20},
    {LEVEL_NORMAL, "Normal", "ingame/mode_normal.png", 21},
    {LEVEL_HARD, "Hard", "ingame/mode_hard.png", 22},
    {LEVEL_MASTER, "Master", "ingame/mode_master.png", 23},
    {LEVEL_CHALLENGE, "Challenge", "ingame/mode_challenge.png", 24},
    {LEVEL_MULTI, "Multi", "", 25},
};

const LevelInfo* find(int level) {
    for (const LevelInfo& info : kLevels) {
        if (info.level == level) return &info;
    }
    return nullptr;
}

}  // namespace

bool isKnownLevel(int level) { return find(level) != nullptr; }

const char* levelFolder(int level) {
    const LevelInfo* info = find(level);
    return info ? info->folder : "";
}

const char* levelBannerImage(int level) {
    const LevelInfo* info = find(level);
    return info ? info->banner : "";
}

int levelCreatedSubcode(int level) {
    const LevelInfo* info = find(level);
    return info ? info->subcode : -1;
}

// The folder name is also the start of the file name; the stage number follows directly, without
// leading zeros.
std::string levelFilePath(int level, int stage) {
    const LevelInfo* info = find(level);
    if (info == nullptr) return {};
    const std::string folder = info->folder;
    return "Level/" + folder + "/" + folder + std::to_string(stage);
}

}  // namespace game

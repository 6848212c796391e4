#pragma once
// The game mode: it names the level folder and the clear record of a
// difficulty; a puzzle scene and the screens over it are given theirs.

enum gameLevel {
    LEVEL_EASY = 10,
    LEVEL_NORMAL = 11,
    LEVEL_HARD = 12,
    LEVEL_MASTER = 13,
    LEVEL_CHALLENGE = 14,
    LEVEL_MULTI = 120,
};

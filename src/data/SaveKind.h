#pragma once
// The record kinds of the save store; each names one file "save_<kind>.plist".
// Kinds 10-13 equal the game-mode numbers of Easy, Normal, Hard and Master, so a
// caller passes the current mode directly as the kind of its clear record.
// (Named without a leading underscore, which C++ reserves at global scope.)

enum SaveKind {
    SAVE_INIT = 0,             // agreement, review, Hard and Master announced
    SAVE_INFO = 1,             // stars, hints, ad time
    SAVE_HINT_TIME = 2,        // daily hint stamp, carried value (64-bit)
    SAVE_STAGE = 3,            // stage and mode of the game in progress
    SAVE_RANK_TIME = 4,        // three best Challenge times
    SAVE_STAGE_TIME = 5,       // elapsed seconds of the game in progress
    SAVE_SOUND = 6,            // sound on/off
    SAVE_HINT_ZERO = 7,        // free-hint offer shown
    SAVE_CHALLENGE_CLEAR = 8,  // Challenge clears
    SAVE_MULTI_SCORE = 9,      // versus wins, losses
    SAVE_SELECT_EASY = 10,     // clear records, one '0'/'1' per stage
    SAVE_SELECT_NORMAL = 11,
    SAVE_SELECT_HARD = 12,
    SAVE_SELECT_MASTER = 13,
    SAVE_RESERVED = 14,     // unused, never gets a file
    SAVE_STAGE_INDEX = 15,  // stage-select rows of Easy, Normal, Hard, Master
    SAVE_UUID = 16,         // device identifier text
    SAVE_REWARD = 17,       // pending reward amount from the host
};

inline constexpr int kSaveKindCount = 18;

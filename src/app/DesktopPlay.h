#pragma once
// What the app layer offers a desktop runner beyond the entry points a phone
// host has: starting in the puzzle scene of a stage, as a run from the command
// line does.

namespace app {

// The puzzle scene of the mode and stage, as the menus start it: the saved
// game of that stage of Easy to Master is resumed, another one's record
// dropped (Challenge and versus leave it).
void startStageAsTheMenusDo(int mode, int stage);
// Whether the running scene holds a puzzle board (false for a stage that
// could not be loaded).
bool puzzleShown();

}  // namespace app

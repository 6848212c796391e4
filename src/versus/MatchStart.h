#pragma once
// Both queues' heads say the match is on (record 200): the versus puzzle
// scene starts. The waiting notice and a puzzle scene asking for a rematch do
// the same.
#include "shell/Services.h"

class SudokuNetwork;

namespace versus {

// The stage a versus scene is started with before the room named one (record
// 204): the scene loads no board until the room names its stage.
inline constexpr int kStageUntilNamed = 1;

// True when both of the bridge's queue heads are record 200.
bool matchStartAtHeads(const SudokuNetwork& bridge);
// Removes both heads, starts the play clock, tells the host the match starts
// (58), stops the music and fades into a new versus puzzle scene for `stage`
// (the one the last record 204 named, if one came already; the intro waits
// for it otherwise).
void startMatchScene(const shell::Services& services, int stage);

}  // namespace versus

#pragma once
// Hands every screen's builder to the scene flow (shell/SceneFlow.h).

#include "shell/Services.h"

class PlayClock;

// Wires every seam of the flow: the real builder where the screen exists, a
// stand-in where it does not yet; every scene and popup is built with the
// services given. Calling it again wires the same again.
void wireScreens(const shell::Services& services);

// The game's one play clock, and the game's services on it (the application
// wires the screens with them).
PlayClock& gameClock();
shell::Services gameServices();

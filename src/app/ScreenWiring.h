#pragma once
// Hands every screen's builder to the scene flow (shell/SceneFlow.h).

class PlayClock;

// Wires every seam of the flow: the real builder where the screen exists, a
// stand-in where it does not yet; the puzzle scenes and the popups share the
// clock given. Calling it again wires the same again.
void wireScreens(PlayClock& clock);

// The game's one play clock (the application wires the screens with it).
PlayClock& gameClock();

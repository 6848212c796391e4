#pragma once
// Hands every screen's builder to the scene flow (shell/SceneFlow.h).

// Wires every seam of the flow: the real builder where the screen exists, a
// stand-in where it does not yet. Calling it again wires the same again.
void wireScreens();

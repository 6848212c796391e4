#pragma once
// The `shot FILE` picture: the running scene drawn at 480 x 800 and written as
// PNG. Without a window it is drawn in a picture in memory by the platform's
// software drawing, so it works with no display.
#include <string>

#include "engine/DrawList.h"
#include "engine/Types.h"

namespace desktop {

inline constexpr int kShotWidth = 480;
inline constexpr int kShotHeight = 800;

// The running scene's draw list and the design size it is laid out in
// (480 x 800 when no view is set).
engine::Size collectRunningScene(engine::DrawList& list);

// Draws the running scene in memory and writes it; false with a message.
bool saveSoftwareShot(const std::string& path, std::string& error);

// Puts the software screenshot back as the runner's `shot` hook (the window
// loop replaces it with its own while the window is open).
void useSoftwareShots();

}  // namespace desktop

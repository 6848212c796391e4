#pragma once
// The headless platform: a window with no screen. Frames run on virtual time (engine::Clock) as fast as the
// caller drives them; nothing is shown, no event ever comes in, and a capture
// draws in memory with the linked platform's Picture, as a window would.
#include <memory>

#include "engine/platform/Platform.h"

namespace engine::platform::headless {

std::unique_ptr<Window> createWindow();

}  // namespace engine::platform::headless

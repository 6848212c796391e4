#pragma once
// The browser's key names (KeyboardEvent.key) as the engine's keys.
#include <string_view>

#include "engine/KeyCode.h"

namespace engine::platform::web {

// NONE for a key the engine has no use for.
KeyCode engineKeyFor(std::string_view domKey);

}  // namespace engine::platform::web

#pragma once
// Whether the play clock runs: the puzzle scene reads and writes it, and the save store clears it while a popup is open.
// It lives here, below both, so that neither has to include the other.

namespace playclock {

// Set while the clock may run; initially set.
inline bool running = true;

}  // namespace playclock

#include "game/ClockFace.h"

namespace game {

namespace {
constexpr int kLargestShown = 99 * 3600 + 59 * 60 + 59;
}

ClockDigits clockDigits(int seconds) {
    ClockDigits digits{};
    if (seconds <= 0) return digits;
    int t = seconds > kLargestShown ? kLargestShown : seconds;
    // Seconds first; each higher pair only when the time reaches it.
    int v = t % 60;
    digits[4] = v / 10;
    digits[5] = v % 10;
    if (t <= 59) return digits;
    t /= 60;
    v = t % 60;
    digits[2] = v / 10;
    digits[3] = v % 10;
    if (t <= 59) return digits;
    t /= 60;
    digits[0] = t / 10;
    digits[1] = t % 10;
    return digits;
}

}  // namespace game

#pragma once
// The play clock's digits and the slots of its face. The face is a row of
// eight slots counted from the right: seconds units, seconds tens, a
// separator, minutes units, minutes tens, a separator, hours units, hours
// tens. The versus face has no hours (slots 0 to 4 only).
#include <array>

namespace game {

// Hours tens, hours units, minutes tens, minutes units, seconds tens, seconds units.
using ClockDigits = std::array<int, 6>;

// The digits shown for a time in seconds: all 0 for a time of 0 or less.
// The face has two hour digits, so from 100 hours on it stays at 99:59:59.
ClockDigits clockDigits(int seconds);

constexpr int kClockSlotCount = 8;
constexpr int kVersusClockSlotCount = 5;
constexpr float kClockRightX = 316.0f;
constexpr float kVersusClockRightX = 280.0f;
constexpr float kClockSlotStep = 12.0f;
constexpr float kClockY = 690.0f;

constexpr bool isClockSeparator(int slot) { return slot == 2 || slot == 5; }
// The index into ClockDigits of a digit slot (not a separator).
constexpr int clockDigitOfSlot(int slot) { return 5 - (slot - slot / 3); }
// The tag of a digit slot's sprite: 4 + its digit index (9 for seconds units).
constexpr int clockTagOfSlot(int slot) { return 4 + clockDigitOfSlot(slot); }
constexpr float clockSlotX(float rightX, int slot) { return rightX - kClockSlotStep * static_cast<float>(slot); }

}  // namespace game

#pragma once
// Small rules of a stage: how the stage number is drawn and which Challenge
// puzzle a start picks. The stage-select row is progress::stageSelectRow.
#include <cstdint>
#include <vector>

namespace game {

// The decimal digits of the stage number drawn right of the banner, most
// significant first, at most four, no leading zeros; none for 0 or less.
std::vector<int> stageNumberDigits(int stage);
// x of the k-th drawn digit; all digits sit at y = kStageDigitY.
constexpr float stageDigitX(int k) { return 110.0f + 13.0f * static_cast<float>(k); }
constexpr float kStageDigitY = 688.0f;

// The seed a Challenge start gives the C random generator: milliseconds of
// the time of day, truncated to 32 bits.
unsigned challengeSeed(std::int64_t seconds, std::int64_t microseconds);
// Seeds the C random generator with the seed and picks a Challenge stage 1..200.
int pickChallengeStage(unsigned seed);

}  // namespace game

#pragma once
// Small rules of a stage: what the puzzle scene does differently in a mode,
// how the stage number is drawn and which Challenge puzzle a start picks. The
// stage-select row is progress::stageSelectRow.
#include <cstdint>
#include <vector>

namespace game {

// What the puzzle scene shows and does in a mode, beside the board rules the
// puzzle model is given (PuzzleRules).
struct SceneRules {
    // Versus: the two players' flags, names and gauges, a countdown clock, the
    // intro before the match; no undo, redo or pause button, no pause popup.
    bool versus = false;
    // Challenge: the stage is picked from the clock at the start, the banner
    // has no stage number and the result shows the clear time.
    bool challenge = false;
    // Neither (Easy to Master, and an unknown mode played as Easy): the hint
    // item, the saved game's clock taken up, the record dropped at a clear.
    bool solo = false;
};
SceneRules sceneRulesFor(int mode);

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

/*
 * Derives the scene's mode flags, the digits of the stage number and the Challenge stage. A
 * Challenge start passes the result of challengeSeed() to pickChallengeStage(), so with one C
 * library equal seeds pick equal stages.
 */
#include "game/StageRules.h"

#include <cstdlib>

#include "data/GameMode.h"

namespace game {

SceneRules sceneRulesFor(int mode) {
    SceneRules rules;
    rules.versus = mode == LEVEL_MULTI;
    rules.challenge = mode == LEVEL_CHALLENGE;
    rules.solo = !rules.versus && !rules.challenge;
    return rules;
}

std::vector<int> stageNumberDigits(int stage) {
    std::vector<int> digits;
    if (stage <= 0) return digits;
    // Thousands to units; a number above 9999 keeps its four lowest digits.
    const int value = stage % 10000;
    bool started = false;
    for (int divisor = 1000; divisor >= 1; divisor /= 10) {
        const int digit = value / divisor % 10;
        // Zeros count only once a nonzero digit has started the number: 12030 is cut to 2030 and
        // gives 2, 0, 3, 0.
        if (digit != 0) started = true;
        if (started) digits.push_back(digit);
    }
    return digits;
}

unsigned challengeSeed(std::int64_t seconds, std::int64_t microseconds) {
    const std::int64_t millis = seconds * 1000 + microseconds / 1000;
    return static_cast<unsigned>(static_cast<std::uint64_t>(millis) & 0xffffffffu);
}

int pickChallengeStage(unsigned seed) {
    std::srand(seed);
    return std::rand() % 200 + 1;
}

}  // namespace game

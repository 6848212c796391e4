#pragma once
// The chance of the automatic show and the random choice of the icons shown,
// over numbers drawn from the C library's generator (passed in, so the rules
// are checked with chosen draws).
#include <cstddef>
#include <functional>
#include <vector>

namespace promo {

// The answer to the first question after configuration: shown only when the
// host allows the automatic show, the catalogue is ready and the draw modulo
// 100 is below the rate.
bool autoShowAnswer(bool noAuto, bool ready, int rate, int draw);

// A random order of 0..count-1: count times, the index at (draw modulo the
// indices left) is taken out, the others keeping their order. Draws are >= 0.
std::vector<std::size_t> randomOrder(std::size_t count, const std::function<int()>& draw);

// Which of `count` items are shown when at most `shown` can be: all of them
// when they fit, otherwise the first `shown` of a randomOrder, sorted.
std::vector<std::size_t> shownChoice(std::size_t count, std::size_t shown, const std::function<int()>& draw);

}  // namespace promo

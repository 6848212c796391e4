/*
 * Turns drawn numbers into the yes or no of the automatic show and into random orders or subsets
 * of indices.
 */
#include "promo/IconChoice.h"

#include <algorithm>
#include <numeric>

namespace promo {

bool autoShowAnswer(bool noAuto, bool ready, int rate, int draw) { return !noAuto && ready && draw % 100 < rate; }

std::vector<std::size_t> randomOrder(std::size_t count, const std::function<int()>& draw) {
    std::vector<std::size_t> left(count);
    std::iota(left.begin(), left.end(), std::size_t{0});
    std::vector<std::size_t> order;
    order.reserve(count);
    while (!left.empty()) {
        // With count 3 and draws 4, 4, 0: 4 % 3 takes index 1, 4 % 2 takes 0 from {0, 2}, and 2
        // remains, giving 1, 0, 2.
        const auto at = static_cast<std::size_t>(draw()) % left.size();
        order.push_back(left[at]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return order;
}

std::vector<std::size_t> shownChoice(std::size_t count, std::size_t shown, const std::function<int()>& draw) {
    std::vector<std::size_t> chosen(count);
    std::iota(chosen.begin(), chosen.end(), std::size_t{0});
    if (count <= shown) return chosen;
    chosen = randomOrder(count, draw);
    chosen.resize(shown);
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

}  // namespace promo

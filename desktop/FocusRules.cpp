/*
 * Chooses where key focus goes from the box positions alone, keeping nothing between calls.
 * readingOrder groups the boxes into rows and sorts them; moveFocus uses that order for Next,
 * Previous and an invalid start, and scores every other box by distance for the arrows. Ties go to
 * the lower index in both, so the result is repeatable.
 */
#include "FocusRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace desktop {

std::vector<int> readingOrder(const std::vector<FocusBox>& boxes) {
    std::vector<int> order(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) order[i] = static_cast<int>(i);
    // Rows first: each box joins the row of the highest box it lines up with.
    std::vector<float> rowOf(boxes.size());
    std::vector<int> byHeight = order;
    std::stable_sort(byHeight.begin(), byHeight.end(),
                     [&](int a, int b) { return boxes[a].centreY() > boxes[b].centreY(); });
    for (std::size_t i = 0; i < byHeight.size(); ++i) {
        const FocusBox& box = boxes[byHeight[i]];
        rowOf[byHeight[i]] = box.centreY();
        for (std::size_t j = 0; j < i; ++j) {
            const FocusBox& above = boxes[byHeight[j]];
            // The distance is measured to the row's centre, not to the neighbouring box, so a row
            // cannot drift downwards. With heights of 20 the tolerance is 10: for centres 100, 92
            // and 84, the second joins row 100, but the third is 16 away and starts its own row.
            const float tolerance = std::min(box.height, above.height) / 2;
            if (std::abs(rowOf[byHeight[j]] - box.centreY()) <= tolerance) {
                rowOf[byHeight[i]] = rowOf[byHeight[j]];
                break;
            }
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        // Exact comparison works here because the boxes of a row hold copies of the same value.
        if (rowOf[a] != rowOf[b]) return rowOf[a] > rowOf[b];
        return boxes[a].centreX() < boxes[b].centreX();
    });
    return order;
}

int moveFocus(const std::vector<FocusBox>& boxes, int from, FocusMove move) {
    if (boxes.empty()) return -1;
    const std::vector<int> order = readingOrder(boxes);
    if (from < 0 || from >= static_cast<int>(boxes.size())) return order.front();
    if (move == FocusMove::Next || move == FocusMove::Previous) {
        const auto at = static_cast<int>(std::find(order.begin(), order.end(), from) - order.begin());
        const int count = static_cast<int>(order.size());
        // Adding count - 1 steps back without going negative: from place 0 of 4, Previous gives (0
        // + 3) % 4 = 3.
        return order[static_cast<std::size_t>((at + (move == FocusMove::Next ? 1 : count - 1)) % count)];
    }
    const FocusBox& start = boxes[static_cast<std::size_t>(from)];
    int best = from;
    float bestScore = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (static_cast<int>(i) == from) continue;
        const float dx = boxes[i].centreX() - start.centreX();
        const float dy = boxes[i].centreY() - start.centreY();
        float along = 0;
        float across = 0;
        switch (move) {
        case FocusMove::Left: along = -dx; across = dy; break;
        case FocusMove::Right: along = dx; across = dy; break;
        case FocusMove::Up: along = dy; across = dx; break;
        case FocusMove::Down: along = -dy; across = dx; break;
        default: break;
        }
        // Not that way, or more beside than that way.
        if (along <= 1.0f || std::abs(across) > 2 * along) continue;
        // A box 100 along and 30 aside scores 160 and loses to one straight ahead at 150.
        const float score = along + 2 * std::abs(across);
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace desktop

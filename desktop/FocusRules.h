#pragma once
// Where a key focus goes among the buttons of a screen: plain boxes in design
// points (origin bottom left, y up), no engine here.
#include <vector>

namespace desktop {

struct FocusBox {
    float x = 0;  // left
    float y = 0;  // bottom
    float width = 0;
    float height = 0;
    float centreX() const { return x + width / 2; }
    float centreY() const { return y + height / 2; }
};

enum class FocusMove { Left, Right, Up, Down, Next, Previous };

// The boxes' indices in reading order: rows from the top down (boxes whose
// centres lie within half the smaller height of each other share a row),
// each row left to right.
std::vector<int> readingOrder(const std::vector<FocusBox>& boxes);

// The box the focus moves to from `from`: for an arrow the nearest box whose
// centre lies that way, no more than twice as far beside as along it
// (distance along the arrow, sideways offset counting double), `from` itself
// when there is none; Next and Previous go through the
// reading order and wrap around. -1 for no boxes; a `from` out of range starts
// at the first box in reading order.
int moveFocus(const std::vector<FocusBox>& boxes, int from, FocusMove move);

}  // namespace desktop

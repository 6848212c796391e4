// Where the keys move the focus among a screen's buttons: plain boxes.
#include <gtest/gtest.h>

#include "FocusRules.h"

namespace desktop {
namespace {

// The main menu's grid of two columns, a button at the top of each side and
// a bar of four at the bottom (centres as the screen has them).
FocusBox at(float x, float y, float width = 200, float height = 80) {
    return {x - width / 2, y - height / 2, width, height};
}
const std::vector<FocusBox> kMenu = {
    at(123, 465), at(360, 465),  // 0 easy, 1 normal
    at(123, 371), at(360, 371),  // 2 hard, 3 master
    at(25, 695, 44, 44), at(455, 695, 44, 44),  // 4 back, 5 settings
    at(55, 30, 100, 52), at(185, 30, 100, 52), at(315, 30, 100, 52), at(445, 30, 60, 52),  // 6-9 the bar
};

TEST(FocusRulesTest, ReadingOrderGoesByRowsFromTheTopThenLeftToRight) {
    EXPECT_EQ(readingOrder(kMenu), (std::vector<int>{4, 5, 0, 1, 2, 3, 6, 7, 8, 9}));
    // Slightly uneven centres still make one row.
    EXPECT_EQ(readingOrder({at(300, 100), at(100, 110), at(200, 95)}), (std::vector<int>{1, 2, 0}));
    EXPECT_TRUE(readingOrder({}).empty());
}

TEST(FocusRulesTest, ArrowsGoToTheNearestButtonThatWayAndStayAtTheEdge) {
    struct Case {
        int from;
        FocusMove move;
        int to;
    };
    const Case cases[] = {
        {0, FocusMove::Right, 1}, {1, FocusMove::Left, 0},  {0, FocusMove::Down, 2},  {2, FocusMove::Up, 0},
        {3, FocusMove::Up, 1},    {1, FocusMove::Up, 5},    {0, FocusMove::Up, 4},    {4, FocusMove::Right, 5},
        {2, FocusMove::Down, 7},  {3, FocusMove::Down, 8},  {6, FocusMove::Right, 7}, {9, FocusMove::Right, 9},
        {2, FocusMove::Left, 2},  // the back button is far more above than beside
        {6, FocusMove::Down, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(moveFocus(kMenu, c.from, c.move), c.to) << c.from << " " << static_cast<int>(c.move);
    }
}

TEST(FocusRulesTest, TabGoesThroughTheReadingOrderAndWrapsAround) {
    EXPECT_EQ(moveFocus(kMenu, 4, FocusMove::Next), 5);
    EXPECT_EQ(moveFocus(kMenu, 5, FocusMove::Next), 0);
    EXPECT_EQ(moveFocus(kMenu, 9, FocusMove::Next), 4);
    EXPECT_EQ(moveFocus(kMenu, 4, FocusMove::Previous), 9);
    EXPECT_EQ(moveFocus(kMenu, 0, FocusMove::Previous), 5);
    // Nothing focused yet: the first in reading order; no buttons: none.
    EXPECT_EQ(moveFocus(kMenu, -1, FocusMove::Right), 4);
    EXPECT_EQ(moveFocus({}, 0, FocusMove::Next), -1);
}

}  // namespace
}  // namespace desktop

#pragma once
// Choices of the main menu and the result screen that depend only on numbers.
#include <array>

namespace menu {

// The title picture for the host's language: Japanese, Korean, or the plain one.
const char* titleImage(int languageIndex);

// The bottom link of a new main menu. The toggle starts at 119: that menu shows
// the video-channel button and leaves 102; any other value shows the social-page
// button and leaves 119.
struct BottomLink {
    bool video = false;
    int next = 119;
};
BottomLink bottomLink(int toggle);

}  // namespace menu

namespace result {

// The star line of the result: the digit pictures of a star count (one or two
// digits; more are shown as 99) and where its container sits.
struct StarLine {
    std::array<int, 2> digits{};  // tens first when there are two
    int count = 0;                // 1 or 2
};
StarLine starLine(int stars);

}  // namespace result

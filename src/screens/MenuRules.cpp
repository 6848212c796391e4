/*
 * Turns a language index, a link toggle and a star count into the picture names and digits to
 * show, keeping no state of its own.
 */
#include "screens/MenuRules.h"

#include <algorithm>

namespace menu {

const char* titleImage(int languageIndex) {
    switch (languageIndex) {
    case 1: return "title/title_k.png";
    case 2: return "title/title_j.png";
    default: return "title/title.png";
    }
}

BottomLink bottomLink(int toggle) {
    constexpr int kVideo = 119;
    constexpr int kSocial = 102;
    if (toggle == kVideo) return {true, kSocial};
    return {false, kVideo};
}

}  // namespace menu

namespace result {

// 47 gives digits {4, 7} with count 2; 7 gives {7, 0} with count 1; -3 is clamped to a single 0.
StarLine starLine(int stars) {
    const int shown = std::clamp(stars, 0, 99);
    if (shown < 10) return {{shown, 0}, 1};
    return {{shown / 10, shown % 10}, 2};
}

}  // namespace result

/*
 * Builds picture names once and keeps one loaded sprite for each picture asked for. make and show
 * both go through model, which loads a picture at its first request and from then on returns the
 * stored sprite, whose texture the others share.
 */
#include "game/PictureBook.h"

#include "engine/Sprite.h"

#include <array>

namespace game {

namespace {

using DigitNames = std::array<std::string, 10>;  // [0] stays empty

DigitNames digitNames(const std::string& prefix) {
    DigitNames names;
    for (int d = 1; d <= 9; ++d) names[static_cast<std::size_t>(d)] = prefix + std::to_string(d) + ".png";
    return names;
}

const std::string& pick(const DigitNames& names, int d) {
    // Index 0 holds the empty name, so a digit outside 1..9 stays inside the array.
    return names[static_cast<std::size_t>(d >= 1 && d <= 9 ? d : 0)];
}

}  // namespace

const std::string& digitImage(bool given, int num) {
    static const DigitNames givens = digitNames("ingame/num_b");
    static const DigitNames entered = digitNames("ingame/num");
    return pick(given ? givens : entered, num);
}

const std::string& clockDigitImage(int digit) {
    static const std::array<std::string, 10> names = [] {
        std::array<std::string, 10> built;
        for (int d = 0; d <= 9; ++d)
            built[static_cast<std::size_t>(d)] = "ingame/time_num" + std::to_string(d) + ".png";
        return built;
    }();
    return names[static_cast<std::size_t>(digit >= 0 && digit <= 9 ? digit : 0)];
}

const std::string& memoImage(int d) {
    static const DigitNames names = digitNames("ingame/cell_memo");
    return pick(names, d);
}

PictureBook::PictureBook() = default;
PictureBook::~PictureBook() = default;

// Searching by string_view needs no temporary string, because the map compares with std::less<>;
// strings are built only on a miss. The returned reference stays valid while the book lives, since
// no entry is removed or replaced.
const engine::Sprite& PictureBook::model(std::string_view image) {
    auto found = models_.find(image);
    if (found == models_.end()) {
        engine::Sprite* model = engine::Sprite::create(std::string(image));
        found = models_.emplace(std::string(image), engine::RefPtr<engine::Sprite>(model)).first;
    }
    return *found->second;
}

engine::Sprite* PictureBook::make(std::string_view image) { return engine::Sprite::createLike(model(image)); }

void PictureBook::show(engine::Sprite* sprite, std::string_view image) {
    if (sprite == nullptr || sprite->getFileName() == image) return;
    sprite->setTextureLike(model(image));
}

}  // namespace game

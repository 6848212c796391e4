#pragma once
// Small building blocks the menu screens share: a picture placed on a parent,
// a full-screen background, digit pictures by number, the button click.
#include <array>
#include <string>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class hSound;

namespace screens {

inline constexpr const char* kClickSound = "sound/button_common.ogg";

// A picture at (x, y) on the parent at the depth.
engine::Sprite* addSprite(engine::Node* parent, const std::string& image, float x, float y, int depth);
// A full-screen picture centred on the window, scaled by the background scale.
engine::Sprite* addBackground(engine::Node* parent, const std::string& image, int depth);

// The ten picture names "<prefix><digit>.png", made once per prefix.
using DigitImages = std::array<std::string, 10>;
DigitImages digitImages(const std::string& prefix);

// The button click, heard only with sound on.
void click(hSound& sound);

}  // namespace screens

#pragma once
// The pictures a scene draws again and again (highlights, warnings, digits):
// each file is looked up once, and every later sprite of it shares the
// loaded picture.
#include <map>
#include <string>
#include <string_view>

#include "engine/Ref.h"

namespace engine {
class Sprite;
}

namespace game {

// "ingame/num_b%d.png" for a given digit, "ingame/num%d.png" for an entered
// one; "ingame/cell_memo%d.png" for a pencilled one. Built once; an empty name
// for a digit outside 1..9.
const std::string& digitImage(bool given, int num);
const std::string& memoImage(int d);
// "ingame/time_num%d.png" for a clock digit 0..9 (0 for any other value).
const std::string& clockDigitImage(int digit);

class PictureBook {
public:
    PictureBook();
    ~PictureBook();
    PictureBook(const PictureBook&) = delete;
    PictureBook& operator=(const PictureBook&) = delete;

    // A new sprite of the picture (autoreleased), as engine::Sprite::create would make it.
    engine::Sprite* make(std::string_view image);
    // Looks the picture up now, so that its first use later costs nothing.
    void preload(std::string_view image) { model(image); }
    // Gives the sprite that picture, unless it already shows it.
    void show(engine::Sprite* sprite, std::string_view image);

private:
    const engine::Sprite& model(std::string_view image);

    std::map<std::string, engine::RefPtr<engine::Sprite>, std::less<>> models_;
};

}  // namespace game

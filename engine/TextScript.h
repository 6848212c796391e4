#pragma once
// The writing system of a character, as text shaping needs it: HarfBuzz picks
// its shaper (Indic reordering and conjuncts, Thai mark placement, Arabic
// joining) by the script of the text it is handed, so a run must be handed
// over with its script named and must not mix scripts.
#include <string>
#include <string_view>

namespace engine {

enum class TextScript {
    Common,     // spaces, digits, punctuation, symbols: take the script around them
    Inherited,  // combining marks and joiners: belong to the character before them
    Latin,
    Greek,
    Cyrillic,
    Armenian,
    Hebrew,
    Arabic,
    Devanagari,
    Bengali,
    Tamil,
    Thai,
    Lao,
    Hangul,
    Han,  // Han, Hiragana, Katakana and Bopomofo: shaped alike
};

TextScript scriptOf(char32_t codepoint);

// The ISO 15924 tag SDL_ttf and HarfBuzz take ("Deva", "Thai", "Zyyy" for Common).
const char* scriptTag(TextScript script);

bool isRightToLeft(TextScript script);

// The script a run of text is shaped with: that of its first character with a
// script of its own; Common when it has none.
TextScript runScript(std::u32string_view text);

}  // namespace engine

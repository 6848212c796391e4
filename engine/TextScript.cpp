/*
 * Maps code points to scripts through a sorted table of ranges, and from that finds the script of
 * a whole run. runScript asks scriptOf about one character after another until one has a script of
 * its own; the result can then go to scriptTag for the shaper's tag or to isRightToLeft for the
 * direction. The table is constant and its order is checked at compile time, so nothing needs
 * setting up before the first call.
 */
#include "engine/TextScript.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// Both ends are inclusive, so a single character is written with first equal to last, as for
// U+00AA.
struct ScriptRange {
    char32_t first;
    char32_t last;
    TextScript script;
};

// Sorted by first code point. Code points in no range are Common. Within the
// blocks, the characters the scripts share (Devanagari danda, the baht sign,
// the Japanese prolonged-sound mark, CJK punctuation) are carved out as Common.
constexpr std::array kRanges{
    ScriptRange{U'A', U'Z', TextScript::Latin},           ScriptRange{U'a', U'z', TextScript::Latin},
    ScriptRange{0x00AA, 0x00AA, TextScript::Latin},       ScriptRange{0x00BA, 0x00BA, TextScript::Latin},
    ScriptRange{0x00C0, 0x00D6, TextScript::Latin},       ScriptRange{0x00D8, 0x00F6, TextScript::Latin},
    ScriptRange{0x00F8, 0x024F, TextScript::Latin},       ScriptRange{0x0250, 0x02AF, TextScript::Latin},
    ScriptRange{0x0300, 0x036F, TextScript::Inherited},   ScriptRange{0x0370, 0x0373, TextScript::Greek},
    ScriptRange{0x0375, 0x03FF, TextScript::Greek},       ScriptRange{0x0400, 0x0484, TextScript::Cyrillic},
    ScriptRange{0x0485, 0x0486, TextScript::Inherited},   ScriptRange{0x0487, 0x052F, TextScript::Cyrillic},
    ScriptRange{0x0531, 0x058F, TextScript::Armenian},    ScriptRange{0x0591, 0x05FF, TextScript::Hebrew},
    ScriptRange{0x0600, 0x060B, TextScript::Arabic},      ScriptRange{0x060D, 0x061A, TextScript::Arabic},
    ScriptRange{0x061C, 0x061E, TextScript::Arabic},      ScriptRange{0x0620, 0x063F, TextScript::Arabic},
    ScriptRange{0x0641, 0x064A, TextScript::Arabic},      ScriptRange{0x064B, 0x0655, TextScript::Inherited},
    ScriptRange{0x0656, 0x066F, TextScript::Arabic},      ScriptRange{0x0670, 0x0670, TextScript::Inherited},
    ScriptRange{0x0671, 0x06DC, TextScript::Arabic},      ScriptRange{0x06DE, 0x06FF, TextScript::Arabic},
    ScriptRange{0x0750, 0x077F, TextScript::Arabic},      ScriptRange{0x08A0, 0x08FF, TextScript::Arabic},
    ScriptRange{0x0900, 0x0950, TextScript::Devanagari},  ScriptRange{0x0951, 0x0954, TextScript::Inherited},
    ScriptRange{0x0955, 0x0963, TextScript::Devanagari},  ScriptRange{0x0966, 0x097F, TextScript::Devanagari},
    ScriptRange{0x0980, 0x09FF, TextScript::Bengali},     ScriptRange{0x0B80, 0x0BFF, TextScript::Tamil},
    ScriptRange{0x0E01, 0x0E3A, TextScript::Thai},        ScriptRange{0x0E40, 0x0E5B, TextScript::Thai},
    ScriptRange{0x0E81, 0x0EDF, TextScript::Lao},         ScriptRange{0x1100, 0x11FF, TextScript::Hangul},
    ScriptRange{0x1AB0, 0x1AFF, TextScript::Inherited},   ScriptRange{0x1DC0, 0x1DFF, TextScript::Inherited},
    ScriptRange{0x1E00, 0x1EFF, TextScript::Latin},       ScriptRange{0x200C, 0x200D, TextScript::Inherited},
    ScriptRange{0x20D0, 0x20FF, TextScript::Inherited},   ScriptRange{0x2C60, 0x2C7F, TextScript::Latin},
    ScriptRange{0x2E80, 0x2FDF, TextScript::Han},         ScriptRange{0x3005, 0x3005, TextScript::Han},
    ScriptRange{0x3007, 0x3007, TextScript::Han},         ScriptRange{0x3021, 0x3029, TextScript::Han},
    ScriptRange{0x302A, 0x302D, TextScript::Inherited},   ScriptRange{0x3038, 0x303B, TextScript::Han},
    ScriptRange{0x3041, 0x3096, TextScript::Han},         ScriptRange{0x3099, 0x309A, TextScript::Inherited},
    ScriptRange{0x309D, 0x309F, TextScript::Han},         ScriptRange{0x30A1, 0x30FA, TextScript::Han},
    ScriptRange{0x30FD, 0x30FF, TextScript::Han},         ScriptRange{0x3105, 0x312F, TextScript::Han},
    ScriptRange{0x3131, 0x318E, TextScript::Hangul},      ScriptRange{0x31A0, 0x31BF, TextScript::Han},
    ScriptRange{0x31F0, 0x31FF, TextScript::Han},         ScriptRange{0x3400, 0x4DBF, TextScript::Han},
    ScriptRange{0x4E00, 0x9FFF, TextScript::Han},         ScriptRange{0xA720, 0xA7FF, TextScript::Latin},
    ScriptRange{0xA960, 0xA97F, TextScript::Hangul},      ScriptRange{0xAC00, 0xD7FF, TextScript::Hangul},
    ScriptRange{0xF900, 0xFAFF, TextScript::Han},         ScriptRange{0xFB1D, 0xFB4F, TextScript::Hebrew},
    ScriptRange{0xFB50, 0xFDFF, TextScript::Arabic},      ScriptRange{0xFE00, 0xFE0F, TextScript::Inherited},
    ScriptRange{0xFE20, 0xFE2F, TextScript::Inherited},   ScriptRange{0xFE70, 0xFEFC, TextScript::Arabic},
    ScriptRange{0xFF21, 0xFF3A, TextScript::Latin},       ScriptRange{0xFF41, 0xFF5A, TextScript::Latin},
    ScriptRange{0xFF66, 0xFF6F, TextScript::Han},         ScriptRange{0xFF71, 0xFF9D, TextScript::Han},
    ScriptRange{0xFFA0, 0xFFDC, TextScript::Hangul},      ScriptRange{0x20000, 0x3FFFF, TextScript::Han},
    ScriptRange{0xE0100, 0xE01EF, TextScript::Inherited},
};

// Compares each range with the one before it. Ranges may touch, as 0x0900-0x0950 and 0x0951-0x0954
// do, but an overlap or a range out of order makes this false.
constexpr bool rangesSorted() {
    for (std::size_t i = 1; i < kRanges.size(); ++i) {
        if (kRanges[i].first <= kRanges[i - 1].last) return false;
    }
    return true;
}
// The binary search in scriptOf relies on this order. A new range put in the wrong place stops the
// build here instead of giving some characters the wrong script.
static_assert(rangesSorted());

}  // namespace

// Finds the last range that starts at or before the code point, then checks that the range reaches
// that far. For U+0964, the danda, the search stops at the range starting at 0x0966 and steps back
// to 0x0955-0x0963; that ends too early, so the answer is Common. For U+0915 it steps back to
// 0x0900-0x0950, which holds it, so the answer is Devanagari.
TextScript scriptOf(char32_t codepoint) {
    auto it = std::upper_bound(kRanges.begin(), kRanges.end(), codepoint,
                               [](char32_t cp, const ScriptRange& range) { return cp < range.first; });
    // The code point lies before 'A', as digits and the space do. There is no earlier range to
    // step back to.
    if (it == kRanges.begin()) return TextScript::Common;
    // Also valid when the search ran off the end: the step back then lands on the last range, and
    // the check below rejects anything beyond 0xE01EF.
    --it;
    return codepoint <= it->last ? it->script : TextScript::Common;
}

// The tags are string literals, so callers may keep the pointer and must not free it.
const char* scriptTag(TextScript script) {
    switch (script) {
    case TextScript::Common: return "Zyyy";
    case TextScript::Inherited: return "Zinh";
    case TextScript::Latin: return "Latn";
    case TextScript::Greek: return "Grek";
    case TextScript::Cyrillic: return "Cyrl";
    case TextScript::Armenian: return "Armn";
    case TextScript::Hebrew: return "Hebr";
    case TextScript::Arabic: return "Arab";
    case TextScript::Devanagari: return "Deva";
    case TextScript::Bengali: return "Beng";
    case TextScript::Tamil: return "Taml";
    case TextScript::Thai: return "Thai";
    case TextScript::Lao: return "Laoo";
    case TextScript::Hangul: return "Hang";
    // Kana and Bopomofo get this tag too, since the table files them under Han: U+3042 falls in
    // 0x3041-0x3096.
    case TextScript::Han: return "Hani";
    }
    // Reached only by a value that is none of the enumerators above. With no default label in the
    // switch, compilers that warn about unhandled enumerators can point out a script added to the
    // enum but not here.
    return "Zyyy";
}

// Common and Inherited count as left to right, so a run of digits alone, or of just the Arabic
// comma U+060C, which the table leaves out, is not right to left.
bool isRightToLeft(TextScript script) { return script == TextScript::Hebrew || script == TextScript::Arabic; }

// Stops at the first character that decides, so "12 да" is Cyrillic: the digits and the space are
// passed over. Later characters are not looked at, so text mixing scripts has to be split before
// it comes here.
TextScript runScript(std::u32string_view text) {
    for (char32_t c : text) {
        const TextScript script = scriptOf(c);
        if (script != TextScript::Common && script != TextScript::Inherited) return script;
    }
    // Empty text ends up here as well.
    return TextScript::Common;
}

}  // namespace engine

/*
 * Converts between record text and values, and supplies the default text and file name for each
 * save kind. Reading splits the text at commas and parses each piece; damaged input yields zeros
 * or limit values instead of an error. Writing ends every number with a comma, which the splitter
 * accepts without producing an extra piece.
 */
#include "data/RecordFormat.h"

#include <limits>

#include "data/ClearRecord.h"
#include "data/SaveKind.h"

namespace record {
namespace {

// A fixed list, so the result does not depend on the locale and a negative char is harmless.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Accumulates the magnitude in the negative range, which is the wider one, and
// stops growing at the limit instead of wrapping.
template <typename Int>
Int parseSaturating(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr Int kMin = std::numeric_limits<Int>::min();
    constexpr Int kMax = std::numeric_limits<Int>::max();
    Int value = 0;  // always <= 0 while reading
    bool saturated = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const Int digit = static_cast<Int>(text[i] - '0');
        if (saturated) continue;
        // Tests before multiplying, so the next line cannot overflow. For 32 bits and value
        // -214748364, digit 8 gives the bound -214748364 and passes, reaching exactly the minimum;
        // digit 9 gives -214748363 and saturates.
        if (value < (kMin + digit) / 10) {
            saturated = true;
            continue;
        }
        value = value * 10 - digit;
    }
    if (negative) return saturated ? kMin : value;
    // Text 2147483648 without a minus sign ends as the 32-bit minimum, which has no positive
    // counterpart, so it becomes the maximum.
    if (saturated || value < -kMax) return kMax;
    return static_cast<Int>(-value);
}

}  // namespace

std::int32_t toInt32(std::string_view text) { return parseSaturating<std::int32_t>(text); }
std::int64_t toInt64(std::string_view text) { return parseSaturating<std::int64_t>(text); }

// The pieces are views into text, whose buffer must outlive them. An empty piece between commas
// counts, and whatever follows the last allowed piece is dropped.
std::vector<std::string_view> splitPieces(std::string_view text, std::size_t maxPieces) {
    std::vector<std::string_view> pieces;
    while (!text.empty() && pieces.size() < maxPieces) {
        const auto comma = text.find(',');
        if (comma == std::string_view::npos) {
            pieces.push_back(text);
            break;
        }
        pieces.push_back(text.substr(0, comma));
        text.remove_prefix(comma + 1);
    }
    return pieces;
}

// Always returns count values: "7,,x" with count 4 gives 7, 0, 0, 0. The limit passed to
// splitPieces keeps the index in range.
std::vector<std::int32_t> readInt32s(std::string_view text, std::size_t count) {
    std::vector<std::int32_t> values(count, 0);
    const auto pieces = splitPieces(text, count);
    for (std::size_t i = 0; i < pieces.size(); ++i) values[i] = toInt32(pieces[i]);
    return values;
}

std::vector<std::int64_t> readInt64s(std::string_view text, std::size_t count) {
    std::vector<std::int64_t> values(count, 0);
    const auto pieces = splitPieces(text, count);
    for (std::size_t i = 0; i < pieces.size(); ++i) values[i] = toInt64(pieces[i]);
    return values;
}

std::string formatInts(std::initializer_list<std::int32_t> values) {
    std::string text;
    for (const auto v : values) text += std::to_string(v) + ',';
    return text;
}

std::string formatInt64s(std::initializer_list<std::int64_t> values) {
    std::string text;
    for (const auto v : values) text += std::to_string(v) + ',';
    return text;
}

std::string formatFlag(bool value) { return value ? "1," : "0,"; }

std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    // Widening one operand first makes the addition 64-bit, so the sum of two 32-bit values cannot
    // overflow before it is compared.
    const std::int64_t sum = std::int64_t{a} + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

std::optional<std::string> defaultText(int kind) {
    switch (kind) {
    case SAVE_INIT: return "0,0,0,0,";
    case SAVE_INFO: return "0,4,0,";  // a new player owns 4 hints
    case SAVE_HINT_TIME: return "0,0,";
    case SAVE_RANK_TIME: return "0,0,0,";
    case SAVE_SOUND: return "1,";
    case SAVE_HINT_ZERO: return "0,";
    case SAVE_CHALLENGE_CLEAR: return "0,";
    case SAVE_MULTI_SCORE: return "0,0,";
    case SAVE_SELECT_EASY:
    case SAVE_SELECT_NORMAL:
    case SAVE_SELECT_HARD:
    // One digit per stage without commas, unlike the lists above, so this text is not meant for
    // splitPieces.
    case SAVE_SELECT_MASTER: return std::string(clear::kStageCount, '0');
    case SAVE_STAGE_INDEX: return "0,0,0,0,";
    case SAVE_UUID: return "0";
    case SAVE_REWARD: return "0";
    default: return std::nullopt;
    }
}

std::string fileName(int kind) { return "save_" + std::to_string(kind) + ".plist"; }

}  // namespace record

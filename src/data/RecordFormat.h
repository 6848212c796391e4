#pragma once
// Text of the numeric records: each value in decimal followed by one comma
// ("12,3,95,"), flags as 0 or 1. Reading is lenient: leading blanks, a sign and
// the digits up to the first other character make the number; no digits read
// as 0; numbers beyond the type's range saturate at its limits.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace record {

// Decimal prefix of the text, saturated to the 32-bit or 64-bit range.
std::int32_t toInt32(std::string_view text);
std::int64_t toInt64(std::string_view text);

// The comma-terminated pieces from the left, at most maxPieces of them (the
// rest of the text is not looked at). A trailing piece without a comma still
// counts as a piece; an empty text has none.
std::vector<std::string_view> splitPieces(std::string_view text, std::size_t maxPieces = SIZE_MAX);

// The count values of a record, 0 for pieces the text does not have.
std::vector<std::int32_t> readInt32s(std::string_view text, std::size_t count);
std::vector<std::int64_t> readInt64s(std::string_view text, std::size_t count);

std::string formatInts(std::initializer_list<std::int32_t> values);
std::string formatInt64s(std::initializer_list<std::int64_t> values);
std::string formatFlag(bool value);  // "1," or "0,"

// a + b without wrapping past the 32-bit limits.
std::int32_t saturatingAdd(std::int32_t a, std::int32_t b);

// The text a kind holds when its file is missing or empty; none for the
// in-progress kinds (3, 5), the reserved kind 14 and kinds outside 0-17.
std::optional<std::string> defaultText(int kind);

// "save_<kind>.plist".
std::string fileName(int kind);

}  // namespace record

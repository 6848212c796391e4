#pragma once
// The fuzz input as the views the parsers take.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace fuzz {

inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::span<const std::uint8_t> bytesOf(const std::uint8_t* data, std::size_t size) { return {data, size}; }

// The input split at its first byte 0xff: the first part and the rest (empty
// when there is no 0xff), for targets that take two inputs.
inline std::pair<std::string_view, std::string_view> splitOnce(std::string_view text) {
    const auto cut = text.find('\xff');
    if (cut == std::string_view::npos) return {text, {}};
    return {text.substr(0, cut), text.substr(cut + 1)};
}

}  // namespace fuzz

#pragma once
// Plain conversions of the texts the host reports, each bounded by the buffer
// the bridge keeps for it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bridge {

// The opponent's country code arrives in a 4-byte buffer: three bytes and a terminator.
inline constexpr std::size_t kEnemyNationBytes = 3;

// Own country code: at most two bytes kept, 'A'-'Z' lowered; empty -> "none".
std::string ownNationFromCode(std::string_view code);

// Opponent's country code as received: at most three bytes kept, no case
// change; empty -> "none".
std::string enemyNationFromCode(std::string_view code);

// The text carried by a host byte array: the bytes up to the first zero byte
// (the array is copied into a terminated buffer), at most maxBytes of them.
std::string textFromBytes(std::span<const std::uint8_t> bytes, std::size_t maxBytes);

// Opponent name bytes: longer than 255 bytes -> "player2", else their text.
std::string enemyNameFromBytes(std::span<const std::uint8_t> bytes);

// "P0|P1[|...]": the first two pieces split at '|'; a text without '|' yields
// one piece. The surplus after the second piece is ignored.
std::array<std::optional<std::string>, 2> splitInappPrice(std::string_view text);

}  // namespace bridge

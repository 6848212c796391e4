#pragma once
// Time-based identifier in the layout of RFC 4122 version 1, upper-case hex
// groups 8-4-4-4-12. The node group comes from a pseudo-random generator seeded
// with the whole second, marked with the multicast bit as a random node.
#include <cstdint>
#include <string>
#include <string_view>

// State of the identifier's pseudo-random generator.
extern std::uint64_t g_nSeed;

// 100-nanosecond intervals since 15 October 1582, from the engine's clock.
std::uint64_t get_system_time();
// Next value of the generator: g_nSeed = g_nSeed * 214013 + 2531011.
std::uint64_t get_random();

// Writes 36 characters and a terminating zero into buffer (at least 37
// characters). Always returns 1.
int M_Create_UUID(char* buffer);

namespace uuid {

inline constexpr std::size_t kFullLength = 36;
inline constexpr std::size_t kShortLength = 12;

// A stored identifier too short to hold a node group is replaced.
bool needsNewIdentifier(std::string_view stored);
// The last 12 characters; the whole text when it is shorter.
std::string shortForm(std::string_view full);
// A new full identifier.
std::string createIdentifier();

}  // namespace uuid

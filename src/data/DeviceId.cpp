/*
 * Composes an identifier from the clock's time and a small generator that is seeded for the node
 * and again for the clock sequence. M_Create_UUID() cuts the values into hex groups with bitsOf(),
 * and createIdentifier() wraps the result in a string. For a full identifier, shortForm() keeps
 * just the node group at the end.
 */
#include "data/DeviceId.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "engine/Clock.h"

// M_Create_UUID() overwrites this seed, which ends any sequence a caller of get_random() had under
// way.
std::uint64_t g_nSeed = 0;

namespace {

// Offset between 15 October 1582 and 1 January 1970 in 100-ns intervals.
constexpr std::uint64_t kGregorianOffset = 0x01b21dd213814000ULL;

std::uint64_t wholeSeconds() { return static_cast<std::uint64_t>(engine::Clock::now()); }

// Width must stay below 64 for the shift to be defined, and at most 32 to fit the result. For
// example value 0x12345678, shift 16, width 8 gives 0x34.
unsigned bitsOf(std::uint64_t value, unsigned shift, unsigned width) {
    return static_cast<unsigned>((value >> shift) & ((1ULL << width) - 1));
}

}  // namespace

std::uint64_t get_system_time() {
    const auto now = engine::Clock::timeOfDay();
    // A second holds ten million intervals and a microsecond ten, so 1.5 s after the start of 1970
    // adds 15000000 to the offset.
    return static_cast<std::uint64_t>(now.seconds) * 10000000ULL +
           static_cast<std::uint64_t>(now.microseconds) * 10ULL + kGregorianOffset;
}

std::uint64_t get_random() {
    // Unsigned overflow wraps modulo 2^64, so the step is well defined for any seed.
    g_nSeed = g_nSeed * 214013ULL + 2531011ULL;
    return g_nSeed;
}

int M_Create_UUID(char* buffer) {
    const std::uint64_t timestamp = get_system_time();

    // Node: three steps from the whole second; only their low 32 bits are used.
    g_nSeed = wholeSeconds();
    const std::uint64_t x1 = get_random() & 0xffffffffULL;
    const std::uint64_t x2 = get_random() & 0xffffffffULL;
    const std::uint64_t x3 = get_random() & 0xffffffffULL;

    // Clock sequence: one step from the whole second, read again.
    g_nSeed = wholeSeconds();
    const std::uint64_t y = get_random();

    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%8.8X-%4.4X-%4.4X-%2.2X%2.2X-%2.2X%2.2X%2.2X%2.2X%2.2X%2.2X",
                  bitsOf(timestamp, 0, 32), bitsOf(timestamp, 32, 16),
                  bitsOf(timestamp, 48, 16) | 0x1000U,         // version 1
                  0x80U | bitsOf(y, 24, 6), bitsOf(y, 16, 8),  // variant bits 10
                  bitsOf(x1, 16, 8) | 0x01U,                   // multicast bit: random node
                  bitsOf(x1, 24, 7), bitsOf(x2, 16, 8), bitsOf(x2, 24, 7), bitsOf(x3, 16, 8), bitsOf(x3, 24, 7));
    std::memcpy(buffer, text.data(), uuid::kFullLength + 1);
    return 1;
}

namespace uuid {

bool needsNewIdentifier(std::string_view stored) { return stored.size() < kShortLength; }

std::string shortForm(std::string_view full) {
    if (full.size() <= kShortLength) return std::string(full);
    return std::string(full.substr(full.size() - kShortLength));
}

std::string createIdentifier() {
    std::array<char, 40> buffer{};
    M_Create_UUID(buffer.data());
    return std::string(buffer.data());
}

}  // namespace uuid

#pragma once
// Random numbers that come out the same on every machine and standard library:
// splitmix64 to derive seeds, xoshiro256** for the streams, and our own
// range reduction and shuffle instead of the <random> distributions.
#include <array>
#include <cstdint>
#include <span>
#include <utility>

namespace levelgen {

constexpr std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Mixes a list of integers into one well-spread seed.
constexpr std::uint64_t mixSeed(std::initializer_list<std::uint64_t> parts) {
    std::uint64_t state = 0x5EED5EED5EED5EEDull;
    std::uint64_t out = 0;
    for (std::uint64_t part : parts) {
        state ^= part;
        out = splitmix64(state);
        state = out;
    }
    return out;
}

class Rng {
public:
    explicit constexpr Rng(std::uint64_t seed) {
        for (auto& word : s_) word = splitmix64(seed);
    }

    constexpr std::uint64_t next() {
        const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

    // A number in [0, bound) by multiply-shift (bias below 2^-32, irrelevant here).
    constexpr std::uint32_t below(std::uint32_t bound) {
        return static_cast<std::uint32_t>(((next() >> 32) * bound) >> 32);
    }

    // A number in [low, high].
    constexpr int between(int low, int high) {
        return low + static_cast<int>(below(static_cast<std::uint32_t>(high - low + 1)));
    }

    template <typename T>
    constexpr void shuffle(std::span<T> items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            const std::size_t j = below(static_cast<std::uint32_t>(i));
            std::swap(items[i - 1], items[j]);
        }
    }

private:
    static constexpr std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::array<std::uint64_t, 4> s_{};
};

}  // namespace levelgen

#pragma once
// Wall clock of the engine. Normally the real time of day; the headless runner
// switches it to virtual time, where it starts at a given epoch and advances
// only with the frames (1/60 s each), so runs are repeatable.
#include <cstdint>
#include <ctime>

namespace engine {

struct TimeOfDay {
    std::int64_t seconds = 0;       // since the epoch
    std::int64_t microseconds = 0;  // 0 .. 999999
};

class Clock {
public:
    static constexpr std::int64_t kMicrosPerSecond = 1000000;
    // The latest (and, negated, the earliest) virtual time the clock holds, in
    // whole seconds since the epoch: its microseconds fill a signed 64-bit value.
    static constexpr std::int64_t kMaxEpochSeconds = INT64_MAX / kMicrosPerSecond;

    // Real time again (the default).
    static void useRealTime();
    // Virtual time starting at the given epoch seconds, held to
    // -kMaxEpochSeconds .. kMaxEpochSeconds.
    static void useVirtualTime(std::int64_t epochSeconds);
    static bool isVirtual();
    // Moves virtual time on, up to kMaxEpochSeconds; ignored in real-time mode.
    static void advance(double seconds);

    static TimeOfDay timeOfDay();  // like gettimeofday
    static std::time_t now();      // like time(nullptr)
    static std::tm localDate();    // local calendar date and time of now()
};

}  // namespace engine

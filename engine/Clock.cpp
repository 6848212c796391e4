#include "engine/Clock.h"

#include <sys/time.h>

#include <algorithm>

namespace engine {
namespace {
bool g_virtual = false;
// Virtual time in microseconds since the epoch; integral so that many small
// frame steps do not drift.
std::int64_t g_virtualMicros = 0;
double g_pendingFraction = 0.0;
}  // namespace

void Clock::useRealTime() { g_virtual = false; }

void Clock::useVirtualTime(std::int64_t epochSeconds) {
    g_virtual = true;
    g_virtualMicros = std::clamp(epochSeconds, -kMaxEpochSeconds, kMaxEpochSeconds) * kMicrosPerSecond;
    g_pendingFraction = 0.0;
}

bool Clock::isVirtual() { return g_virtual; }

void Clock::advance(double seconds) {
    if (!g_virtual || !(seconds > 0)) return;  // also NaN
    // The clock stops at the last microsecond it can hold instead of wrapping.
    const std::int64_t room = kMaxEpochSeconds * kMicrosPerSecond - g_virtualMicros;
    const double micros = seconds * static_cast<double>(kMicrosPerSecond) + g_pendingFraction;
    if (room <= 0 || micros >= static_cast<double>(room)) {
        g_virtualMicros += std::max<std::int64_t>(room, 0);
        g_pendingFraction = 0.0;
        return;
    }
    const auto whole = static_cast<std::int64_t>(micros);
    g_pendingFraction = micros - static_cast<double>(whole);
    g_virtualMicros += whole;
}

TimeOfDay Clock::timeOfDay() {
    if (g_virtual) return {g_virtualMicros / 1000000, g_virtualMicros % 1000000};
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return {static_cast<std::int64_t>(tv.tv_sec), static_cast<std::int64_t>(tv.tv_usec)};
}

std::time_t Clock::now() { return static_cast<std::time_t>(timeOfDay().seconds); }

std::tm Clock::localDate() {
    const std::time_t t = now();
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

}  // namespace engine

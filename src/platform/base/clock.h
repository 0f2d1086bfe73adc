#pragma once
// Wall-clock time for the game. Only this clock is read, so the harness can move it forward.
#include <chrono>
#include <cstdint>

namespace tw::Clock {

using TimePoint = std::chrono::system_clock::time_point;

TimePoint Now();                    // system time plus the shift
int64_t UnixSeconds();              // Now() in whole seconds since 1970-01-01 UTC
// The shift may add up to a hundred years either way: further than any device clock is set by
// hand, and well inside what the clock's nanoseconds can hold around today.
inline constexpr std::chrono::hours kMaxShift{876'600};
// False, with the shift left as it was, when the total would leave that range.
bool Advance(std::chrono::seconds by);
void ResetShift();
std::chrono::seconds Shift();

// The 64-bit date value the stored dates use: 100 ns ticks since 0001-01-01, with the kind
// "UTC" (1) in the top two bits.
int64_t ToBinaryDate(TimePoint t);
TimePoint FromBinaryDate(int64_t value);

}  // namespace tw::Clock

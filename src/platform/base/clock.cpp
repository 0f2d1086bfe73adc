/*
 * Game time is the system clock plus one shift shared by the whole process: Advance and ResetShift
 * change it, Now and UnixSeconds read through it. The date conversions do not touch the shift;
 * they only change between a time point and ticks with the UTC kind.
 */
#include "platform/base/clock.h"

#include <cstdint>

namespace tw::Clock {
namespace {
std::chrono::seconds g_shift{0};
// Ticks between 0001-01-01 and 1970-01-01.
constexpr int64_t kEpochTicks = 621355968000000000LL;
constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFULL;
constexpr uint64_t kKindUtc = 0x4000000000000000ULL;
}  // namespace

TimePoint Now() { return std::chrono::system_clock::now() + g_shift; }
int64_t UnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}
bool Advance(std::chrono::seconds by) {
    // A single step may be twice the limit, because the shift can go from one end of its range to
    // the other.
    const auto limit = std::chrono::duration_cast<std::chrono::seconds>(kMaxShift).count();
    // Checked before adding, so no sum can overflow.
    if (by.count() > 2 * limit || by.count() < -2 * limit) return false;
    const int64_t total = g_shift.count() + by.count();
    if (total > limit || total < -limit) return false;
    g_shift = std::chrono::seconds{total};
    return true;
}
void ResetShift() { g_shift = std::chrono::seconds{0}; }
std::chrono::seconds Shift() { return g_shift; }

int64_t ToBinaryDate(TimePoint t) {
    auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(
                     t.time_since_epoch()).count() + kEpochTicks;
    return static_cast<int64_t>((static_cast<uint64_t>(ticks) & kTicksMask) | kKindUtc);
}

TimePoint FromBinaryDate(int64_t value) {
    // The kind bits are dropped unread, so the ticks count as UTC.
    int64_t ticks = static_cast<int64_t>(static_cast<uint64_t>(value) & kTicksMask) - kEpochTicks;
    return TimePoint{std::chrono::duration_cast<TimePoint::duration>(
        std::chrono::duration<int64_t, std::ratio<1, 10000000>>(ticks))};
}

}  // namespace tw::Clock

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "platform/base/clock.h"

namespace tw {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::ResetShift(); }
};

TEST_F(ClockTest, ShiftsAddUpWithinAHundredYearsEitherWay) {
    const seconds max = std::chrono::duration_cast<seconds>(Clock::kMaxShift);
    struct Step {
        seconds by;
        bool accepted;
        seconds shiftAfter;
    };
    const Step steps[] = {
        {hours(876'000), true, hours(876'000)},
        {hours(876'000), false, hours(876'000)},  // the total would pass the limit: nothing changes
        {hours(600), true, max},
        {seconds(1), false, max},
        {-2 * max, true, -max},
        {seconds(-1), false, -max},
        {seconds(std::numeric_limits<int64_t>::max()), false, -max},  // no overflow on the way
        {seconds(std::numeric_limits<int64_t>::min()), false, -max},
        {max, true, seconds(0)},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.by.count());
        EXPECT_EQ(Clock::Advance(s.by), s.accepted);
        EXPECT_EQ(Clock::Shift(), s.shiftAfter);
    }
    // At either end the clock still reads a date about a century from today.
    ASSERT_TRUE(Clock::Advance(max));
    const auto ahead = Clock::Now() - std::chrono::system_clock::now();
    const double aheadHours = std::chrono::duration<double, std::ratio<3600>>(ahead).count();
    EXPECT_NEAR(aheadHours, 876'600.0, 1.0);
}

}  // namespace
}  // namespace tw

/*
 * Steps a countdown timer by fixed amounts and records which updates report expiry. Update counts
 * down, returns true on expiry and runs the callback if there is one; Reset arms a full period
 * again. The last test fills the same fields from JSON.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/field_json.h"
#include "util/timer.h"

namespace tw {
namespace {

// Which of n updates of dt return true.
std::vector<int> Expiries(Timer& t, int n, float dt) {
    std::vector<int> out;
    for (int i = 1; i <= n; ++i)
        if (t.Update(dt)) out.push_back(i);
    return out;
}

TEST(TimerTest, ALoopingTimerRearmsItself) {
    int calls = 0;
    Timer t(1.0f, Timer::TimerType::Loop, [&] { ++calls; });
    // The time runs 0.6, 0.2, -0.2 and expires on update 3. The next period takes three steps
    // again, so the overshoot of 0.2 is not carried over.
    EXPECT_EQ(Expiries(t, 7, 0.4f), (std::vector<int>{3, 6}));
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(t.hasStarted);
}

TEST(TimerTest, AManualResetTimerStaysExpiredUntilReset) {
    int calls = 0;
    Timer t(1.0f, Timer::TimerType::ManualReset, [&] { ++calls; });
    // Used up on update 2; updates 3 to 6 return false and leave the callback alone.
    EXPECT_EQ(Expiries(t, 6, 0.5f), std::vector<int>{2});
    EXPECT_EQ(calls, 1);
    t.Reset();
    EXPECT_EQ(t.currentTime, 1.0f);
    EXPECT_EQ(Expiries(t, 3, 0.5f), std::vector<int>{2});
    EXPECT_EQ(calls, 2);
}

TEST(TimerTest, AManualStartTimerWaitsForReset) {
    Timer t(1.0f, Timer::TimerType::Loop);
    t.startType = Timer::StartType::ManualStart;
    // No time is left, so an update that counted down before Reset would expire at once.
    t.currentTime = 0;
    EXPECT_TRUE(Expiries(t, 5, 0.5f).empty());
    EXPECT_FALSE(t.hasStarted);
    t.Reset();
    EXPECT_EQ(Expiries(t, 4, 0.5f), (std::vector<int>{2, 4}));
}

TEST(TimerTest, AnAutomaticTimerStartsAFullPeriodOnItsFirstUpdate) {
    Timer t(2.0f, Timer::TimerType::ManualReset);
    t.currentTime = 0.1f;  // whatever was left: the first update starts it afresh
    EXPECT_FALSE(t.Update(1.0f));
    EXPECT_FLOAT_EQ(t.currentTime, 1.0f);
}

TEST(TimerTest, ExpiresWithoutACallback) {
    Timer t(0.5f, Timer::TimerType::ManualReset);
    EXPECT_TRUE(t.Update(0.5f));  // exactly used up counts as expired
    int calls = 0;
    t.SetCallback([&] { ++calls; });
    t.Reset();
    EXPECT_TRUE(t.Update(1.0f));
    EXPECT_EQ(calls, 1);
}

TEST(TimerTest, ContentSetsItsFieldsByName) {
    Timer t;
    std::vector<FieldError> errors;
    const nlohmann::json node = {
        {"setTime", 3.5}, {"currentTime", 1.0}, {"myType", "Loop"}, {"startType", "ManualStart"}, {"hasStarted", true}};
    JsonFieldReader reader(node, "", nullptr, errors);
    t.Fields(reader);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].message);
    // No key is left over, so Fields asked for each name in the node.
    EXPECT_TRUE(reader.UnvisitedKeys().empty());
    EXPECT_EQ(t.setTime, 3.5f);
    EXPECT_EQ(t.currentTime, 1.0f);
    EXPECT_EQ(t.myType, Timer::TimerType::Loop);
    EXPECT_EQ(t.startType, Timer::StartType::ManualStart);
    EXPECT_TRUE(t.hasStarted);
}

}  // namespace
}  // namespace tw

// The bot's jump-length estimate against the jump the shipped body really makes, and the gaps
// the bot clears: exactly those its estimate says a held jump can.
#include <cmath>
#include <limits>

#include "autoplay_world.h"
#include "core/autoplay/jump_forecast.h"

namespace tw::test {
namespace {

// ---- the estimate against the real jump --------------------------------------------------------

class AutoplayEstimateTest : public AutoplayWorld, public ::testing::WithParamInterface<float> {};

TEST_P(AutoplayEstimateTest, MatchesTheJumpTheBodyMakesRunning) {
    const float holdSeconds = GetParam();
    Course({{-8.0f, 90.0f, 0.0f}});
    Round();
    Frames(90);
    ASSERT_EQ(State(), PlayerObject::PlayerStates::Grounded) << "settled on the course";
    // The first tap starts the run; after its little jump the body runs.
    Input::Press(0, Screen::center());
    Frames(1);
    Input::Release(0);
    Frames(60);
    ASSERT_EQ(GameController::currentState, GameStates::PLAYING);
    ASSERT_EQ(State(), PlayerObject::PlayerStates::Grounded);

    const JumpTuning tuning = JumpTuning::FromRound(Body());
    const int hold = HoldFramesFor(tuning, holdSeconds);
    const float estimate = EstimateJumpLength(tuning, holdSeconds);
    ASSERT_GT(estimate, 0.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    float takeoff = nan, landing = nan;
    Input::Press(0, Screen::center());
    for (int f = 1; f <= 300 && std::isnan(landing); ++f) {
        Frames(1);
        if (f == hold) Input::Release(0);
        if (std::isnan(takeoff) && State() == PlayerObject::PlayerStates::Jumping) takeoff = X();
        if (!std::isnan(takeoff) && State() == PlayerObject::PlayerStates::Grounded) landing = X();
    }
    ASSERT_FALSE(std::isnan(takeoff)) << "the press started a jump";
    ASSERT_FALSE(std::isnan(landing)) << "and it landed";
    // A fixed step more or less in the air is 0.13 units.
    EXPECT_NEAR(landing - takeoff, estimate, 0.15f) << "held " << hold << " frames";
}

// From a tap (the body makes it as long as its minimum input time) to a hold past the curve.
INSTANTIATE_TEST_SUITE_P(ShippedTuning, AutoplayEstimateTest, ::testing::Values(0.05f, 0.2f, 0.4f, 0.6f, 0.95f));

TEST(AutoplayEstimate, GrowsWithTheHoldUntilTheCurveEndsAndATapCountsAsTheMinimumInput) {
    JumpTuning t;
    t.jumpCurve.keys = {{0.0f, 0.0f, 0.0f, 9.5f}, {0.45f, 2.9f, 0.0f, 0.0f}, {1.0f, 0.6f, -6.0f, -6.0f}};
    t.jumpSpeed.keys = {{0.0f, 1.0f, 0.0f, 0.0f}};
    float last = 0.0f;
    for (float hold : {0.12f, 0.2f, 0.3f, 0.45f, 0.6f, 0.8f}) {
        const float length = EstimateJumpLength(t, hold);
        EXPECT_GT(length, last) << hold;
        last = length;
    }
    EXPECT_FLOAT_EQ(EstimateJumpLength(t, 0.02f), EstimateJumpLength(t, 0.12f));
    // The curve lasts JumpTime ticks (54 of 1/60 s): holding longer changes nothing.
    EXPECT_FLOAT_EQ(EstimateJumpLength(t, 0.95f), EstimateJumpLength(t, 1.5f));
    // Scripted at the run speed for the whole curve, then a fall from 0.6 up.
    EXPECT_GT(EstimateJumpLength(t, 0.95f), 0.9f * t.runSpeed);
}

// ---- the gaps it clears ------------------------------------------------------------------------

class AutoplayGapTest : public AutoplayWorld, public ::testing::WithParamInterface<float> {};

TEST_P(AutoplayGapTest, TheBotClearsTheGapsItsEstimateSaysAHeldJumpCan) {
    const float width = GetParam();
    constexpr float edge = 20.0f;
    Course({{-8.0f, edge, 0.0f}, {edge + width, 120.0f, 0.0f}});
    Round();
    AutoPlayer::SwitchOn(*scene);
    Frames(2);
    ASSERT_NE(Body(), nullptr);
    // From near the edge, the longest jump lands this far on; a landing needs the body's centre
    // well inside the far side.
    const float reach = EstimateJumpLength(JumpTuning::FromRound(Body()), 1.0f);
    const bool clearable = width + 0.5f <= reach;

    bool died = false, across = false;
    for (int f = 0; f < 20 * 60 && !died && !across; ++f) {
        Frames(1);
        died = State() == PlayerObject::PlayerStates::Dead;
        across = State() == PlayerObject::PlayerStates::Grounded && X() > edge + width + 3.0f;
    }
    EXPECT_EQ(across, clearable) << "gap " << width << ", reach " << reach;
    EXPECT_EQ(died, !clearable) << "gap " << width;
    ASSERT_NE(AutoPlayer::instance, nullptr);
    EXPECT_GE(AutoPlayer::instance->presses(), 2) << "the start and the jump";
}

INSTANTIATE_TEST_SUITE_P(ShippedTuning, AutoplayGapTest, ::testing::Values(1.0f, 2.5f, 4.0f, 5.0f, 5.6f, 7.0f));

}  // namespace
}  // namespace tw::test

// The bot's jump-length estimate against the jump the shipped body really makes, and the gaps
// the bot clears: exactly those its estimate says a held jump can.
#include <algorithm>
#include <cmath>
#include <limits>

#include "autoplay_world.h"
#include "core/autoplay/jump_forecast.h"
#include "platform/scene/time.h"

namespace tw::test {
namespace {

// ---- the estimate against the real jump --------------------------------------------------------

// A hold, and the frame rate the body is played at: the jump runs in the fixed steps, so the
// estimate (made in steps) holds at any rate.
struct EstimateCase {
    float holdSeconds;
    float fps;
};

class AutoplayEstimateTest : public AutoplayWorld, public ::testing::WithParamInterface<EstimateCase> {};

TEST_P(AutoplayEstimateTest, MatchesTheJumpTheBodyMakesRunning) {
    const float holdSeconds = GetParam().holdSeconds;
    frameSeconds = 1.0f / GetParam().fps;
    Course({{-8.0f, 90.0f, 0.0f}});
    Round();
    Frames(static_cast<int>(1.5f / frameSeconds));
    ASSERT_EQ(State(), PlayerObject::PlayerStates::Grounded) << "settled on the course";
    // The first tap starts the run; after its little jump the body runs.
    Input::Press(0, Screen::center());
    Frames(1);
    Input::Release(0);
    Frames(static_cast<int>(1.0f / frameSeconds));
    ASSERT_EQ(GameController::currentState, GameStates::PLAYING);
    ASSERT_EQ(State(), PlayerObject::PlayerStates::Grounded);

    const JumpTuning tuning = JumpTuning::FromRound(Body());
    const float estimate = EstimateJumpLength(tuning, holdSeconds);
    ASSERT_GT(estimate, 0.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    float takeoff = nan, landing = nan;
    Input::Press(0, Screen::center());
    const double pressed = Time::time;
    bool down = true;
    for (int f = 1; f <= 1200 && std::isnan(landing); ++f) {
        Frames(1);
        if (down && Time::time - pressed >= holdSeconds - 1e-6) {
            Input::Release(0);
            down = false;
        }
        if (std::isnan(takeoff) && State() == PlayerObject::PlayerStates::Jumping) takeoff = Body()->jumpStartPos.x;
        if (!std::isnan(takeoff) && State() == PlayerObject::PlayerStates::Grounded) landing = X();
    }
    ASSERT_FALSE(std::isnan(takeoff)) << "the press started a jump";
    ASSERT_FALSE(std::isnan(landing)) << "and it landed";
    // A fixed step more or less in the air is 0.13 units; a frame longer than a step reads the
    // landing up to a frame late.
    const float late = tuning.runSpeed * std::max(0.0f, frameSeconds - tuning.fixedDeltaTime);
    EXPECT_NEAR(landing - takeoff, estimate, 0.15f + late) << "held " << holdSeconds << " s";
}

// From a tap (the body makes it as long as its minimum input time) to a hold past the curve, at
// 60 frames a second and at others.
INSTANTIATE_TEST_SUITE_P(ShippedTuning, AutoplayEstimateTest,
                         ::testing::Values(EstimateCase{0.05f, 60.0f}, EstimateCase{0.2f, 60.0f},
                                           EstimateCase{0.4f, 60.0f}, EstimateCase{0.6f, 60.0f},
                                           EstimateCase{0.95f, 60.0f}, EstimateCase{0.2f, 30.0f},
                                           EstimateCase{0.4f, 144.0f}, EstimateCase{0.6f, 47.9f}));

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
    // The far side's face is unclimbable: only a landing gets the body across, not a climb.
    Course({{-8.0f, edge, 0.0f}, {edge + width, 120.0f, 0.0f, true}});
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

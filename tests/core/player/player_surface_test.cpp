// Water, quicksand and slow motion on the player body.
#include <gtest/gtest.h>

#include "core/player/player_fixture.h"

namespace tw::test {
namespace {

using States = PlayerObject::PlayerStates;

// Drops or places the runner in trigger boxes and checks how the surface acts on it over the
// following fixed steps. Water and sand tests move the body by hand, set its state to Falling and
// then run frames, so that entering and staying are seen as separate steps. A death shows up in
// the fixture's reason and list of deaths. Drowning is either immediate, when both bodies are in
// water, or delayed by a timer that outlasts the contact and that a round reset cancels. Slow
// motion is measured against unscaled time instead.
class PlayerSurfaceTest : public PlayerFixture {
protected:
    // A pool away from the start, and a spot on dry ground beside it.
    void MakePool() { Trigger("Pool", {20.0f, 1.0f}, {4.0f, 4.0f}, "Water"); }
    // The pool's centre. The pool spans y from -1 to 3, so a body that sinks to the ground at 0 is
    // still in the water.
    static constexpr Vector2 kInPool{20.0f, 1.0f};
    // The pool ends at x = 22 and the body's near side is at 25.5, so the two do not touch. At 0.6
    // the body is 0.1 above its standing height and lands at once.
    static constexpr Vector2 kBesidePool{26.0f, 0.6f};
};

// The sand reaches from y = -2 up to 0, past the end of the ground; the body is a unit box
// dropped in at rest.
constexpr Vector2 kSandAt{60.0f, -1.0f};
struct SandCase {
    const char* name;
    // Height of the body's centre; its top and bottom lie 0.5 either side. At -0.6 they are -0.1
    // and -1.1, both within the sand's 0 to -2, so it dies. At -1.8 the bottom is at -2.3, below
    // the sand, so it lives.
    float bodyY;
    bool dies;
    friend void PrintTo(const SandCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerSandTest : public PlayerFixture, public ::testing::WithParamInterface<SandCase> {};

TEST_P(PlayerSandTest, OnlyABodyWhollyBetweenTheSandsTopAndBottomDies) {
    const SandCase& c = GetParam();
    BuildAndLand();
    Trigger("Sand", kSandAt, {4.0f, 2.0f}, "Sand");
    Place(runner, {kSandAt.x, c.bodyY});
    runner->currentState = States::Falling;
    runner->Body()->SetVelocity({});
    Frames(2);  // the step that enters, and one that stays
    if (c.dies) {
        EXPECT_EQ(Reason(), "Died by Quicksand");
        EXPECT_EQ(runner->currentState, States::Dead);
        EXPECT_EQ(Played("SFX_QuickSandFall"), 1);
    } else {
        EXPECT_EQ(Reason(), "");
        EXPECT_EQ(runner->currentState, States::InQuickSand);
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, PlayerSandTest,
                         ::testing::Values(SandCase{"HalfIn", 0.0f, false},
                                           SandCase{"TopJustAboveTheSand", -0.4f, false},
                                           SandCase{"TopJustBelowTheSand", -0.6f, true},
                                           SandCase{"WhollyIn", -1.0f, true},
                                           SandCase{"BottomBelowTheSand", -1.8f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerSurfaceTest, ABodyHalfInQuicksandSinksAndDiesWhenItsTopGoesUnder) {
    BuildAndLand();
    Trigger("Sand", kSandAt, {4.0f, 2.0f}, "Sand");
    Place(runner, {kSandAt.x, 0.0f});
    runner->currentState = States::Falling;
    runner->Body()->SetVelocity({});
    // The top's height before the latest step. It starts at 0.5, the top of a body centred on y =
    // 0, and after the loop it holds the value from just before the killing step.
    float lastTop = 0.5f;
    int frames = 0;
    while (Reason().empty() && frames < 200) {
        lastTop = At(runner).y + 0.5f;
        Frame();
        ++frames;
        if (Reason().empty()) {
            EXPECT_EQ(runner->currentState, States::InQuickSand);
            EXPECT_GE(runner->Body()->velocity().y, -0.8f - 0.6f) << "held to the sinking speed (plus a step of gravity)";
        }
    }
    ASSERT_EQ(Reason(), "Died by Quicksand");
    // The top has 0.5 to sink. Even at 1.4 a second, the fastest the loop allows, that takes about
    // 18 steps of 0.02 s.
    EXPECT_GT(frames, 10) << "sinking takes a while";
    const float top = At(runner).y + 0.5f;
    EXPECT_LT(top, 0.0f);
    EXPECT_GE(lastTop, 0.0f) << "it died on the first step its top was under";
}

TEST_F(PlayerSurfaceTest, OneStepInWaterStillDrownsTheBodyAfterTheDrowningTime) {
    BuildAndLand();
    MakePool();
    Place(runner, kInPool);
    runner->currentState = States::Falling;
    Frame();  // enters
    ASSERT_EQ(runner->currentState, States::InWater);
    Frame();  // stays one step: the drowning timer starts
    EXPECT_EQ(Played("Underwater_Splash"), 1);
    Place(runner, kBesidePool);
    Frame();
    EXPECT_EQ(runner->currentState, States::Falling) << "out of the water";
    EXPECT_EQ(Played("Underwater_Splash"), 1) << "one step in the water, no more";
    Frames(18);  // 0.4 s after the step in the water
    EXPECT_EQ(Reason(), "");
    EXPECT_TRUE(runner->isGrounded());
    // The 19 frames since the splash make 0.38 s and these ten bring it to 0.58 s, so the timer
    // must end between the two, although the body now stands on dry land.
    ASSERT_GE(FramesUntil([&] { return !Reason().empty(); }, 10), 0) << "no drowning within 0.6 s";
    EXPECT_EQ(Reason(), "Water");
    EXPECT_EQ(runner->currentState, States::Dead);
    EXPECT_EQ(Deaths(), std::vector<std::string>{"Water"});
}

struct DrownCase {
    const char* name;
    States other;  // only one body is live at a time: the other's state is read
    const char* reason;
    friend void PrintTo(const DrownCase& c, std::ostream* os) { *os << c.name; }
};

// Built on the surface fixture to share its pool.
class PlayerDrownTest : public PlayerSurfaceTest, public ::testing::WithParamInterface<DrownCase> {};

TEST_P(PlayerDrownTest, EnteringWaterWhileTheOtherBodyIsInWaterDrownsBoth) {
    const DrownCase& c = GetParam();
    BuildAndLand();
    MakePool();
    rescue->currentState = c.other;
    Place(runner, kInPool);
    runner->currentState = States::Falling;
    // One frame covers only the entry, so this death cannot come from the drowning timer, which
    // starts on the first step that stays and gives the reason "Water".
    Frame();
    const bool drowned = c.reason[0] != 0;
    EXPECT_EQ(Reason(), c.reason);
    EXPECT_EQ(runner->currentState, drowned ? States::Dead : States::InWater);
    if (drowned) EXPECT_EQ(rescue->currentState, States::Dead);
}

INSTANTIATE_TEST_SUITE_P(Others, PlayerDrownTest,
                         ::testing::Values(DrownCase{"OtherOnLand", States::Grounded, ""},
                                           DrownCase{"OtherInWater", States::InWater, "Died by drowning"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerSurfaceTest, TheRoundResetCancelsAPendingDrowning) {
    BuildAndLand();
    MakePool();
    Place(runner, kInPool);
    runner->currentState = States::Falling;
    Frames(2);
    ASSERT_EQ(Played("Underwater_Splash"), 1);
    game->Die();  // replay
    EXPECT_EQ(runner->currentState, States::Grounded);
    // 60 steps are 1.2 s, well past the drowning time, so a timer that survived the reset would
    // have killed the body by now.
    Frames(60);
    EXPECT_EQ(Deaths(), std::vector<std::string>{});
    EXPECT_NE(runner->currentState, States::Dead);
}

TEST_F(PlayerSurfaceTest, AStayInTheWaterRunsOneDrowningTimerAndTheNextRoundStartsItsOwn) {
    BuildAndLand();
    MakePool();
    Place(runner, kInPool);
    runner->currentState = States::Falling;
    Frames(2);  // enters, then the first step that stays starts the timer
    // Counted once the timer is running, so it is already included and any further timer would
    // raise the number. The ten frames that follow last 0.2 s, too short for it to run out.
    const size_t running = scene->sequences().Count();
    Frames(10);
    ASSERT_EQ(runner->currentState, States::InWater);
    // One splash from the first staying step plus ten from the frames after it; the entering step
    // makes none.
    EXPECT_EQ(Played("Underwater_Splash"), 11) << "every step stayed in the water";
    EXPECT_EQ(scene->sequences().Count(), running) << "the later steps started no timers of their own";

    game->Die();  // the replay cancels the pending timer...
    Place(runner, kInPool);
    runner->currentState = States::Falling;
    Frames(2);  // ...and the new round's first step in the water starts another
    const int frames = FramesUntil([&] { return !Reason().empty(); }, 40);
    ASSERT_GE(frames, 0) << "no drowning in the new round";
    EXPECT_LE(frames, 25) << "the drowning time after the new round's first step, not after the old timer's end";
    EXPECT_EQ(Reason(), "Water");
    // A single entry means that the first round's timer never added a death of its own.
    EXPECT_EQ(Deaths(), std::vector<std::string>{"Water"});
}

TEST_F(PlayerSurfaceTest, SlowMotionRunsAtAFifthAndEasesBackOverRealTime) {
    BuildAndLand();
    Trigger("Slow", landedAt + Vector2{0.0f, 0.5f}, {2.0f, 2.0f}, "SlowMo");
    constexpr float kFrame = 1.0f / 60.0f;
    // A 1/60 s frame is shorter than the 0.02 s fixed step, so one frame may run no physics at
    // all; three frames are sure to include a step that notices the trigger.
    ASSERT_GE(FramesUntil([] { return Time::timeScale < 1.0f; }, 3, kFrame), 0) << "the body is in the trigger";
    ASSERT_FLOAT_EQ(Time::timeScale, 0.2f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f * 0.2f);
    // Unscaled, because scaled time itself runs at a fifth here and would stretch the measured
    // hold.
    const double start = Time::unscaledTime;
    float last = Time::timeScale;
    bool eased = false;
    while (Time::unscaledTime - start < 2.5) {
        Frame(kFrame);
        const double real = Time::unscaledTime - start;
        // Stops 0.05 s short of the 1.25 s hold, three frames of slack for where the start was
        // sampled.
        if (real < 1.2) EXPECT_FLOAT_EQ(Time::timeScale, 0.2f) << "at " << real << " s";
        EXPECT_GE(Time::timeScale, last) << "it only rises";
        // The fixed step must shrink and grow with the scale, also during the easing, which keeps
        // the number of physics steps per real second the same.
        EXPECT_NEAR(Time::fixedDeltaTime, 0.02f * Time::timeScale, 1e-6f);
        if (!eased && Time::timeScale == 1.0f) {
            eased = true;
            // 1.25 s held, then 0.8 of scale at one per real second.
            EXPECT_NEAR(real, 1.25 + 0.8, 0.06);
        }
        last = Time::timeScale;
    }
    // Without this the timing check above could be skipped unnoticed if the scale never got back
    // to 1 inside the loop.
    EXPECT_TRUE(eased);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
}

}  // namespace
}  // namespace tw::test

// The scripted jump: how long a tap and a hold rise, what the jump sweep does with one-way
// ledges, death colliders and walls, the wall climb, and the guards around landing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/player/player_fixture.h"

namespace tw::test {
namespace {

using States = PlayerObject::PlayerStates;

class PlayerJumpTest : public PlayerFixture {};

TEST_F(PlayerJumpTest, TheRunnerFallsOntoTheGroundAfterTheResetAndStandsThere) {
    BuildAndLand();
    EXPECT_NEAR(At(runner).y, 0.5f, 0.03f);
    // Off the start position the probe finds no ground: the body drops forward at the run speed.
    EXPECT_GT(landedAt.x, 0.5f);
    EXPECT_TRUE(runner->myTurn);
    Frames(20);
    EXPECT_EQ(runner->currentState, States::Grounded) << "nothing runs before the round plays";
    EXPECT_NEAR(At(runner).x, landedAt.x, 0.01f);
}

// How long a press keeps the body on the curve, at several frame rates: the jump runs in the
// fixed steps, so a hold of the same game time rises as high at 30, 60 or 144 frames a second,
// and on frames of uneven length. The curve rises 10 units a second for a whole second, so only
// the release ends these jumps.
struct HoldCase {
    const char* name;
    float minInputTime;
    float holdSeconds;  // from the press to the release, rounded up to whole frames
    float frameSeconds;
    float jitter;       // each frame is frameSeconds times 1 +- up to this
    friend void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerHoldTest : public PlayerFixture, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(PlayerHoldTest, TheJumpFollowsTheCurveUntilTheReleaseAfterTheMinimumInputTime) {
    const HoldCase& c = GetParam();
    BuildAndLand([&] {
        vars->jumpCurve = Rise(10.0f);
        roster->minInputTime = c.minInputTime;
    });
    uint32_t lcg = 12345;
    auto frame = [&] {
        lcg = lcg * 1664525u + 1013904223u;
        const float u = static_cast<float>(lcg >> 8) / static_cast<float>(1u << 24);  // [0, 1)
        const float dt = c.frameSeconds * (1.0f + c.jitter * (2.0f * u - 1.0f));
        Frame(dt);
    };
    // Land on an uneven phase of the fixed steps, as a real press does.
    for (int i = 0; i < 7; ++i) frame();
    const float groundY = At(runner).y;
    Press();
    const double pressedAt = Time::time;
    double releasedAt = -1.0;
    float top = groundY;
    bool jumped = false, ended = false;
    for (int k = 0; k < 400 && !ended; ++k) {
        if (releasedAt < 0.0 && Time::time - pressedAt >= c.holdSeconds - 1e-6) {
            Release();
            releasedAt = Time::time;
        }
        frame();
        if (runner->currentState == States::Jumping) {
            jumped = true;
            top = std::max(top, At(runner).y);
        } else if (jumped) {
            ended = true;
        }
    }
    ASSERT_TRUE(jumped) << "the press never started a jump";
    ASSERT_TRUE(ended) << "the jump never ended";
    // On the curve for the hold, or the minimum input time if longer: 10 units a second, give
    // or take the fixed step that each end of the press falls in.
    const double held = releasedAt - pressedAt;
    const float rises = std::max(c.minInputTime, static_cast<float>(held));
    EXPECT_NEAR(top - groundY, 10.0f * rises, 10.0f * 0.021f) << "held " << held << " s";
}

INSTANTIATE_TEST_SUITE_P(
    Presses, PlayerHoldTest,
    ::testing::Values(HoldCase{"TapShorterThanTheMinimumAt60", 0.15f, 0.05f, 1.0f / 60.0f, 0.0f},
                      HoldCase{"TapShorterThanTheMinimumAt30", 0.15f, 0.05f, 1.0f / 30.0f, 0.0f},
                      HoldCase{"TapShorterThanTheMinimumAt144", 0.15f, 0.01f, 1.0f / 144.0f, 0.0f},
                      HoldCase{"HoldLongerThanTheMinimumAt60", 0.15f, 0.30f, 1.0f / 60.0f, 0.0f},
                      HoldCase{"HoldLongerThanTheMinimumAt30", 0.15f, 0.30f, 1.0f / 30.0f, 0.0f},
                      HoldCase{"HoldLongerThanTheMinimumAt144", 0.15f, 0.30f, 1.0f / 144.0f, 0.0f},
                      HoldCase{"HoldLongerThanTheMinimumAt48Jittered", 0.15f, 0.30f, 1.0f / 47.9f, 0.35f},
                      HoldCase{"TapAsLongAsTheMinimumAt60", 0.05f, 0.05f, 1.0f / 60.0f, 0.0f},
                      HoldCase{"TapAsLongAsTheMinimumAt144", 0.05f, 0.05f, 1.0f / 144.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerJumpTest, AHoldLongerThanTheCurveEndsTheJumpAtJumpTime) {
    BuildAndLand([&] {
        vars->jumpCurve = Rise(2.0f);
        vars->JumpTime = 12.0f;  // 1.2 ticks a fixed step: ten steps
    });
    const float groundY = At(runner).y;
    Press();
    Frame();
    ASSERT_EQ(runner->currentState, States::Jumping);
    int steps = 1;  // the step that took the press is the jump's first
    while (runner->currentState == States::Jumping && steps < 100) {
        Frame();
        ++steps;
    }
    EXPECT_EQ(steps, 10) << "the finger is still down: only the curve's end stops the jump";
    EXPECT_GE(runner->currentJumpTimer, PlayerVars::bodyTuning.JumpTime);
    EXPECT_EQ(runner->currentState, States::Falling);
    EXPECT_NEAR(At(runner).y - groundY, 2.0f, 0.01f) << "the curve's last value";
    EXPECT_TRUE(Input::IsDown(0));

    // Held on: it falls, lands and waits for a new press.
    ASSERT_GE(FramesUntil([&] { return runner->isGrounded(); }, 100), 0);
    Frames(10);
    EXPECT_EQ(runner->currentState, States::Grounded);
    EXPECT_FALSE(runner->hasJumped);
    Release();
}

// A held jump whose curve comes down into the ground ends on it; the body must then stand as after
// any landing, under physics, and not keep a release pending for the next edge (which would throw
// it down at the release speed instead of letting it fall).
TEST_F(PlayerJumpTest, AJumpThatEndsOnTheGroundLeavesNoReleasePending) {
    BuildAndLand([&] { vars->jumpCurve = Arc(1.5f, -2.0f); });
    Press();
    ASSERT_GE(FramesUntil([&] { return runner->currentState != States::Jumping; }, 200), 0);
    Frames(10);
    EXPECT_EQ(runner->currentState, States::Grounded);
    EXPECT_FALSE(runner->shouldStop);
    ASSERT_NE(runner->Body(), nullptr);
    EXPECT_FALSE(runner->Body()->isKinematic());
    EXPECT_NEAR(At(runner).y, 0.5f, 0.02f) << "standing on the ground, not sunk into it";
    Release();
}

TEST_F(PlayerJumpTest, ARisingJumpPassesUpThroughANoJumpLedgeAndLandsOnItFromAbove) {
    BuildAndLand([&] { vars->jumpCurve = Arc(4.0f, 1.0f); });
    // 12 wide, its top at 2.2: above the standing body, below the jump's top.
    Wall("Ledge", {landedAt.x + 4.0f, 2.1f}, {12.0f, 0.2f}, "NoJumpCollision");
    Press();
    float top = 0.0f;
    for (int i = 0; i < 150; ++i) {
        if (i == 70) Release();
        Frame();
        top = std::max(top, At(runner).y);
        if (i > 70 && runner->isGrounded()) break;
    }
    EXPECT_GT(top, 4.0f) << "rose through the ledge";
    EXPECT_EQ(runner->currentState, States::Grounded);
    EXPECT_NEAR(At(runner).y, 2.7f, 0.05f) << "standing on the ledge";
    EXPECT_GT(At(runner).x, landedAt.x + 2.0f);
}

TEST_F(PlayerJumpTest, AJumpSweepIntoADeathColliderKillsBothWithoutMovingInThatStep) {
    BuildAndLand();
    // Each jump step goes 0.1 forward. The wall's face is 0.03 beyond the body's front after
    // five steps: not touching yet, but inside the sixth step's sweep.
    Wall("Spikes", {landedAt.x + 1.53f, 3.0f}, {1.0f, 6.0f}, "Death");
    Press();
    Frame();
    ASSERT_EQ(runner->currentState, States::Jumping);
    Vector2 before = At(runner);
    int frames = 0;
    while (Reason().empty() && frames < 30) {
        before = At(runner);
        Frame();
        ++frames;
    }
    ASSERT_FALSE(Reason().empty()) << "no death";
    EXPECT_EQ(Reason(), "Died by jumping into a death collider");
    EXPECT_EQ(frames, 5) << "the press's own step is the jump's first";
    EXPECT_EQ(At(runner).x, before.x) << "the killing step does not move the body";
    EXPECT_EQ(At(runner).y, before.y);
    EXPECT_EQ(runner->currentState, States::Dead);
    EXPECT_EQ(rescue->currentState, States::Dead);
    EXPECT_EQ(Deaths(), std::vector<std::string>{"Died by jumping into a death collider"});
}

// A jump into a wall stops at its face; the body clings unless the wall is "Unclimbable".
struct WallCase {
    const char* name;
    const char* tag;
    bool clings;
    friend void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerWallTest : public PlayerFixture, public ::testing::WithParamInterface<WallCase> {};

TEST_P(PlayerWallTest, AJumpIntoAWallStopsAtItsFace) {
    const WallCase& c = GetParam();
    BuildAndLand();
    const float face = landedAt.x + 2.0f;
    BoxCollider2D* wall = Wall("Cliff", {face + 1.0f, 3.0f}, {2.0f, 6.0f});
    wall->gameObject()->SetTag(c.tag);
    Press();
    std::set<States> seen;
    float furthest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        if (i == 40) Release();
        Frame();
        seen.insert(runner->currentState);
        furthest = std::max(furthest, At(runner).x);
    }
    EXPECT_LE(furthest, face - 0.5f + 0.05f) << "the body's front never passes the face";
    EXPECT_GT(furthest, face - 0.6f) << "it went all the way to the wall";
    EXPECT_EQ(seen.count(States::OnWall) == 1, c.clings);
    if (!c.clings) EXPECT_EQ(runner->currentState, States::Grounded) << "it drops to the wall's foot";
}

INSTANTIATE_TEST_SUITE_P(Walls, PlayerWallTest,
                         ::testing::Values(WallCase{"Climbable", "Untagged", true},
                                           WallCase{"Unclimbable", "Unclimbable", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerJumpTest, WallClimbsLiftLessEachTimeAndTheFourthPressDoesNotClimb) {
    BuildAndLand();
    Wall("Cliff", {33.0f, 15.0f}, {2.0f, 30.0f});  // face at x = 32, far higher than the climbs
    // High up against the wall, falling into it.
    Place(runner, {31.3f, 15.0f});
    runner->currentState = States::Falling;
    runner->Body()->SetIsKinematic(false);
    runner->Body()->SetVelocity({5.0f, 0.0f});
    ASSERT_GE(FramesUntil([&] { return runner->currentState == States::OnWall; }, 20), 0);
    EXPECT_EQ(runner->wallJumpsDone, 0);

    const float skinHeight = 3.0f;
    const float expected[] = {skinHeight, skinHeight * 2.0f / 3.0f, skinHeight / 3.0f, 0.0f};
    for (int climb = 0; climb < 4; ++climb) {
        SCOPED_TRACE(climb);
        ASSERT_GE(FramesUntil([&] { return runner->currentState == States::OnWall && !runner->hasJumped; }, 50), 0);
        const float start = At(runner).y;
        Press();
        float top = start;
        for (int i = 0; i < 20; ++i) {  // the climb takes 0.3 s
            if (i == 1) Release();
            Frame();
            top = std::max(top, At(runner).y);
        }
        // The press frame's fixed step slides the body a little before the climb starts.
        EXPECT_NEAR(top - start, expected[climb], 0.06f);
        EXPECT_EQ(runner->wallJumpsDone, std::min(climb + 1, 3));
    }
    EXPECT_NE(runner->currentState, States::Jumping);
}

// With the body still and its rotation frozen, a contact from below finds it tilted.
struct TiltCase {
    const char* name;
    float degrees;
    Vector2 velocity;
    bool setUpright;
    friend void PrintTo(const TiltCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerTiltTest : public PlayerFixture, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(PlayerTiltTest, ABodyAtRestTiltedMoreThanTwoDegreesIsSetUpright) {
    const TiltCase& c = GetParam();
    BuildAndLand();
    // Held still on the ground, as a body is while its physics body is kinematic.
    Rigidbody2D* rb = runner->Body();
    rb->SetIsKinematic(true);
    runner->currentState = States::Falling;
    rb->SetRotation(c.degrees);
    rb->SetVelocity(c.velocity);
    rb->SetAngularVelocity(0.0f);
    Frame();
    const float angle = std::fmod(runner->transform()->eulerAngles().z + 360.0f, 360.0f);
    EXPECT_EQ(runner->currentState, States::Grounded) << "the contact from below lands it";
    if (c.setUpright) {
        EXPECT_NEAR(std::min(angle, 360.0f - angle), 0.0f, 0.01f);
        EXPECT_FALSE(rb->freezeRotation());
    } else {
        EXPECT_NEAR(angle, std::fmod(c.degrees + 360.0f, 360.0f), 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Tilts, PlayerTiltTest,
                         ::testing::Values(TiltCase{"TenDegrees", 10.0f, {0, 0}, true},
                                           TiltCase{"TenDegreesTheOtherWay", -10.0f, {0, 0}, true},
                                           TiltCase{"TwoAndAHalfDegrees", 2.5f, {0, 0}, true},
                                           TiltCase{"OneAndAHalfDegrees", 1.5f, {0, 0}, false},
                                           TiltCase{"AlmostUprightTheOtherWay", -1.5f, {0, 0}, false},
                                           TiltCase{"TenDegreesButMoving", 10.0f, {1, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerJumpTest, APressBeforeTheFirstLandingAfterAResetDoesNothing) {
    runnerAt = {0.0f, 0.5f};  // the start position stands on the ground: no landing after the reset
    ground = Wall("Ground", {0.0f, -0.5f}, {80.0f, 1.0f});
    Build();
    LoadRun();
    Frames(5);
    ASSERT_EQ(runner->currentState, States::Grounded);
    ASSERT_FALSE(runner->hasDoneIntroLanding);
    Press();
    Frames(10);
    Release();
    Frames(5);
    EXPECT_FALSE(runner->hasJumped);
    EXPECT_EQ(runner->currentState, States::Grounded);
    EXPECT_NEAR(At(runner).y, 0.5f, 0.03f);

    // A fall and a landing open the gate.
    Place(runner, {0.0f, 1.5f});
    ASSERT_GE(FramesUntil([&] { return runner->hasDoneIntroLanding; }, 100), 0);
    Frames(2);
    Press();
    Frame();
    EXPECT_EQ(runner->currentState, States::Jumping);
    Release();
}

}  // namespace
}  // namespace tw::test

// A press a moment off still jumps: a little after running off an edge (coyote time), or a
// little before a landing, or held through it (the press kept from the air). Frames of 0.02 s:
// one fixed step each. coyoteTime 0.1 s (5 steps), jumpBufferTime 0.12 s (6 steps).
#include "core/player/player_fixture.h"

namespace tw::test {
namespace {

using States = PlayerObject::PlayerStates;

class PlayerGraceTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // The ground ends at x = 6: the runner lands near the start and runs off it.
        ground = Wall("Ground", {-27.0f, -0.5f}, {66.0f, 1.0f});
        BuildAndLand([&] {
            roster->coyoteTime = 0.1f;
            roster->jumpBufferTime = 0.12f;
        });
    }
    // Steps (frames) until `done`, or -1.
    int Until(const std::function<bool()>& done, int max = 300) { return FramesUntil(done, max); }
};

struct LateCase {
    const char* name;
    int stepsLate;  // after the step that found no ground under the runner
    bool jumps;
    friend void PrintTo(const LateCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerCoyoteTest : public PlayerGraceTest, public ::testing::WithParamInterface<LateCase> {};

TEST_P(PlayerCoyoteTest, APressJustAfterRunningOffAnEdgeStillJumps) {
    const LateCase& c = GetParam();
    GameController::currentState = GameStates::PLAYING;
    ASSERT_GE(Until([&] { return runner->currentState == States::Falling; }), 0) << "never ran off the edge";
    ASSERT_GT(At(runner).x, 5.5f);
    Frames(c.stepsLate);
    ASSERT_EQ(runner->currentState, States::Falling);
    Press();
    Frame();
    EXPECT_EQ(runner->currentState == States::Jumping, c.jumps) << PlayerObject::StateName(runner->currentState);
    if (c.jumps) {
        // A whole jump from where it was, not a fall: it rises above the edge's height.
        Frames(10);
        EXPECT_GT(At(runner).y, landedAt.y + 0.5f);
    }
    Release();
}

INSTANTIATE_TEST_SUITE_P(Late, PlayerCoyoteTest,
                         ::testing::Values(LateCase{"OneStepLate", 0, true}, LateCase{"FourStepsLate", 3, true},
                                           LateCase{"AtTheEndOfTheGrace", 4, true},
                                           LateCase{"PastTheGrace", 6, false}, LateCase{"WellPast", 12, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Out of a jump there is no grace: the runner is already in the air by choice.
TEST_F(PlayerGraceTest, NoGraceAfterAJumpsRelease) {
    GameController::currentState = GameStates::PLAYING;
    Press();
    Frames(8);
    Release();
    ASSERT_GE(Until([&] { return runner->currentState == States::Falling; }, 40), 0);
    Frames(1);
    Press();
    Frame();
    EXPECT_EQ(runner->currentState, States::Falling);
    Release();
}

struct EarlyCase {
    const char* name;
    int stepsEarly;  // the press comes this many steps before the landing step
    bool held;       // held through the landing (else a tap of one step)
    bool jumps;
    friend void PrintTo(const EarlyCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerBufferTest : public PlayerGraceTest, public ::testing::WithParamInterface<EarlyCase> {
protected:
    // Drops the runner from 3 units up onto the ground (clear of the edge); the steps until it
    // stands again. The same drop every time.
    void Drop() {
        Place(runner, {0.0f, 3.0f});
        runner->Body()->SetVelocity({});
        runner->currentState = States::Falling;
    }
};

TEST_P(PlayerBufferTest, APressJustBeforeALandingOrHeldThroughItJumpsOnLanding) {
    const EarlyCase& c = GetParam();
    Drop();
    const int fall = Until([&] { return runner->isGrounded(); }, 100);
    ASSERT_GT(fall, c.stepsEarly + 6) << "a long enough drop";
    Frames(10);
    Drop();
    Frames(fall - c.stepsEarly);
    ASSERT_EQ(runner->currentState, States::Falling);
    Press();
    Frame();
    if (!c.held) Release();
    // Landed, and then either off again at once or standing.
    bool jumped = false;
    for (int i = 0; i < c.stepsEarly + 4; ++i) {
        Frame();
        jumped = jumped || runner->currentState == States::Jumping;
    }
    EXPECT_EQ(jumped, c.jumps);
    if (!c.jumps) EXPECT_EQ(runner->currentState, States::Grounded);
    if (c.held) Release();
}

INSTANTIATE_TEST_SUITE_P(
    Early, PlayerBufferTest,
    ::testing::Values(EarlyCase{"TapJustBefore", 2, false, true}, EarlyCase{"TapWithinTheGrace", 5, false, true},
                      EarlyCase{"TapTooEarly", 12, false, false}, EarlyCase{"HeldThroughTheLanding", 12, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The press that made a jump, held through its landing, does not jump again.
TEST_F(PlayerGraceTest, TheJumpsOwnPressHeldThroughItsLandingDoesNotJumpAgain) {
    Press();
    Frame();
    ASSERT_EQ(runner->currentState, States::Jumping);
    ASSERT_GE(Until([&] { return runner->isGrounded(); }, 200), 0);
    bool again = false;
    for (int i = 0; i < 20; ++i) {
        Frame();
        again = again || runner->currentState == States::Jumping;
    }
    EXPECT_FALSE(again);
    Release();
}

}  // namespace
}  // namespace tw::test

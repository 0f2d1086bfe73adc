// Who holds the turn. Outside a rescue only the main runner is live; the rescue body's state is
// only read, so each case sets it and lets one event happen to the runner.
#include <gtest/gtest.h>

#include "core/player/player_fixture.h"

namespace tw::test {
namespace {

using States = PlayerObject::PlayerStates;

// Each value is one arm of Stage. EnterWater and WaterStep share a setup, as do CatchVine and
// LeaveVine; the second of each pair runs one more frame, so the rows can tell what the first step
// does to the turn from what the next one does.
enum class Event {
    Falling,      // a frame in the air
    Release,      // a jump ends on release
    RunOffEdge,   // standing where there is no ground
    Cling,        // falling into a wall
    Land,         // falling onto the ground
    EnterWater,   // the step that enters water
    WaterStep,    // the step after that
    EnterSand,    // the step that enters quicksand
    CatchVine,    // the step that enters a vine
    LeaveVine,    // the step that leaves it
    Reset,        // the round reset
};

// None is a legal start: with neither flag set, a row shows whether an event gives the turn to the
// other body even when the runner does not hold it.
enum class Holder { None, Runner, Rescue };

struct TurnCase {
    const char* name;
    // Goes into PlayerController::numCharacters. In the rows with 1, the holder after the event is
    // the holder before it.
    int characters;
    Holder before;
    States other;  // the rescue body's state
    Event event;
    Holder after;
    friend void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerTurnTest : public PlayerFixture, public ::testing::WithParamInterface<TurnCase> {
protected:
    Holder Holds() const {
        // Both flags at once breaks the rule that one body holds the turn. The value returned
        // matches no enumerator, so the comparison fails whatever the row expects.
        if (runner->myTurn && rescue->myTurn) return static_cast<Holder>(-1);
        if (runner->myTurn) return Holder::Runner;
        if (rescue->myTurn) return Holder::Rescue;
        return Holder::None;
    }
    // A frame whose per-frame work is paused: only the fixed step acts.
    void FixedStepOnly() {
        // PAUSE is static and outlives this call, so it is cleared right after the frame; left
        // set, it would pause later frames too.
        GameController::PAUSE = true;
        Frame();
        GameController::PAUSE = false;
    }
    // Expects the turn flags and the rescue state to be set already. An ASSERT that fails in here
    // only returns from Stage: the caller's own EXPECT still runs, so the first failure reported
    // is the one to read.
    void Stage(Event event) {
        switch (event) {
            case Event::Falling:
                Place(runner, {0.0f, 6.0f});
                // A standing body has its centre at 0.5, so at 6 nothing is under it. The state is
                // written by hand so that the frame starts out falling; RunOffEdge does not write
                // it and lets the probe change it.
                runner->currentState = States::Falling;
                Frame();
                break;
            case Event::Release:
                Press();
                Frame();
                ASSERT_EQ(runner->currentState, States::Jumping);
                Frames(6);  // past the minimum input time
                Release();
                // The step that sees the release ends the jump and lets the body go at once.
                ASSERT_GE(FramesUntil([&] { return runner->currentState == States::Falling; }, 10), 0);
                ASSERT_FALSE(runner->shouldStop);
                break;
            case Event::RunOffEdge:
                Place(runner, {0.0f, 6.0f});
                // A whole frame would also apply the falling rule, which hands the turn to a
                // grounded other by itself, and EdgeHandsToAGroundedOther could then pass even if
                // the probe handed over nothing.
                FixedStepOnly();  // the ground probe, without the falling frame after it
                ASSERT_EQ(runner->currentState, States::Falling);
                break;
            case Event::Cling:
                Wall("Cliff", {3.0f, 5.0f}, {2.0f, 10.0f});
                // The wall's face is at 3 - 1 = 2 and the body's front at 1.3 + 0.5 = 1.8. At 5
                // units a second the gap of 0.2 closes in about 0.04 s, well inside the 20 frames.
                Place(runner, {1.3f, 4.0f});
                runner->currentState = States::Falling;
                runner->Body()->SetVelocity({5.0f, 0.0f});
                ASSERT_GE(FramesUntil([&] { return runner->currentState == States::OnWall; }, 20), 0);
                break;
            case Event::Land:
                Place(runner, {0.0f, 1.5f});
                runner->currentState = States::Falling;
                ASSERT_GE(FramesUntil([&] { return runner->isGrounded(); }, 60), 0);
                break;
            case Event::EnterWater:
            case Event::WaterStep:
                // The pool spans 18 to 22 across and -1 to 3 up. The body is put at its centre, so
                // the next fixed step already finds it inside.
                Trigger("Pool", {20.0f, 1.0f}, {4.0f, 4.0f}, "Water");
                Place(runner, {20.0f, 1.0f});
                runner->currentState = States::Falling;
                Frame();
                ASSERT_EQ(runner->currentState, States::InWater);
                // Entering keeps the turn from a falling other, while a further step in the water
                // hands it over even then; this second frame is what separates the two events.
                if (event == Event::WaterStep) Frame();
                break;
            case Event::EnterSand:
                Trigger("Sand", {20.0f, 1.0f}, {4.0f, 4.0f}, "Sand");
                Place(runner, {20.0f, 1.0f});
                runner->currentState = States::Falling;
                Frame();
                ASSERT_EQ(runner->currentState, States::InQuickSand);
                break;
            case Event::CatchVine:
            case Event::LeaveVine:
                Trigger("Vine", {20.0f, 3.0f}, {1.0f, 4.0f}, "Vine");
                Place(runner, {20.0f, 3.0f});
                runner->currentState = States::Falling;
                Frame();
                ASSERT_EQ(runner->currentState, States::OnVine);
                if (event == Event::LeaveVine) {
                    // The vine ends at 20.5 and the body's back is now at 22.5, so the next step
                    // finds no vine.
                    Place(runner, {23.0f, 3.0f});
                    Frame();
                    ASSERT_EQ(runner->currentState, States::Falling);
                }
                break;
            // No frame runs after this call, so the reset itself has to move the turn.
            case Event::Reset: roster->ResetPlayers(); break;
        }
    }
};

TEST_P(PlayerTurnTest, TheTurnMovesAsTheTableSays) {
    const TurnCase& c = GetParam();
    // Landing can move the turn by itself, so the count, the flags and the other's state are
    // written only after it.
    BuildAndLand();
    PlayerController::numCharacters = c.characters;
    runner->myTurn = c.before == Holder::Runner;
    rescue->myTurn = c.before == Holder::Rescue;
    rescue->currentState = c.other;
    Stage(c.event);
    EXPECT_EQ(static_cast<int>(Holds()), static_cast<int>(c.after))
        << "runner " << runner->myTurn << ", rescue " << rescue->myTurn << ", runner state "
        << PlayerObject::StateName(runner->currentState);
}

constexpr int kTwo = 2;
constexpr int kOne = 1;

// In these rows a ready other is Grounded or OnVine, while Falling and InWater are not ready. Rows
// for the same event differ in the other's state, in who starts with the turn or in the number of
// characters, so a failing row points at one condition.
INSTANTIATE_TEST_SUITE_P(
    Table, PlayerTurnTest,
    ::testing::Values(
        TurnCase{"FallingHandsToAGroundedOther", kTwo, Holder::Runner, States::Grounded, Event::Falling, Holder::Rescue},
        TurnCase{"FallingHandsToAnOtherOnAVine", kTwo, Holder::Runner, States::OnVine, Event::Falling, Holder::Rescue},
        TurnCase{"FallingKeepsItFromAFallingOther", kTwo, Holder::Runner, States::Falling, Event::Falling, Holder::Runner},
        TurnCase{"FallingWithoutTheTurnHandsNothingOver", kTwo, Holder::None, States::Grounded, Event::Falling, Holder::None},
        TurnCase{"ReleaseHandsToAReadyOther", kTwo, Holder::Runner, States::Grounded, Event::Release, Holder::Rescue},
        TurnCase{"ReleaseKeepsItFromAnOtherInWater", kTwo, Holder::Runner, States::InWater, Event::Release, Holder::Runner},
        TurnCase{"EdgeHandsToAGroundedOther", kTwo, Holder::Runner, States::Grounded, Event::RunOffEdge, Holder::Rescue},
        TurnCase{"EdgeHandsToAnOtherOnAVineEvenWithoutTheTurn", kTwo, Holder::None, States::OnVine, Event::RunOffEdge, Holder::Rescue},
        TurnCase{"EdgeWithoutTheTurnLeavesAGroundedOther", kTwo, Holder::None, States::Grounded, Event::RunOffEdge, Holder::None},
        TurnCase{"ClingingHandsToAReadyOther", kTwo, Holder::None, States::Grounded, Event::Cling, Holder::Rescue},
        TurnCase{"ClingingLeavesAFallingOther", kTwo, Holder::None, States::Falling, Event::Cling, Holder::None},
        TurnCase{"LandingTakesItFromAnOtherNotReady", kTwo, Holder::Rescue, States::Falling, Event::Land, Holder::Runner},
        TurnCase{"LandingLeavesItWithAReadyOther", kTwo, Holder::Rescue, States::Grounded, Event::Land, Holder::Rescue},
        TurnCase{"EnteringWaterHandsToAReadyOther", kTwo, Holder::Runner, States::Grounded, Event::EnterWater, Holder::Rescue},
        TurnCase{"EnteringWaterKeepsItFromAFallingOther", kTwo, Holder::Runner, States::Falling, Event::EnterWater, Holder::Runner},
        TurnCase{"AStepInWaterHandsItToAnyOther", kTwo, Holder::Runner, States::Falling, Event::WaterStep, Holder::Rescue},
        TurnCase{"EnteringSandHandsToAReadyOther", kTwo, Holder::Runner, States::OnVine, Event::EnterSand, Holder::Rescue},
        TurnCase{"EnteringSandKeepsItFromAFallingOther", kTwo, Holder::Runner, States::Falling, Event::EnterSand, Holder::Runner},
        TurnCase{"CatchingAVineHandsToAReadyOther", kTwo, Holder::None, States::Grounded, Event::CatchVine, Holder::Rescue},
        TurnCase{"CatchingAVineLeavesAFallingOther", kTwo, Holder::None, States::Falling, Event::CatchVine, Holder::None},
        TurnCase{"LeavingAVineAlwaysHandsItOver", kTwo, Holder::None, States::Falling, Event::LeaveVine, Holder::Rescue},
        TurnCase{"TheResetGivesItToTheMainRunner", kTwo, Holder::Rescue, States::Falling, Event::Reset, Holder::Runner},
        TurnCase{"OneCharacterFallingKeepsIt", kOne, Holder::Runner, States::Grounded, Event::Falling, Holder::Runner},
        TurnCase{"OneCharacterWaterKeepsIt", kOne, Holder::Runner, States::Falling, Event::WaterStep, Holder::Runner},
        TurnCase{"OneCharacterLeavingAVineKeepsNone", kOne, Holder::None, States::Falling, Event::LeaveVine, Holder::None},
        TurnCase{"OneCharacterLandingTakesNothing", kOne, Holder::Rescue, States::Falling, Event::Land, Holder::Rescue},
        TurnCase{"OneCharacterResetKeepsTheHolder", kOne, Holder::Rescue, States::Falling, Event::Reset, Holder::Rescue}),
    [](const auto& info) { return std::string(info.param.name); });

class PlayerTurnMarkerTest : public PlayerFixture {};

TEST_F(PlayerTurnMarkerTest, TakingTheTurnShowsThisMarkerAndHidesTheOther) {
    BuildAndLand();
    PlayerController::numCharacters = 2;
    // One call has to change both bodies: it sets this flag and clears the other, and switches the
    // markers to match. The object's active flag and its particle system are checked separately,
    // since either could be left behind.
    rescue->SetMyTurn();
    EXPECT_TRUE(rescue->myTurn);
    EXPECT_FALSE(runner->myTurn);
    EXPECT_TRUE(rescue->turnPFX->activeSelf());
    EXPECT_TRUE(rescue->turnPFX->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_FALSE(runner->turnPFX->activeSelf());

    runner->SetMyTurn();
    EXPECT_TRUE(runner->myTurn);
    EXPECT_FALSE(rescue->myTurn);
    EXPECT_TRUE(runner->turnPFX->activeSelf());
    EXPECT_FALSE(rescue->turnPFX->activeSelf());
    EXPECT_FALSE(rescue->turnPFX->GetComponent<ParticleSystem>()->isPlaying());

    PlayerController::numCharacters = 1;
    // The runner took the turn just above, so a call that is ignored leaves its flag and marker as
    // they were.
    rescue->SetMyTurn();
    EXPECT_TRUE(runner->myTurn) << "with one character nothing changes";
    EXPECT_FALSE(rescue->myTurn);
    EXPECT_TRUE(runner->turnPFX->activeSelf());
    EXPECT_FALSE(rescue->turnPFX->activeSelf());
}

}  // namespace
}  // namespace tw::test

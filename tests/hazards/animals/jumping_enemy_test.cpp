// Jumping enemies: the first jump, the flip while falling, the interval and the pool reset.
#include <cmath>

#include "animals_fixture.h"
#include "hazards/jumping_enemy.h"

namespace tw::test {
namespace {

// Up 2 units and back down in one second.
AnimationCurve Hop() { return AnimationCurve({{0, 0, 8, 8}, {0.5f, 2, 0, 0}, {1, 0, -8, -8}}); }

class JumpingEnemyTest : public AnimalsTest {
protected:
    // Builds the enemy as a child of a spawner but does not call Init. A test must do so before
    // its first frame, or the enemy starts by itself, as the last test shows.
    JumpingEnemy* Enemy(bool flip, Vector3 spawner = {4, 1, 0}, float zAngle = 0) {
        GameObject* root = Object("Spawner", spawner.xy());
        GameObject* g = Object("Fish", {0, 0}, "Death", root->transform());
        g->transform()->SetLocalPosition({0.5f, 3, 0});  // Init puts it back on its spawner
        g->transform()->SetEulerAngles({0, 0, zAngle});
        auto* e = g->AddComponent<JumpingEnemy>();
        e->jumpCurve = Hop();
        e->flipOnDescent = flip;
        return e;
    }
    float Y(const JumpingEnemy* e) const { return e->transform()->position().y; }
    float Z(const JumpingEnemy* e) const { return e->transform()->eulerAngles().z; }
};

TEST_F(JumpingEnemyTest, WithNoOffsetItJumpsOnTheFirstFixedStep) {
    JumpingEnemy* e = Enemy(false);
    // The arguments are a curve, an unused flag, the interval between jumps and the offset before
    // the first. An empty curve will do because the enemy keeps its own jumpCurve.
    e->Init(AnimationCurve(), false, 1.0f, 0.0f);
    EXPECT_EQ(e->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(e->yStart, 1.0f);
    Frames(1);
    EXPECT_NEAR(e->currentJumpPos, kStep, 1e-6f) << "the first step is a jump step";
    Frames(1);
    // Two steps in, the height is the curve's value at 0.02 s: it trails the jump clock by one
    // step.
    EXPECT_NEAR(Y(e), 1.0f + Hop().Evaluate(kStep), 1e-5f);
    EXPECT_FLOAT_EQ(e->transform()->position().x, 4.0f) << "x stays where it was placed";
}

TEST_F(JumpingEnemyTest, WithAnOffsetItWaitsThatLong) {
    JumpingEnemy* e = Enemy(false);
    e->Init(AnimationCurve(), false, 1.0f, 0.25f);
    EXPECT_FLOAT_EQ(e->timeUntilNextJump, 0.25f);
    Frames(12);  // 0.24 s
    EXPECT_FLOAT_EQ(e->currentJumpPos, 0.0f);
    EXPECT_FLOAT_EQ(Y(e), 1.0f);
    // The thirteenth step passes the offset, at 0.26 s; the fourteenth leaves room for rounding.
    Frames(2);
    EXPECT_GT(e->currentJumpPos, 0.0f);
}

TEST_F(JumpingEnemyTest, WithFlipOnDescentItIsUpsideDownOnlyWhileFalling) {
    JumpingEnemy* e = Enemy(true, {0, 0, 0}, 30);
    // An interval of 5 s keeps a second jump out of the 50 steps watched, which cover the hop's
    // one second.
    e->Init(AnimationCurve(), false, 5.0f, 0.0f);
    EXPECT_NEAR(e->startingRot, 30.0f, 1e-3f);
    float lastY = Y(e);
    int rising = 0, falling = 0;
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        if (e->currentJumpPos == 0.0f) break;  // the jump ended this step
        const float y = Y(e);
        // The first step does not raise the enemy yet, so an unchanged height counts as rising and
        // must be upright.
        if (y < lastY) {
            ++falling;
            // Flipped means half a turn from the starting angle, 30 + 180 = 210. Adding 360 before
            // fmod makes -150 read as 210 too.
            EXPECT_NEAR(std::fmod(Z(e) + 360.0f, 360.0f), 210.0f, 1e-2f) << "step " << i;
        } else {
            ++rising;
            EXPECT_NEAR(Z(e), 30.0f, 1e-2f) << "step " << i;
        }
        lastY = y;
    }
    // Without these counts the loop could end early and pass having checked almost nothing.
    EXPECT_GT(rising, 10);
    EXPECT_GT(falling, 10);
    Frames(1);
    EXPECT_FLOAT_EQ(e->currentJumpPos, 0.0f);
    EXPECT_NEAR(Z(e), 30.0f, 1e-2f) << "upright again after the jump";
}

TEST_F(JumpingEnemyTest, WithoutFlipItNeverTurns) {
    JumpingEnemy* e = Enemy(false, {0, 0, 0}, 0);
    e->Init(AnimationCurve(), true, 5.0f, 0.0f);  // the flag argument is not used
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        EXPECT_NEAR(Z(e), 0.0f, 1e-3f) << "step " << i;
    }
}

TEST_F(JumpingEnemyTest, TheCurveOfTheTemplateHoldsAndTheIntervalFollowsTheJump) {
    JumpingEnemy* e = Enemy(false);
    // The argument is a flat curve of 10, which would lift the enemy to 11. Its own hop peaks at 2
    // above a start of 1, hence the 3 expected below.
    e->Init(AnimationCurve::Constant(0, 3, 10.0f), false, 0.3f, 0.0f);
    float top = 0;
    Frames(1);
    // The limit of 100 steps, two seconds, ends the loop even if the jump never finishes.
    for (int i = 0; i < 100 && e->currentJumpPos > 0.0f; ++i) {
        top = std::max(top, Y(e));
        Frames(1);
    }
    EXPECT_NEAR(top, 3.0f, 0.01f) << "the template's hop, not the argument's";
    EXPECT_FLOAT_EQ(e->currentJumpPos, 0.0f);
    EXPECT_NEAR(e->timeUntilNextJump, 0.3f, 1e-5f) << "the interval counts from the end of the jump";
    // Thirteen steps are 0.26 s, still inside the interval of 0.3; three more make 0.32 and pass
    // it.
    Frames(13);
    EXPECT_FLOAT_EQ(e->currentJumpPos, 0.0f);
    Frames(3);
    EXPECT_GT(e->currentJumpPos, 0.0f) << "the next jump starts an interval after the last ended";
}

TEST_F(JumpingEnemyTest, HiddenInThePoolItReturnsToItsStartAndComesBackOnItsSpawner) {
    JumpingEnemy* e = Enemy(true, {2, 1, 0});
    e->Init(AnimationCurve(), false, 1.0f, 0.0f);
    // 35 steps are 0.7 s, and the hop's top is at 0.5.
    Frames(35);  // past the top: falling, upside down
    ASSERT_GT(Y(e), 1.5f);
    ASSERT_NEAR(std::fmod(Z(e) + 360.0f, 360.0f), 180.0f, 1e-2f);
    e->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(e->currentJumpPos, 0.0f);
    EXPECT_EQ(e->transform()->position(), Vector3(2, 1, 0));
    EXPECT_NEAR(Z(e), 0.0f, 1e-3f);
    // Moved away while hidden, so that the zero below can only come from being switched on again.
    e->transform()->SetLocalPosition({9, 9, 0});
    e->gameObject()->SetActive(true);
    EXPECT_EQ(e->transform()->localPosition(), Vector3(0, 0, 0));
}

TEST_F(JumpingEnemyTest, OnePlacedWithoutASpawnerStartsItselfWhereItStands) {
    JumpingEnemy* e = Enemy(false, {7, 2, 0});
    // Init is never called here. With no offset two steps are enough: the first starts the jump
    // clock and the second lifts the enemy above 2.
    e->initialJumpTimeOffset = 0;
    Frames(2);
    EXPECT_FLOAT_EQ(e->yStart, 2.0f);
    EXPECT_FLOAT_EQ(e->transform()->position().x, 7.0f) << "on its parent, not at the world's origin";
    EXPECT_GT(Y(e), 2.0f);
}

}  // namespace
}  // namespace tw::test

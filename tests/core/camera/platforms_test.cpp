// Moving platforms that carry the bodies, the death burst floating in water, and zones that
// recolour the death burst.
#include <cmath>

#include "camera_fixture.h"
#include "core/pfx_recolour.h"
#include "core/platforms/change_death_pfx_on_collision.h"
#include "core/platforms/death_pfx_physics_override.h"
#include "core/platforms/moving_platform_tracker.h"
#include "platform/anim/animator.h"
#include "platform/content/content.h"
#include "platform/render/particle_system.h"

namespace tw::test {
namespace {

using Mode = MovingPlatformTracker::CharsNeededForMovement;

// Builds platforms whose travel is easy to predict and takes bodies off them again. The tests drop
// a body, step frames until the platform's players list fills, and only then note positions, so
// that the run-up during the fall does not count as being carried. Most checks compare distances
// travelled from that moment, not absolute places.
class PlatformTest : public CameraFixture {
protected:
    // A 6 x 0.5 ground platform whose top is 0.25 above its centre, moving along `axis` one unit a
    // second. Bodies dropped on it run right at 6 units a second until they land.
    MovingPlatformTracker* Lift(Mode mode, Vector2 axis = {1, 0}, Vector2 at = {0, 0}) {
        // Created suspended so that mode, axis and curve are all in place before
        // FinishConstruction completes the object.
        GameObject* g = scene->CreateSuspended("Lift");
        g->transform()->SetPosition(Vector3(at));
        g->SetLayer("Ground");
        g->AddComponent<BoxCollider2D>()->SetSize({6.0f, 0.5f});
        auto* lift = g->AddComponent<MovingPlatformTracker>();
        lift->charsNeededForMovement = mode;
        lift->platformMovementAxis = axis;
        // Both keys have value equal to time and slope 1, so the curve between them is a straight
        // line: at 2.5 seconds it gives 2.5, which is 2.5 units along a unit axis.
        lift->platformMovementCurve.AddKey(Keyframe{0.0f, 0.0f, 1.0f, 1.0f});
        lift->platformMovementCurve.AddKey(Keyframe{100.0f, 100.0f, 1.0f, 1.0f});
        scene->FinishConstruction(g);
        return lift;
    }
    static float X(const Component* c) { return c->transform()->position().x; }
    // Takes a body out of play: away from everything and held still.
    void Park(PlayerObject* body) {
        body->currentState = PlayerObject::PlayerStates::Dying;
        body->Body()->SetBodyType(RigidbodyType2D::Kinematic);
        // Needed besides the body type: a kinematic body ignores gravity but still moves at
        // whatever velocity it has.
        body->Body()->SetVelocity({});
        body->transform()->SetPosition({60.0f, 40.0f, 0.0f});
    }
};

struct ModeCase {
    const char* name;
    Mode mode;
    int characters;
    // The three phases are checked in this order within a single test, always with one body,
    // whatever the number of characters.
    bool beforeLanding, whileOn, afterLeaving;  // whether the platform moves
};

class PlatformModeTest : public PlatformTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(PlatformModeTest, ThePlatformMovesWhenItsBodiesStandOnIt) {
    const ModeCase& c = GetParam();
    PlayerController::numCharacters = c.characters;
    MovingPlatformTracker* lift = Lift(c.mode);
    PlayerObject* body = MakeBody(1, {-1.5f, 1.2f});

    // The body's centre starts at 1.2 and its half height is 0.5, so its feet have 0.45 to fall
    // before they reach the platform's top at 0.25.
    Frames(5);  // the body is still in the air
    ASSERT_TRUE(lift->players.empty());
    // The platform starts at x = 0, so its position is also the distance moved; the later phases
    // need x0 for that.
    EXPECT_EQ(std::fabs(X(lift)) > 0.05f, c.beforeLanding) << "before the landing";

    for (int i = 0; i < 120 && lift->players.empty(); ++i) Frames(1);
    ASSERT_EQ(lift->players.size(), 1u) << "the body landed on the platform";
    ASSERT_TRUE(body->isGrounded());
    float x0 = X(lift);
    const float b0 = X(body);
    Frames(20);
    EXPECT_EQ(std::fabs(X(lift) - x0) > 0.05f, c.whileOn) << "while the body stands on it";
    // Holds for platforms that stay still as well, where both distances have to be about zero.
    EXPECT_NEAR(X(body) - b0, X(lift) - x0, 0.03f) << "the body is carried";

    Park(body);
    // Moving the body away does not empty the list by itself; the physics needs steps to notice
    // that the contact has ended.
    Frames(2);
    EXPECT_TRUE(lift->players.empty()) << "the body left";
    // Taken afresh, so that travel made while the body was aboard is not counted as movement after
    // it left.
    x0 = X(lift);
    Frames(20);
    EXPECT_EQ(std::fabs(X(lift) - x0) > 0.05f, c.afterLeaving) << "after the body left";
}

// One keeps going once it has been boarded, while OneHold stops when its rider leaves. The
// two-body modes move from the outset if the game has one character, but with two characters a
// single rider is not enough.
INSTANTIATE_TEST_SUITE_P(
    Modes, PlatformModeTest,
    ::testing::Values(ModeCase{"None", Mode::None, 1, true, true, true},
                      ModeCase{"One", Mode::One, 1, false, true, true},
                      ModeCase{"OneHold", Mode::OneHold, 1, false, true, false},
                      ModeCase{"TwoAlone", Mode::Two, 1, true, true, true},
                      ModeCase{"TwoOfTwoWithOneOn", Mode::Two, 2, false, false, false},
                      ModeCase{"TwoHoldAlone", Mode::TwoHold, 1, true, true, true},
                      ModeCase{"TwoHoldOfTwoWithOneOn", Mode::TwoHold, 2, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformTest, TwoBodiesOnBoardStartAPlatformThatNeedsTwo) {
    PlayerController::numCharacters = 2;
    MovingPlatformTracker* lift = Lift(Mode::TwoHold);
    MakeBody(1, {-2.5f, 1.5f});
    MakeBody(2, {2.0f, 1.5f}, false);
    // The start has to run before the bodies are switched on below, or the rescue body would hide
    // itself again afterwards.
    Frames(2);
    // The rescue body hides itself at start; the platform reads who stands on it from contacts.
    for (PlayerObject* b : PlayerObject::players) b->gameObject()->SetActive(true);
    for (int i = 0; i < 120 && lift->players.size() < 2; ++i) Frames(1);
    ASSERT_EQ(lift->players.size(), 2u);
    // Noted only once both are aboard, so the distance below is travel made with two riders.
    const float x0 = X(lift);
    Frames(10);
    EXPECT_GT(X(lift) - x0, 0.1f);
    EXPECT_TRUE(lift->triggerMovement);
}

TEST_F(PlatformTest, ACarriedBodyTakesItsJumpReferencePointsAlong) {
    MovingPlatformTracker* lift = Lift(Mode::One);
    PlayerObject* body = MakeBody(1, {-1.5f, 1.2f});
    for (int i = 0; i < 120 && lift->players.empty(); ++i) Frames(1);
    ASSERT_FALSE(lift->players.empty());
    // A jump in progress keeps its take-off point and last step in the platform's frame.
    body->lastPos = {0.0f, 3.0f, 0.0f};
    body->jumpStartPos = {0.0f, 0.5f, 0.0f};
    const float x0 = X(lift);
    const float b0 = X(body);
    Frames(25);
    const float moved = X(lift) - x0;
    // Without real travel the comparisons below would hold for a platform that carries nothing.
    ASSERT_GT(moved, 0.4f);
    EXPECT_NEAR(body->lastPos.x, moved, 1e-4f);
    EXPECT_NEAR(body->jumpStartPos.x, moved, 1e-4f);
    EXPECT_FLOAT_EQ(body->lastPos.y, 3.0f);
    EXPECT_NEAR(X(body) - b0, moved, 0.03f);
}

TEST_F(PlatformTest, LeavingTheBoardKeepsOnlyTheLastVerticalMove) {
    MovingPlatformTracker* lift = Lift(Mode::None, {0, 1});
    PlayerObject* body = MakeBody(1, {-1.5f, 1.2f});
    for (int i = 0; i < 120 && lift->players.empty(); ++i) Frames(1);
    ASSERT_FALSE(lift->players.empty());
    // Only moves the body: no frame runs afterwards, so the list still holds it when the exit
    // handler is called by hand.
    Park(body);
    const Vector3 parked = body->transform()->position();
    body->lastPos = parked;
    // Stands for the platform's last step. On leaving, the sideways 0.3 is dropped and the upward
    // 0.02 is passed on, so a body parked at (60, 40) ends at (60, 40.02), and its lastPos rises
    // by the same amount.
    lift->posDiff = {0.3f, 0.02f};
    // Seen from the platform: gameObject and collider name the body that leaves, otherCollider the
    // platform's own.
    Collision2D leaving;
    leaving.gameObject = body->gameObject();
    leaving.collider = body->Collider();
    leaving.otherCollider = lift->GetComponent<Collider2D>();
    lift->OnCollisionExit2D(leaving);
    EXPECT_FLOAT_EQ(lift->posDiff.x, 0.0f);
    EXPECT_NEAR(body->transform()->position().x, parked.x, 1e-5f);
    EXPECT_NEAR(body->transform()->position().y, parked.y + 0.02f, 1e-5f);
    EXPECT_NEAR(body->lastPos.y, parked.y + 0.02f, 1e-5f);
    EXPECT_TRUE(lift->players.empty());
}

TEST_F(PlatformTest, OnlyABodyOnTopBoardsThePlatform) {
    MovingPlatformTracker* lift = Lift(Mode::OneHold);
    PlayerObject* body = MakeBody(1, {-3.6f, 0.0f});  // beside the platform
    Frames(1);
    // Keeps the body level with the platform's side instead of letting it fall past.
    body->Body()->SetGravityScale(0.0f);
    body->currentState = PlayerObject::PlayerStates::Dying;
    body->Body()->SetVelocity({3.0f, 0.0f});
    Frames(20);
    // The platform's left edge is at -3 and the body is half a unit wide on each side of its
    // centre, so contact stops it at -3.5. This shows that they did touch, which gives the empty
    // list below its meaning.
    EXPECT_NEAR(body->transform()->position().x, -3.5f, 0.05f) << "pressed against the side";
    EXPECT_TRUE(lift->players.empty());
    // A OneHold platform moves as soon as it has a rider, so standing still confirms that the side
    // contact was not counted.
    EXPECT_NEAR(X(lift), 0.0f, 1e-5f);
}

TEST_F(PlatformTest, SwitchingOffPutsThePlatformBackAndForgetsItsRiders) {
    MovingPlatformTracker* lift = Lift(Mode::One, {1, 0}, {3, 0});
    MakeBody(1, {1.5f, 1.2f});
    for (int i = 0; i < 120 && lift->players.empty(); ++i) Frames(1);
    Frames(20);
    ASSERT_GT(X(lift), 3.1f);
    ASSERT_TRUE(lift->triggerMovement);
    // The checks that follow run without a frame in between, so the reset has to happen during the
    // switch-off itself.
    lift->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(X(lift), 3.0f);
    EXPECT_EQ(lift->lastPos, (Vector2{3.0f, 0.0f}));
    EXPECT_FLOAT_EQ(lift->movementTimer, 0.0f);
    EXPECT_FALSE(lift->triggerMovement);
    EXPECT_TRUE(lift->players.empty());
    // Placed elsewhere while off, it starts from there when it comes back.
    lift->transform()->SetPosition({8.0f, 1.0f, 0.0f});
    lift->gameObject()->SetActive(true);
    EXPECT_EQ(lift->startPos, (Vector2{8.0f, 1.0f}));
}

TEST_F(PlatformTest, WithoutAnAxisTheAnimatorMovesThePlatformOneFixedStepAtATime) {
    Content content(TW_TEST_DATA_DIR);
    ASSERT_TRUE(content.LoadProject());
    // Defined after the project is loaded, so that these layers are in force when SetLayer looks
    // up its name below.
    Layers::Define(kGameLayers);
    const struct {
        Mode mode;
        bool moves;
    } cases[] = {{Mode::None, true}, {Mode::OneHold, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Neither axis nor curve is set on this one, which leaves the animator as the source of
        // its movement.
        GameObject* g = scene->CreateSuspended("AnimatedLift");
        g->SetLayer("Ground");
        g->AddComponent<BoxCollider2D>()->SetSize({6.0f, 0.5f});
        auto* anim = g->AddComponent<Animator>();
        anim->controller = "moving_platform";  // up 2.5 units over 2 s and back
        auto* lift = g->AddComponent<MovingPlatformTracker>();
        lift->charsNeededForMovement = c.mode;
        lift->m_anim = anim;
        scene->FinishConstruction(g);
        // If the animator also ran by itself, the OneHold platform would rise with nobody on it.
        EXPECT_FALSE(anim->enabled()) << "stepped by the platform, not by itself";
        Frames(50);
        EXPECT_EQ(g->transform()->position().y > 0.5f, c.moves);
        // Removed at once, so the next case does not start with a second platform in the same
        // place.
        scene->DestroyImmediate(g);
    }
}

// ---- the death burst ---------------------------------------------------------------------------

class DeathBurstTest : public CameraFixture {
protected:
    ParticleSystem* Burst(Vector3 at, float angleDegrees, ParticleSystemSimulationSpace space) {
        GameObject* g = scene->CreateSuspended("DeathPFX");
        g->transform()->SetPosition(at);
        g->transform()->SetEulerAngles({0, 0, angleDegrees});
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        // With emission and playOnAwake off, the system holds just the particles a test hands it,
        // so their number and order can be checked exactly.
        ps->emissionEnabled = false;
        ps->simulationSpace = space;
        ps->maxParticles = 16;
        auto* floaty = g->AddComponent<DeathPFXPhysicsOverride>();
        floaty->floatVelocity = {0.0f, 1.5f, 0.0f};
        floaty->maxVelocityChange = 0.25f;
        scene->FinishConstruction(g);
        return ps;
    }
    static Particle At(Vector3 p, Vector3 v) {
        Particle q;
        q.position = p;
        q.velocity = v;
        // Ten seconds outlasts the single frame these tests run, so no particle expires before it
        // is read back.
        q.startLifetime = q.remainingLifetime = 10.0f;
        return q;
    }
};

TEST_F(DeathBurstTest, ParticlesInWaterEaseTowardsTheFloatVelocity) {
    Trigger("Pool", {0, 0}, {4, 4}, "Water");
    Trigger("Sand", {10, 0}, {4, 4}, "Sand");
    ParticleSystem* ps = Burst({0, 0, 0}, 0.0f, ParticleSystemSimulationSpace::World);
    const struct {
        const char* what;
        Vector3 position, velocity, after;
    } cases[] = {
        {"sinking in the water", {0, 0, 0}, {0, -3, 0}, {0, -2.75f, 0}},
        {"nearly floating", {1, 1, 0}, {0.1f, 1.4f, 0}, {0, 1.5f, 0}},
        {"in the air", {6, 0, 0}, {0, -3, 0}, {0, -3, 0}},
        {"in quicksand", {10, 0, 0}, {0, -3, 0}, {0, -3, 0}},
    };
    std::vector<Particle> in;
    for (const auto& c : cases) in.push_back(At(c.position, c.velocity));
    ps->SetParticles(in);
    Frames(1);
    std::vector<Particle> out;
    ASSERT_EQ(ps->GetParticles(out), 4);
    // Results are matched to the rows by index, which relies on the particles coming back in the
    // order they were set.
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_NEAR((out[i].velocity - cases[i].after).magnitude(), 0.0f, 1e-5f);
    }
}

TEST_F(DeathBurstTest, ALocalBurstIsTestedWhereItsParticlesAreInTheWorld) {
    Trigger("Pool", {20, 5}, {2, 2}, "Water");
    // Turned a quarter left: local +x points up the world.
    ParticleSystem* ps = Burst({20, 0, 0}, 90.0f, ParticleSystemSimulationSpace::Local);
    // A quarter turn left maps local (5, 0) to (0, 5), and the burst's own place at (20, 0) makes
    // that (20, 5), the centre of the pool. Local (0, 5) becomes (-5, 0) and so (15, 0), well
    // outside. Reading the local figures as world positions would put both outside the pool.
    ps->SetParticles({At({5, 0, 0}, {0, 0, 0}), At({0, 5, 0}, {0, 0, 0})});
    Frames(1);
    std::vector<Particle> out;
    ASSERT_EQ(ps->GetParticles(out), 2);
    // World up is local +x.
    EXPECT_NEAR((out[0].velocity - Vector3{0.25f, 0, 0}).magnitude(), 0.0f, 1e-4f) << "at (20, 5): in the pool";
    EXPECT_NEAR(out[1].velocity.magnitude(), 0.0f, 1e-5f) << "at (15, 0): outside";
}

TEST_F(DeathBurstTest, AZoneRecoloursTheBurstOfABodyEnteringIt) {
    GameObject* g = scene->CreateSuspended("MainRunner");
    g->transform()->SetPosition({0.0f, 3.0f, 0.0f});
    g->SetLayer("Player");
    g->AddComponent<BoxCollider2D>()->SetSize({1.0f, 1.0f});
    g->AddComponent<Rigidbody2D>();
    GameObject* puff = scene->CreateGameObject("DeathPFX", g->transform());
    auto* puffSystem = puff->AddComponent<ParticleSystem>();
    // A second system below the first, so the test can tell whether the zone recolours all that
    // PFXRecolour lists or just the system in deathPFX.
    GameObject* bits = scene->CreateGameObject("Bits", puff->transform());
    auto* bitsSystem = bits->AddComponent<ParticleSystem>();
    auto* recolour = puff->AddComponent<PFXRecolour>();
    recolour->colors.resize(2);
    recolour->colors[0].sys = puffSystem;
    recolour->colors[1].sys = bitsSystem;
    auto* body = g->AddComponent<PlayerObject>();
    body->deathPFX = puffSystem;
    scene->FinishConstruction(g);

    // Thirty wide, from x = -5 to 25, so the runner still meets it however far right it drifts
    // while falling. Its top is at y = 0.5.
    GameObject* zone = Trigger("LavaGlow", {10, 0}, {30, 1}, "Default")->gameObject();
    auto* recolourZone = zone->AddComponent<ChangeDeathPFXOnCollision>();
    recolourZone->minColor = Color(1.0f, 0.2f, 0.0f, 1.0f);
    recolourZone->maxColor = Color(1.0f, 0.8f, 0.1f, 1.0f);
    Frames(2);
    // Shows that the colours differ beforehand, so that the match after the fall comes from
    // entering the zone.
    EXPECT_NE(puffSystem->startColor.min, recolourZone->minColor) << "not yet in the zone";
    // At a centre height of 0.6 the body's lower edge is at 0.1, well inside the zone, so the
    // contact has been made by the time the loop ends.
    for (int i = 0; i < 120 && g->transform()->position().y > 0.6f; ++i) Frames(1);
    for (ParticleSystem* ps : {puffSystem, bitsSystem}) {
        EXPECT_EQ(ps->startColor.min, recolourZone->minColor);
        EXPECT_EQ(ps->startColor.max, recolourZone->maxColor);
    }
}

}  // namespace
}  // namespace tw::test

/*
 * Checks how bodies move and how they stay in step with their transforms: falling, teleports,
 * parents and children, layer rules, rotation, forces, and changes made from inside contact
 * handlers. The usual course is a floor whose top is at y 0 and a box of side 1, which therefore
 * rests with its centre at 0.5. Expected positions come from the integrator's own step sum rather
 * than the continuous formula, so they depend on a fixed step of 0.02 s.
 */
#include <cmath>

#include "physics_fixture.h"

namespace tw::test {
namespace {

// Drop under semi-implicit Euler after n steps from rest: g dt^2 n (n + 1) / 2.
float Drop(float g, int n, float dt = 0.02f) { return g * dt * dt * n * (n + 1) * 0.5f; }

struct FallCase {
    const char* name;
    RigidbodyType2D type;
    float gravityScale;
    Vector2 startVelocity;
    Vector2 expectedMove;  // after 50 steps
};

class FallTest : public PhysicsTest, public ::testing::WithParamInterface<FallCase> {};

// Fifty steps are one second, so a body with constant velocity moves by exactly that velocity.
// Falling at 9.81 gives 9.81 * 0.0004 * 50 * 51 / 2 = 5.003, not the 4.905 of the continuous
// formula.
TEST_P(FallTest, TransformFollowsTheBody) {
    const FallCase& c = GetParam();
    Rigidbody2D* rb = Body("Box", {0, 10}, {1, 1}, "Player", c.type);
    rb->SetGravityScale(c.gravityScale);
    rb->SetVelocity(c.startVelocity);
    Steps(50);
    Vector3 p = rb->transform()->position();
    EXPECT_NEAR(p.x, c.expectedMove.x, 1e-3f) << c.name;
    EXPECT_NEAR(p.y, 10 + c.expectedMove.y, 1e-3f) << c.name;
    // The body and its transform must agree after the step, not merely both be near the expected
    // place.
    EXPECT_NEAR(rb->position().y, p.y, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, FallTest,
    ::testing::Values(FallCase{"dynamic", RigidbodyType2D::Dynamic, 1.0f, {0, 0}, {0, -Drop(9.81f, 50)}},
                      FallCase{"double gravity", RigidbodyType2D::Dynamic, 2.0f, {0, 0}, {0, -Drop(19.62f, 50)}},
                      FallCase{"no gravity", RigidbodyType2D::Dynamic, 0.0f, {3, 0}, {3, 0}},
                      FallCase{"kinematic keeps its velocity", RigidbodyType2D::Kinematic, 1.0f, {2, 1}, {2, 1}},
                      FallCase{"static stays", RigidbodyType2D::Static, 1.0f, {2, 1}, {0, 0}}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "double
        // gravity" becomes double_gravity. Names must still differ after that, since duplicates
        // are rejected.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBody) {
    Wall("Ground", {0, -0.5f}, {20, 1});
    Rigidbody2D* rb = Body("Box", {0, 0.5f});
    Steps(20);
    ASSERT_NEAR(rb->position().y, 0.5f, 0.02f);  // resting

    // Written to the transform while the body rests on the ground; the next step must start from
    // here instead of putting the old body position back. One step of falling is 9.81 * 0.0004 =
    // 0.004, well within the tolerance on y.
    rb->transform()->SetPosition({5, 8, 2});
    Steps(1);
    Vector3 p = rb->transform()->position();
    EXPECT_NEAR(p.x, 5.0f, 1e-4f);
    EXPECT_NEAR(p.y, 8.0f, 0.01f);  // one step of falling from there
    EXPECT_FLOAT_EQ(p.z, 2.0f);     // depth is the transform's own

    // The same teleport through the body. The transform is read after a step, when it must have
    // followed.
    rb->SetPosition({-3, 4});
    Steps(1);
    EXPECT_NEAR(rb->transform()->position().x, -3.0f, 1e-4f);
    EXPECT_NEAR(rb->transform()->position().y, 4.0f, 0.01f);
}

TEST_F(PhysicsTest, MovingAParentMovesTheStaticCollidersUnderIt) {
    GameObject* kit = Object("Kit", {0, 0});
    BoxCollider2D* floor = Wall("Floor", {0, -0.5f}, {4, 1});
    floor->transform()->SetParent(kit->transform());
    Rigidbody2D* rb = Body("Box", {10, 3});
    // Steps once with the floor at its old place, so the later move has to reach a collider the
    // world already knows.
    Steps(1);
    // The floor itself is not touched: it keeps its offset of -0.5 from the kit, so its top stays
    // at y 0 while it shifts to x 10.
    kit->transform()->SetPosition({10, 0, 0});  // the floor now lies under the box
    Steps(100);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.02f);
}

struct MatrixCase {
    bool ignored;
    bool landsOnTop;
};

class MatrixTest : public PhysicsTest, public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(MatrixTest, ABodyFallsThroughALayerItsMatrixExcludes) {
    PhysicsSettings s;
    s.SetCollides(Layers::NameToLayer("Player"), Layers::NameToLayer("Ground"), !GetParam().ignored);
    // Swapped in before any object is created. The new world is built first and the assignment
    // then destroys the old one, so both exist on the scene for a moment.
    world = std::make_unique<PhysicsWorld>(*scene, s);
    Wall("Ground", {0, 0}, {10, 1}, "Ground");
    Rigidbody2D* rb = Body("Player", {0, 3});
    Steps(100);
    // Ground and box each add half a unit, so the body stands at 1. With the pair ignored, 100
    // steps of free fall take it to about -16.8.
    if (GetParam().landsOnTop) EXPECT_NEAR(rb->position().y, 1.0f, 0.02f);
    else EXPECT_LT(rb->position().y, -5.0f);
}

INSTANTIATE_TEST_SUITE_P(Layers, MatrixTest, ::testing::Values(MatrixCase{false, true}, MatrixCase{true, false}));

TEST_F(PhysicsTest, ChangingALayerAtRunTimeChangesWhatCollides) {
    PhysicsSettings s;
    s.SetCollides(Layers::NameToLayer("Player"), Layers::NameToLayer("UI"), false);
    world = std::make_unique<PhysicsWorld>(*scene, s);
    BoxCollider2D* ground = Wall("Ground", {0, 0}, {10, 1}, "Ground");
    Rigidbody2D* rb = Body("Player", {0, 1});
    Steps(30);
    ASSERT_NEAR(rb->position().y, 1.0f, 0.02f);
    // The two are touching when the layer changes, so the existing contact has to be given up as
    // well; otherwise the body would stay at 1.
    ground->gameObject()->SetLayer("UI");
    Steps(60);
    EXPECT_LT(rb->position().y, -2.0f);
}

// The player has a body but no collider of its own, and the feet have a collider but no body. The
// collider must join the body of its parent, which makes the attached count 1.
TEST_F(PhysicsTest, CollidersOnChildrenMoveWithTheParentsBody) {
    Wall("Ground", {0, -0.5f}, {20, 1});
    GameObject* player = Object("Player", {0, 5}, "Player");
    auto* rb = player->AddComponent<Rigidbody2D>();
    GameObject* feet = scene->CreateGameObject("Feet", player->transform());
    feet->transform()->SetLocalPosition({0, -2, 0});
    auto* box = feet->AddComponent<BoxCollider2D>();
    box->SetSize({1, 1});
    Steps(150);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_EQ(rb->attachedColliderCount(), 1);
    // The feet (2 below the body) rest on the ground, so the body stands at 2.5.
    EXPECT_NEAR(rb->position().y, 2.5f, 0.02f);
    EXPECT_NEAR(feet->transform()->position().y, 0.5f, 0.02f);
}

struct TipCase {
    bool frozen;
};
class TipTest : public PhysicsTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(TipTest, FrozenRotationKeepsTheAngle) {
    Wall("Ground", {0, -0.5f}, {20, 1});
    Rigidbody2D* rb = Body("Box", {0, 2});
    // At 30 degrees the box lands on a corner. Unfrozen, it must tip over onto a side within the
    // four seconds that follow.
    rb->SetRotation(30);
    rb->SetFreezeRotation(GetParam().frozen);
    Steps(200);
    float angle = rb->rotation();
    if (GetParam().frozen) {
        EXPECT_NEAR(angle, 30.0f, 1e-3f);
    } else {
        // Folds the angle into -45 to 45 around the nearest multiple of 90: 89 gives fmod(134, 90)
        // - 45 = -1, and 30 would stay 30.
        float off = std::fmod(std::fabs(angle) + 45.0f, 90.0f) - 45.0f;  // from the nearest face-down angle
        EXPECT_NEAR(off, 0.0f, 1.0f) << angle;
    }
    // Euler angles are compared in the range 0 to 360, while the body's angle may be negative: -90
    // has to read as 270.
    EXPECT_NEAR(rb->transform()->eulerAngles().z, std::fmod(angle + 360.0f, 360.0f), 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Rotation, TipTest, ::testing::Values(TipCase{true}, TipCase{false}));

TEST_F(PhysicsTest, MovePositionArrivesAfterOneStep) {
    Rigidbody2D* kin = Body("Kinematic", {0, 0}, {1, 1}, "Player", RigidbodyType2D::Kinematic);
    Rigidbody2D* dyn = Body("Dynamic", {10, 0});
    // Neither drag nor gravity, which is still on for this body, may spoil the move: one step of
    // gravity alone would shift it by 0.004, forty times the tolerance.
    dyn->SetDrag(0.5f);
    kin->MovePosition({4.5f, 6});  // farther than Box2D lets a body travel in one step
    dyn->MovePosition({10, 1});
    Steps(1);
    EXPECT_NEAR(kin->position().x, 4.5f, 1e-4f);
    EXPECT_NEAR(kin->position().y, 6.0f, 1e-4f);
    EXPECT_NEAR(dyn->position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(kin->velocity().magnitude(), 0.0f, 1e-6f);  // the move's velocity is not kept
}

struct ForceCase {
    float mass;
    Vector2 force;
    ForceMode2D mode;
};
class ForceTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTest, ForcesAccelerateByTheMass) {
    const ForceCase& c = GetParam();
    Rigidbody2D* rb = Body("Box", {0, 0}, {2, 0.5f});
    // With gravity off, the velocity after the step comes from the applied force alone.
    rb->SetGravityScale(0);
    rb->SetMass(c.mass);
    rb->AddForce(c.force, c.mode);
    Steps(1);
    // A force acts for one step and an impulse at once: force (10, 4) on mass 2 gives (5, 2) *
    // 0.02 = (0.1, 0.04), while impulse (0, 10) on mass 5 gives (0, 2).
    Vector2 expected = c.mode == ForceMode2D::Impulse ? c.force / c.mass : c.force / c.mass * 0.02f;
    EXPECT_NEAR(rb->velocity().x, expected.x, 1e-5f);
    EXPECT_NEAR(rb->velocity().y, expected.y, 1e-5f);
    // AddForce acts through the centre of mass, so it must not turn the box.
    EXPECT_NEAR(rb->angularVelocity(), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Masses, ForceTest,
                         ::testing::Values(ForceCase{1, {10, 0}, ForceMode2D::Force},
                                           ForceCase{2, {10, 4}, ForceMode2D::Force},
                                           ForceCase{5, {0, 10}, ForceMode2D::Impulse}));

TEST_F(PhysicsTest, AForceOffTheCentreTurnsTheBody) {
    Rigidbody2D* rb = Body("Plank", {0, 0}, {4, 0.5f});
    rb->SetGravityScale(0);
    rb->AddForceAtPosition({0, 10}, {2, 0});  // up at the right end: counter-clockwise
    Steps(1);
    EXPECT_GT(rb->angularVelocity(), 1.0f);
    // Spin and speed from the first push are cleared, so the second reading shows the second push
    // alone.
    rb->SetAngularVelocity(0);
    rb->SetVelocity({});
    // The first push has moved the body a little, so its centre is asked for again; pushing at the
    // old origin would leave a small lever arm and some spin.
    rb->AddForceAtPosition({0, 10}, rb->position());
    Steps(1);
    EXPECT_NEAR(rb->angularVelocity(), 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, ABodyThatIsNotSimulatedNeitherFallsNorIsFound) {
    Rigidbody2D* rb = Body("Box", {0, 5});
    rb->SetSimulated(false);
    Steps(20);
    EXPECT_FLOAT_EQ(rb->position().y, 5.0f);
    EXPECT_FALSE(Physics2D::Raycast({0, 10}, {0, -1}, 20));
    rb->SetSimulated(true);
    // Found again right after the switch, with no step between.
    EXPECT_TRUE(Physics2D::Raycast({0, 10}, {0, -1}, 20));
    Steps(20);
    // Twenty steps of falling are 0.82, so the body should be near 4.18. The earlier twenty must
    // not have built up any speed or distance.
    EXPECT_LT(rb->position().y, 4.5f);
}

TEST_F(PhysicsTest, EdgePointsCanBeReplacedWhileRunning) {
    GameObject* g = Object("Terrain", {0, 0}, "Ground");
    auto* edge = g->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{-5, 0}, {5, 0}});
    Rigidbody2D* rb = Body("Ball", {0, 2});
    Steps(60);
    ASSERT_NEAR(rb->position().y, 0.5f, 0.02f);
    // Goes from two points to three as well as lower, so the shape must be rebuilt and not just
    // moved. The box then rests at -3 + 0.5 = -2.5.
    edge->SetPoints({{-5, -3}, {0, -3}, {5, -3}});
    Steps(60);
    EXPECT_NEAR(rb->position().y, -2.5f, 0.02f);
}

// What a collision handler may do to physics while Box2D steps: each is applied after the step.
struct CallbackCase {
    const char* name;
    // Called from inside the first Enter message, while the contact is being handled.
    std::function<void(Rigidbody2D& self, Collision2D& c, Scene& scene)> act;
    std::function<void(Rigidbody2D* self, GameObject* ground)> check;  // null once destroyed
};

class CallbackTest : public PhysicsTest, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(CallbackTest, ChangesFromInsideAContactAreSafe) {
    // Held through Ref because some cases destroy one of the two objects; get() then gives null
    // instead of a dangling pointer to check.
    Ref<GameObject> ground = Wall("Ground", {0, -0.5f}, {20, 1})->gameObject();
    Rigidbody2D* rb = Body("Player", {0, 3});
    Ref<Rigidbody2D> self = rb;
    ContactLog* log = Log(rb->gameObject());
    const CallbackCase& c = GetParam();
    int enters = 0;
    log->onEnter = [&](Collision2D& col) {
        // Acts on the first contact only. The change may itself lead to another Enter, and adding
        // a collider each time would pile them up.
        if (++enters == 1) c.act(*rb, col, *scene);
    };
    // The fall from 3 to 0.5 takes about 36 steps, which leaves some 44 for the change to show.
    // Once the ground is gone, that is enough to drop about 3.9 more, well past the -2 the checks
    // ask for.
    Steps(80);
    // Without a contact the action would never have run, and the check would judge an unchanged
    // scene.
    ASSERT_GE(enters, 1) << c.name;
    c.check(self.get(), ground.get());
}

INSTANTIATE_TEST_SUITE_P(
    Callbacks, CallbackTest,
    ::testing::Values(
        CallbackCase{"teleport through the body",
                     [](Rigidbody2D& rb, Collision2D&, Scene&) { rb.SetPosition({7, 20}); },
                     [](Rigidbody2D* rb, GameObject*) {
                         ASSERT_NE(rb, nullptr);
                         // Only x is compared, because the body has been falling again since the
                         // teleport to y 20.
                         EXPECT_NEAR(rb->position().x, 7.0f, 1e-3f);
                     }},
        CallbackCase{"teleport through the transform",
                     [](Rigidbody2D& rb, Collision2D&, Scene&) { rb.transform()->SetPosition({-7, 20, 0}); },
                     [](Rigidbody2D* rb, GameObject*) {
                         ASSERT_NE(rb, nullptr);
                         EXPECT_NEAR(rb->position().x, -7.0f, 1e-3f);
                     }},
        CallbackCase{"become kinematic and stop",
                     [](Rigidbody2D& rb, Collision2D&, Scene&) {
                         // Becoming kinematic comes first, then the velocity. The check on y shows
                         // that neither the speed of the fall nor gravity remains.
                         rb.SetIsKinematic(true);
                         rb.SetVelocity({1, 0});
                     },
                     [](Rigidbody2D* rb, GameObject*) {
                         ASSERT_NE(rb, nullptr);
                         EXPECT_TRUE(rb->isKinematic());
                         EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
                         EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-5f);
                     }},
        CallbackCase{"add a collider",
                     [](Rigidbody2D& rb, Collision2D&, Scene&) {
                         // The circle is centred on a body only 0.5 above the ground, so it starts
                         // deep inside it and has to be pushed out until the centre is at 2.
                         rb.gameObject()->AddComponent<CircleCollider2D>()->SetRadius(2);
                     },
                     [](Rigidbody2D* rb, GameObject*) {
                         ASSERT_NE(rb, nullptr);
                         EXPECT_NEAR(rb->position().y, 2.0f, 0.03f);  // now the circle stands on the ground
                     }},
        CallbackCase{"deactivate the ground",
                     [](Rigidbody2D&, Collision2D& col, Scene&) { col.gameObject->SetActive(false); },
                     [](Rigidbody2D* rb, GameObject*) {
                         ASSERT_NE(rb, nullptr);
                         EXPECT_LT(rb->position().y, -2.0f);
                     }},
        CallbackCase{"destroy the ground at once",
                     [](Rigidbody2D&, Collision2D& col, Scene& scene) { scene.DestroyImmediate(col.gameObject.get()); },
                     [](Rigidbody2D* rb, GameObject*) {
                         ASSERT_NE(rb, nullptr);
                         EXPECT_LT(rb->position().y, -2.0f);
                     }},
        CallbackCase{"destroy itself",
                     [](Rigidbody2D& rb, Collision2D&, Scene&) { Destroy(rb.gameObject()); },
                     [](Rigidbody2D* rb, GameObject* ground) {
                         // The Ref kept by the test must read null by now, while the ground it
                         // touched stays active.
                         EXPECT_EQ(rb, nullptr);
                         ASSERT_NE(ground, nullptr);
                         EXPECT_TRUE(ground->activeInHierarchy());
                         EXPECT_EQ(PhysicsWorld::Current()->bodyCount(), 1);  // the ground's holder
                     }}),
    [](const auto& info) {
        // Spaces are replaced for the same reason as in the falling cases: "add a collider"
        // becomes add_a_collider.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
}  // namespace tw::test

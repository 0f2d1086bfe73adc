// Odd values from content or game code: the world reports them and keeps stepping.
#include <cmath>
#include <limits>

#include "physics_fixture.h"
#include "platform/base/log.h"
#include "platform/physics/spring_joint2d.h"

namespace tw::test {
namespace {

// Hands NaN, infinite, zero and oversized values to bodies, colliders, transforms and joints, then
// checks that a box still falls and comes to rest on the ground. Each case runs through the same
// steps: build the ground and box, apply the odd value, step the world, compare the errors logged
// since, and try odd queries. The last test has no world at first, and then makes one around
// objects that already exist.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct BadCase {
    const char* name;
    // Runs once the ground and box exist and before the sixty steps. It gets the fixture as well
    // as the body, so a case can add objects or step the world itself.
    std::function<void(PhysicsTest&, Rigidbody2D&)> apply;
    const char* logged;  // part of the error expected, "" for none
};

class BadValueTest : public PhysicsTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadValueTest, TheWorldKeepsGoing) {
    const BadCase& c = GetParam();
    // The ground is one unit high and centred at -0.5, so its top is at 0 and the box comes to
    // rest with its centre at 0.5.
    Wall("Ground", {0, -0.5f}, {20, 1});
    Rigidbody2D* rb = Body("Box", {0, 2});
    // Taken before the odd value is applied, so that only errors logged from then on are counted.
    uint64_t before = LogSystem::LastSeq();
    c.apply(*this, *rb);
    Steps(60);
    // The landing check below looks at y alone, so a broken x would show only here.
    EXPECT_TRUE(std::isfinite(rb->position().x) && std::isfinite(rb->position().y)) << c.name;
    EXPECT_NEAR(rb->position().y, 0.5f, 0.05f) << c.name;  // still lands on the ground
    std::string errors;
    for (const auto& l : LogSystem::Since(before, LogLevel::Error)) errors += l.text + "\n";
    // An empty text means that no error at all may be logged. Otherwise the text may appear in any
    // of the errors, which are joined into one string.
    if (*c.logged) EXPECT_NE(errors.find(c.logged), std::string::npos) << c.name << ": " << errors;
    else EXPECT_EQ(errors, "") << c.name;
    // Queries with odd arguments find nothing rather than fail.
    EXPECT_FALSE(Physics2D::Raycast({kNaN, 0}, {0, -1}));
    EXPECT_FALSE(Physics2D::Raycast({0, 5}, {0, 0}, 10, Mask({"Ground"})));
    EXPECT_FALSE(Physics2D::Raycast({0, 5}, {0, -1}, -3));
    EXPECT_FALSE(Physics2D::BoxCast({0, 5}, {1, 1}, kNaN, {0, -1}, 10));
    // Unlike NaN, an infinite distance is a valid range: the ray starts at 5 and must reach the
    // ground's top at 0.
    EXPECT_TRUE(Physics2D::Raycast({0, 5}, {0, -1}, kInf, Mask({"Ground"})));
}

INSTANTIATE_TEST_SUITE_P(
    Values, BadValueTest,
    ::testing::Values(
        BadCase{"velocity not a number", [](PhysicsTest&, Rigidbody2D& rb) { rb.SetVelocity({kNaN, 0}); }, "velocity ignored"},
        BadCase{"position at infinity", [](PhysicsTest&, Rigidbody2D& rb) { rb.SetPosition({kInf, 0}); }, "position ignored"},
        BadCase{"force not a number", [](PhysicsTest&, Rigidbody2D& rb) { rb.AddForce({0, kNaN}); }, "force ignored"},
        BadCase{"zero mass", [](PhysicsTest&, Rigidbody2D& rb) { rb.SetMass(0); }, "mass must be above zero"},
        BadCase{"transform not a number",
                [](PhysicsTest& t, Rigidbody2D& rb) {
                    // The step in between lets physics meet the bad value, which the second
                    // SetPosition would otherwise overwrite unseen. Going back to height 2 lets
                    // the box land as in the other cases.
                    rb.transform()->SetPosition({kNaN, 0, 0});
                    t.Steps(1);
                    rb.transform()->SetPosition({0, 2, 0});
                },
                "not a finite number"},
        BadCase{"boxes without size, circles without radius, edges of one point",
                [](PhysicsTest& t, Rigidbody2D& rb) {
                    rb.gameObject()->AddComponent<BoxCollider2D>()->SetSize({0, 0});
                    t.Object("Dot", {5, 5})->AddComponent<CircleCollider2D>()->SetRadius(-1);
                    t.Object("Line", {-5, 5})->AddComponent<EdgeCollider2D>()->SetPoints({{1, 1}});
                    // Three points are enough by count, but they all coincide, so no edge has any
                    // length.
                    t.Object("Knot", {-8, 5})->AddComponent<EdgeCollider2D>()->SetPoints({{1, 1}, {1, 1}, {1, 1}});
                },
                ""},
        BadCase{"a shape that is not a number",
                [](PhysicsTest& t, Rigidbody2D&) { t.Wall("Broken", {8, 8}, {kNaN, 1}); },
                "not a finite number"},
        BadCase{"a shape too large for the physics engine",
                [](PhysicsTest& t, Rigidbody2D& rb) {
                    // 1e30 is a finite float, so a test for NaN or infinity lets it through, and a
                    // different error is expected. The circle sits on the falling box itself,
                    // which must still rest at 0.5 as if the circle were not there.
                    t.Wall("Huge", {8, 8}, {1e30f, 1});
                    rb.gameObject()->AddComponent<CircleCollider2D>()->SetRadius(1e30f);
                },
                "out of the physics engine's range"},
        BadCase{"a body too far away",
                [](PhysicsTest& t, Rigidbody2D& rb) {
                    rb.transform()->SetPosition({1e30f, 0, 0});
                    t.Steps(1);
                    rb.transform()->SetPosition({0, 2, 0});
                },
                "out of the physics engine's range"},
        BadCase{"a layer past sixteen",
                [](PhysicsTest& t, Rigidbody2D&) { t.Wall("Far", {8, 8}, {1, 1})->gameObject()->SetLayer(20); },
                "without a collision bit"},
        BadCase{"a joint on itself",
                [](PhysicsTest&, Rigidbody2D& rb) {
                    // Both ends of the joint are the same body and its anchor is NaN, yet no error
                    // is expected and the box must fall as if unjoined.
                    auto* j = rb.gameObject()->AddComponent<SpringJoint2D>();
                    j->SetConnectedBody(&rb);
                    j->SetAnchor({kNaN, 0});
                },
                ""}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "zero mass"
        // becomes "zero_mass". Names must still differ after the replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(PhysicsWithoutWorldTest, QueriesFindNothingAndComponentsWait) {
    Time::Reset();
    Scene scene("no-physics");
    GameObject* g = scene.CreateGameObject("Box");
    auto* rb = g->AddComponent<Rigidbody2D>();
    g->AddComponent<BoxCollider2D>();
    // Set while there is no world: the component keeps the value itself, reads it back below, and
    // brings it along when a world appears.
    rb->SetVelocity({1, 0});
    EXPECT_FALSE(Physics2D::Raycast({0, 5}, {0, -1}));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(rb->velocity(), Vector2(1, 0));
    // A world made later takes in what is already there.
    PhysicsWorld world(scene, PhysicsSettings{});
    // No frame has run yet, so the box must be in the world as soon as the constructor returns.
    EXPECT_TRUE(Physics2D::Raycast({0, 5}, {0, -1}));
    // At a speed of 1, a frame of 0.02 moves the box to x = 0.02, which shows that the earlier
    // velocity took effect.
    scene.Frame(0.02f);
    EXPECT_NEAR(g->transform()->position().x, 0.02f, 1e-5f);
}

}  // namespace
}  // namespace tw::test

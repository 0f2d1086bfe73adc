/*
 * Lets 2D spring joints settle and compares the body positions and the reported length with worked
 * values. The tests make bodies through the fixture, configure the joint and step the simulation
 * before they check, since the expected numbers hold at rest and not on the way there. They cover
 * a hang from a point in the world, a pull between two moving bodies, and a joint whose connected
 * body is destroyed.
 */
#include "platform/physics/spring_joint2d.h"

#include <cmath>

#include "physics_fixture.h"

namespace tw::test {
namespace {

struct HangCase {
    float frequency;
    float restY;  // where the body settles under the anchor at y 10
};

class HangTest : public PhysicsTest, public ::testing::WithParamInterface<HangCase> {};

TEST_P(HangTest, ABodyHangsAtTheSpringsLengthPlusItsSag) {
    Rigidbody2D* rb = Body("Weight", {0, 7}, {0.5f, 0.5f}, "Rope");
    auto* spring = rb->gameObject()->AddComponent<SpringJoint2D>();
    spring->SetConnectedAnchor({0, 10});  // no connected body: a point in the world
    spring->SetDistance(2);
    spring->SetFrequency(GetParam().frequency);
    // Critical damping, so the motion from a start one unit too low has died out by the last step.
    spring->SetDampingRatio(1);
    Steps(500);
    EXPECT_NEAR(rb->position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(rb->position().y, GetParam().restY, 5e-3f);
    EXPECT_NEAR(spring->currentLength(), 10 - GetParam().restY, 5e-3f);
}

// The sag of a spring of frequency f is g / (2 pi f)^2.
INSTANTIATE_TEST_SUITE_P(Springs, HangTest,
                         ::testing::Values(HangCase{0, 8.0f},
                                           HangCase{1, 8.0f - 9.81f / (4 * Mathf::PI * Mathf::PI)},
                                           HangCase{2, 8.0f - 9.81f / (16 * Mathf::PI * Mathf::PI)}));

TEST_F(PhysicsTest, ASpringBetweenTwoBodiesKeepsItsDistanceAndFollowsChanges) {
    Rigidbody2D* a = Body("A", {0, 0}, {0.5f, 0.5f}, "Rope");
    Rigidbody2D* b = Body("B", {5, 0}, {0.5f, 0.5f}, "Rope");
    a->SetGravityScale(0);
    b->SetGravityScale(0);
    a->SetFreezeRotation(true);  // so the anchors stay level and the centres keep their distance
    b->SetFreezeRotation(true);
    auto* spring = b->gameObject()->AddComponent<SpringJoint2D>();
    spring->SetConnectedBody(a);
    spring->SetAnchor({0, 0.25f});
    spring->SetConnectedAnchor({0, 0.25f});
    spring->SetDistance(3);
    spring->SetFrequency(2);
    spring->SetDampingRatio(1);
    Steps(300);
    EXPECT_NEAR(spring->currentLength(), 3.0f, 0.01f);
    EXPECT_NEAR(Vector2::Distance(a->position(), b->position()), 3.0f, 0.01f);
    // The pull is equal and opposite, so the x values still add up to 0 + 5: the bodies rest near
    // 1 and 4.
    EXPECT_NEAR(a->position().x + b->position().x, 5.0f, 0.01f);  // they met halfway
    spring->SetDistance(1.5f);
    Steps(300);
    EXPECT_NEAR(spring->currentLength(), 1.5f, 0.01f);
    EXPECT_NEAR(Vector2::Distance(a->position(), b->position()), 1.5f, 0.01f);
}

TEST_F(PhysicsTest, AJointBringsItsOwnBodyAndDropsWithTheConnectedOne) {
    GameObject* g = Object("Segment", {0, 5}, "Rope");
    auto* spring = g->AddComponent<SpringJoint2D>();
    EXPECT_NE(g->GetComponent<Rigidbody2D>(), nullptr);
    Rigidbody2D* anchor = Body("Anchor", {0, 8}, {0.5f, 0.5f}, "Rope", RigidbodyType2D::Static);
    spring->SetConnectedBody(anchor);
    spring->SetDistance(3);
    // The body is already 3 below the anchor, so a rigid joint holds it at y 5 against gravity.
    spring->SetFrequency(0);
    Steps(50);
    EXPECT_NEAR(g->transform()->position().y, 5.0f, 0.01f);
    scene->Destroy(anchor->gameObject());
    Steps(100);
    EXPECT_LT(g->transform()->position().y, 0.0f);  // free now, it falls
    EXPECT_FLOAT_EQ(spring->currentLength(), 0.0f);
}

}  // namespace
}  // namespace tw::test

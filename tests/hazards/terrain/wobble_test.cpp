// The platform that tips under the bodies on it.
#include <cmath>

#include "hazards/platform_wobble.h"
#include "terrain_fixture.h"

namespace tw::test {
namespace {

// A plank 4 wide at x = 10 (edges at 8 and 12), pivoting about its middle, set up inactive as
// content builds it.
class WobbleTest : public TerrainTest {
protected:
    void SetUp() override {
        TerrainTest::SetUp();
        GameObject* g = Obj("Plank", {10, 0}, "Ground");
        g->SetActive(false);
        g->AddComponent<BoxCollider2D>()->SetSize({4, 0.3f});
        // Its own (kinematic) body, so tipping turns the body rather than rebuilding the shape.
        g->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        wobble = g->AddComponent<PlatformWobble>();
        wobble->maxRotationAngle = 15.0f;
        wobble->rotationSpeed = 10.0f;
        wobble->rotationObj = g->transform();
        g->SetActive(true);
        Frame();  // before its first frame it measures its collider
    }
    Transform* Marker(float x) { return Obj("At" + std::to_string(x), {x, 1})->transform(); }
    float Angle() const {
        float z = wobble->transform()->localEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
    PlatformWobble* wobble = nullptr;
};

TEST_F(WobbleTest, ItMeasuresItsColliderBeforeItsFirstFrame) {
    EXPECT_NEAR(wobble->colliderSize, 4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(wobble->colliderXOffset, 0.0f);
}

struct Lean {
    const char* name;
    std::vector<float> xs;  // where the bodies stand
    float target;
};
void PrintTo(const Lean& c, std::ostream* os) { *os << c.name; }
class WobbleLeanTest : public WobbleTest, public ::testing::WithParamInterface<Lean> {};

TEST_P(WobbleLeanTest, ItLeansTowardsTheMeanOfItsBodies) {
    for (float x : GetParam().xs) wobble->collisionObjects.push_back(Marker(x));
    EXPECT_NEAR(wobble->TargetAngle(), GetParam().target, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WobbleLeanTest,
    ::testing::Values(Lean{"nobody", {}, 0.0f}, Lean{"left_edge", {8.0f}, 15.0f}, Lean{"right_edge", {12.0f}, -15.0f},
                      Lean{"middle", {10.0f}, 0.0f}, Lean{"both_edges", {8.0f, 12.0f}, 0.0f},
                      Lean{"left_quarter", {9.0f}, 7.5f}, Lean{"past_the_edge", {20.0f}, -15.0f},
                      Lean{"two_on_the_left", {8.0f, 9.0f}, 11.25f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WobbleTest, BodiesAtBothEdgesKeepItLevel) {
    Body("Left", {8.5f, 0.7f});
    Body("Right", {11.5f, 0.7f});
    Seconds(1.0f);
    EXPECT_EQ(wobble->activeCollisions, 2);
    EXPECT_NEAR(Angle(), 0.0f, 0.01f);
    EXPECT_NEAR(wobble->rot.z, 0.0f, 0.01f);
}

TEST_F(WobbleTest, ItTurnsAtItsSpeedAndLevelsWhenTheBodyLeaves) {
    Rigidbody2D* body = Body("Left", {8.5f, 0.7f});
    body->SetFreezeRotation(true);
    body->SetGravityScale(3.0f);  // as heavy as a player body: it stays on as the plank tips
    Frames(15);
    ASSERT_EQ(wobble->activeCollisions, 1);
    // Each fixed step turns it by at most 10 degrees a second.
    float last = wobble->rot.z;
    for (int i = 0; i < 30; ++i) {
        Frame();
        EXPECT_LE(wobble->rot.z - last, 10.0f * Time::fixedDeltaTime * 2 + 1e-4f);
        last = wobble->rot.z;
    }
    EXPECT_GT(wobble->rot.z, 3.0f) << "a body on the left tips it anticlockwise";
    EXPECT_EQ(wobble->activeCollisions, 1) << "and stays on it while it tips";
    EXPECT_NEAR(Angle(), wobble->rot.z, 10.0f * Time::fixedDeltaTime + 1e-3f) << "its body follows a step behind";
    // Taken away: the contact ends and it comes back level.
    body->SetPosition({30, 5});
    Frames(3);
    EXPECT_EQ(wobble->activeCollisions, 0);
    EXPECT_TRUE(wobble->collisionObjects.empty());
    Seconds(2.0f);
    EXPECT_NEAR(wobble->rot.z, 0.0f, 1e-4f);
}

TEST_F(WobbleTest, ActivationLevelsItAndForgetsItsBodies) {
    wobble->collisionObjects.push_back(Marker(8));
    Seconds(0.5f);
    ASSERT_GT(wobble->rot.z, 1.0f);
    wobble->gameObject()->SetActive(false);
    wobble->gameObject()->SetActive(true);
    EXPECT_TRUE(wobble->collisionObjects.empty());
    EXPECT_EQ(wobble->activeCollisions, 0);
    EXPECT_FLOAT_EQ(wobble->rot.z, 0.0f);
    EXPECT_NEAR(Angle(), 0.0f, 1e-4f);
}

TEST_F(WobbleTest, NonPlayerBodiesDoNotCount) {
    Body("Crate", {8.5f, 0.7f}, "Default");
    Seconds(0.5f);
    EXPECT_EQ(wobble->activeCollisions, 0);
    EXPECT_FLOAT_EQ(wobble->rot.z, 0.0f);
}

}  // namespace
}  // namespace tw::test

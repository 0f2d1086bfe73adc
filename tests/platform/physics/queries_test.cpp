/*
 * Checks the scene queries: box, circle and ray casts, overlap tests, and the bounds and point
 * tests of single colliders. Each test places a few colliders at round coordinates, so the
 * expected distance, point and normal can be worked out by hand, and then asks Physics2D. Most
 * need no step at all, because queries are expected to see new and moved colliders at once; a
 * fixture with automatic syncing switched off covers the other case.
 */
#include <cmath>

#include "physics_fixture.h"

namespace tw::test {
namespace {

constexpr float kDeg = Mathf::Deg2Rad;

struct BoxCastCase {
    float wallAngle;  // degrees
    float castAngle;  // degrees
    float castSize;
};

class BoxCastTest : public PhysicsTest, public ::testing::WithParamInterface<BoxCastCase> {};

// With the wall at 0 degrees, n is (-1, 0), the face is at x 4.5 and the cast starts at x 0.5. A
// box of size 1 turned by 45 degrees reaches 0.707 ahead of its centre, so it must stop after 4 -
// 0.707 = 3.293.
TEST_P(BoxCastTest, FindsTheWallAtTheRightDistanceWithItsNormal) {
    const BoxCastCase& c = GetParam();
    Vector2 center{5, 1};
    Wall("Wall", center, {1, 6}, "Ground", c.wallAngle);
    float t = c.wallAngle * kDeg;
    Vector2 n{-std::cos(t), -std::sin(t)};  // the face turned to the caster
    // The wall is 1 thick, so its face lies 0.5 from its centre along the normal.
    Vector2 face = center + n * 0.5f;
    const float start = 4.0f;
    Vector2 origin = face + n * start;
    float phi = (c.castAngle - c.wallAngle) * kDeg;
    // How far the square extends along the normal from its centre. Only its angle relative to the
    // wall counts: size 0.8 at 45 degrees gives 0.4 * 1.414 = 0.566.
    float reach = c.castSize * 0.5f * (std::fabs(std::cos(phi)) + std::fabs(std::sin(phi)));

    RaycastHit2D hit = Physics2D::BoxCast(origin, {c.castSize, c.castSize}, c.castAngle, -n, 10, Mask({"Ground"}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, start - reach, 2e-3f);
    EXPECT_NEAR(hit.fraction, (start - reach) / 10, 2e-4f);
    EXPECT_NEAR(hit.normal.x, n.x, 1e-3f);
    EXPECT_NEAR(hit.normal.y, n.y, 1e-3f);
    // A box that meets the wall flat touches along a whole side, so any point there will do. Only
    // its distance from the plane of the face is checked.
    EXPECT_NEAR(Vector2::Dot(hit.point - face, n), 0.0f, 2e-3f);  // on the face
    // The centroid is the centre of the cast box at the moment of the hit, not the contact point.
    EXPECT_NEAR(Vector2::Distance(hit.centroid, origin - n * hit.distance), 0.0f, 1e-4f);
    EXPECT_EQ(hit.gameObject()->name(), "Wall");

    // Not far enough, or against other layers: nothing.
    EXPECT_FALSE(Physics2D::BoxCast(origin, {c.castSize, c.castSize}, c.castAngle, -n, start - reach - 0.05f));
    EXPECT_FALSE(Physics2D::BoxCast(origin, {c.castSize, c.castSize}, c.castAngle, -n, 10, Mask({"Death", "Water"})));
}

INSTANTIATE_TEST_SUITE_P(Walls, BoxCastTest,
                         ::testing::Values(BoxCastCase{0, 0, 1}, BoxCastCase{0, 45, 1}, BoxCastCase{30, 30, 0.5f},
                                           BoxCastCase{-45, -45, 1}, BoxCastCase{-45, 0, 0.8f},
                                           BoxCastCase{90, 90, 1}));

TEST_F(PhysicsTest, ACastThatStartsInsideHitsAtDistanceZero) {
    Wall("Wall", {0, 0}, {2, 2});
    RaycastHit2D box = Physics2D::BoxCast({0.5f, 0}, {0.5f, 0.5f}, 0, {1, 0}, 5);
    ASSERT_TRUE(box);
    EXPECT_FLOAT_EQ(box.distance, 0.0f);
    // The circle spans x 0.9 to 1.3 and the wall ends at x 1, so they overlap although the centre
    // is outside.
    RaycastHit2D circle = Physics2D::CircleCast({1.1f, 0}, 0.2f, {1, 0}, 5);  // overlapping the edge
    ASSERT_TRUE(circle);
    EXPECT_FLOAT_EQ(circle.distance, 0.0f);
    RaycastHit2D ray = Physics2D::Raycast({0.5f, 0}, {1, 0}, 5);
    ASSERT_TRUE(ray);
    EXPECT_FLOAT_EQ(ray.distance, 0.0f);
    // Starting inside, the ray crosses no face, so the normal expected is the reverse of its
    // direction.
    EXPECT_FLOAT_EQ(ray.normal.x, -1.0f);
}

TEST_F(PhysicsTest, ABoxRestingOnTheGroundFindsItBelowButNotWhenLeaving) {
    Wall("Ground", {0, -0.5f}, {20, 1});
    Rigidbody2D* rb = Body("Player", {0, 0.6f}, {1, 1}, "Player");
    // The box starts 0.1 above its resting height and lands after about seven steps; the others
    // let it settle.
    Steps(40);
    Vector2 at = rb->position();
    // The cast box is as large as the body and starts where it rests, so the hit is almost at
    // distance zero. The mask leaves out the Player layer, which keeps the cast from finding the
    // body itself.
    RaycastHit2D below = Physics2D::BoxCast(at, {1, 1}, 0, {0, -1}, 0.25f, Mask({"Ground"}));
    ASSERT_TRUE(below);
    EXPECT_LT(below.distance, 0.05f);
    EXPECT_NEAR(below.normal.y, 1.0f, 1e-3f);
    // A jump away from it, up or up and forward, is not blocked by the ground it stands on.
    EXPECT_FALSE(Physics2D::BoxCast(at, {1, 1}, 0, {0, 1}, 2, Mask({"Ground"})));
    EXPECT_FALSE(Physics2D::BoxCast(at, {1, 1}, 0, Vector2(1, 1).normalized(), 2, Mask({"Ground"})));
}

TEST_F(PhysicsTest, RaysFindTheNearestAndAllInOrder) {
    Wall("Near", {3, 0}, {1, 1});
    Wall("Far", {6, 0}, {1, 1});
    Trigger("Pool", {9, 0}, {1, 1});
    // Distance is in world units, not in multiples of the direction: the near face at x 2.5 must
    // give 2.5, not 1.25, and the fraction is taken of the 20 asked for.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0}, 20);  // the direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject()->name(), "Near");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.fraction, 2.5f / 20, 1e-5f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
    EXPECT_FLOAT_EQ(hit.normal.x, -1.0f);
    EXPECT_EQ(hit.rigidbody(), nullptr);

    // The pool is a trigger and is still listed, since default settings let queries hit triggers.
    auto all = Physics2D::RaycastAll({0, 0}, {1, 0}, 20);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject()->name(), "Near");
    EXPECT_EQ(all[1].gameObject()->name(), "Far");
    EXPECT_EQ(all[2].gameObject()->name(), "Pool");

    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 20, Mask({"Water"})).gameObject()->name(), "Pool");
    // Stops 0.1 short of the near face at x 2.5.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2.4f));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}, 20));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 20, Mask({"Death"})));
    // Unlimited reach.
    EXPECT_EQ(Physics2D::Raycast({-1000, 0}, {1, 0}).gameObject()->name(), "Near");
}

struct TriggerQueryCase {
    bool queriesHitTriggers;
};
class TriggerQueryTest : public PhysicsTest, public ::testing::WithParamInterface<TriggerQueryCase> {};

// The pool stands in front of the wall, so the first hit tells whether triggers count: Pool when
// they do, Wall when casts pass through it.
TEST_P(TriggerQueryTest, TriggersAreHitUnlessSwitchedOff) {
    Trigger("Pool", {3, 0}, {1, 1});
    Wall("Wall", {6, 0}, {1, 1});
    Physics2D::SetQueriesHitTriggers(GetParam().queriesHitTriggers);
    std::string expected = GetParam().queriesHitTriggers ? "Pool" : "Wall";
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 20).gameObject()->name(), expected);
    EXPECT_EQ(Physics2D::BoxCast({0, 0}, {0.5f, 0.5f}, 0, {1, 0}, 20).gameObject()->name(), expected);
    EXPECT_EQ(Physics2D::CircleCast({0, 0}, 0.3f, {1, 0}, 20).gameObject()->name(), expected);
    // Nothing but the pool covers this point, so with triggers switched off the result must be
    // null.
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}) != nullptr, GetParam().queriesHitTriggers);
}

INSTANTIATE_TEST_SUITE_P(Settings, TriggerQueryTest,
                         ::testing::Values(TriggerQueryCase{true}, TriggerQueryCase{false}));

TEST_F(PhysicsTest, CircleCastStopsAtItsRadius) {
    Wall("Wall", {5, 0}, {1, 4});
    GameObject* ball = Object("Ball", {5, 5});
    ball->AddComponent<CircleCollider2D>()->SetRadius(1);
    RaycastHit2D wall = Physics2D::CircleCast({0, 0}, 0.5f, {1, 0}, 10);
    ASSERT_TRUE(wall);
    // The centre stops one radius before the face: 4.5 - 0.5 = 4. The contact point is on the face
    // itself, at 4.5.
    EXPECT_NEAR(wall.distance, 4.0f, 2e-3f);
    EXPECT_NEAR(wall.point.x, 4.5f, 2e-3f);
    RaycastHit2D down = Physics2D::CircleCast({5, 9}, 0.5f, {0, -1}, 10);
    ASSERT_TRUE(down);
    EXPECT_EQ(down.gameObject(), ball);
    // The ball's top is at 5 + 1 = 6, so the centre travels from 9 down to 6.5. The wall below
    // ends at y 2 and is not reached first.
    EXPECT_NEAR(down.distance, 9 - 6 - 0.5f, 2e-3f);
    EXPECT_NEAR(down.normal.y, 1.0f, 1e-3f);
}

struct OverlapCase {
    const char* what;
    Vector2 at;
    // The side length for a box, the radius for a circle.
    float size;  // 0: a point
    bool box;
    const char* found;  // "" for none
};
class OverlapTest : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapTest, OverlapsFindWhatIsThere) {
    Wall("Crate", {0, 0}, {2, 2}, "Ground", 45);  // a diamond reaching 1.414 along the axes
    GameObject* coin = Object("Coin", {5, 0});
    coin->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    const OverlapCase& c = GetParam();
    // Size is looked at first, so a case of size 0 is a point whatever its box flag says.
    Collider2D* got = c.size == 0   ? Physics2D::OverlapPoint(c.at)
                      : c.box       ? Physics2D::OverlapBox(c.at, {c.size, c.size}, 0)
                                    : Physics2D::OverlapCircle(c.at, c.size);
    // No hit becomes an empty string, so that both outcomes compare against the expected name.
    EXPECT_EQ(got ? got->name() : std::string(), c.found) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, OverlapTest,
    ::testing::Values(OverlapCase{"point in the diamond", {1.3f, 0}, 0, false, "Crate"},
                      OverlapCase{"point in its corner's bounding box only", {1.2f, 1.2f}, 0, false, ""},
                      OverlapCase{"point in the coin", {5.4f, 0}, 0, false, "Coin"},
                      OverlapCase{"circle reaching the coin", {6.2f, 0}, 0.75f, false, "Coin"},
                      OverlapCase{"circle short of the coin", {6.2f, 0}, 0.65f, false, ""},
                      OverlapCase{"box reaching the diamond", {2, 0}, 1.3f, true, "Crate"},
                      OverlapCase{"box short of the diamond", {2.2f, 0}, 1.3f, true, ""}));

TEST_F(PhysicsTest, NewAndMovedCollidersAreFoundBeforeTheNextStep) {
    // The world has already stepped once, so whatever the queries find below was picked up without
    // help from a step.
    Steps(1);
    BoxCollider2D* ground = Wall("Ground", {0, -10}, {4, 1});
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {0, -1});
    ASSERT_TRUE(hit);  // made this frame, no step since
    EXPECT_NEAR(hit.point.y, -9.5f, 1e-4f);
    ground->transform()->SetPosition({0, -20, 0});
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {0, -1}).point.y, -19.5f, 1e-4f);
    // Still centred at y -20 but now 3 high, so the top rises from -19.5 to -18.5.
    ground->SetSize({4, 3});
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {0, -1}).point.y, -18.5f, 1e-4f);
    ground->SetEnabled(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, -1}));
}

// SetUp builds the world from these settings, so syncing is off before the first collider exists.
class NoAutoSyncTest : public PhysicsTest {
    PhysicsSettings Settings() override {
        PhysicsSettings s;
        s.autoSyncTransforms = false;
        return s;
    }
};

TEST_F(NoAutoSyncTest, MovesReachQueriesAtTheStepOrOnRequest) {
    BoxCollider2D* ground = Wall("Ground", {0, -10}, {4, 1});
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {0, -1}).point.y, -9.5f, 1e-4f);  // new: always synced
    ground->transform()->SetPosition({0, -20, 0});
    // The transform has moved, but with no step and no sync the query must still see the old top
    // at -9.5.
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {0, -1}).point.y, -9.5f, 1e-4f);
    Physics2D::SyncTransforms();
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {0, -1}).point.y, -19.5f, 1e-4f);
}

TEST_F(PhysicsTest, ColliderBoundsAndPointsFollowTheTransform) {
    BoxCollider2D* box = Wall("Box", {2, 3}, {2, 1}, "Ground", 90);
    box->transform()->SetLocalScale({2, 1, 1});
    box->SetOffset({1, 0});  // in its own axes: turned up by 90 degrees, scaled by 2
    // The offset (1, 0) becomes (2, 0) by scale and (0, 2) by the turn, which puts the centre at
    // (2, 5). The 2 by 1 box becomes 4 by 1 and then stands upright, covering x 1.5 to 2.5 and y 3
    // to 7.
    Bounds b = box->bounds();
    EXPECT_NEAR(b.center.x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.center.y, 5.0f, 1e-4f);
    EXPECT_NEAR(b.size().x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 4.0f, 1e-4f);
    EXPECT_TRUE(box->OverlapPoint({2.4f, 6.9f}));
    EXPECT_FALSE(box->OverlapPoint({2.6f, 5.0f}));
    // The physics shape is the same one.
    EXPECT_EQ(Physics2D::OverlapPoint({2.4f, 6.9f}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({2.6f, 5.0f}), nullptr);

    GameObject* g = Object("Ball", {0, 0});
    g->transform()->SetLocalScale({1, 3, 1});
    auto* circle = g->AddComponent<CircleCollider2D>();
    EXPECT_NEAR(circle->bounds().size().x, 3.0f, 1e-4f);  // radius 0.5 times the larger scale
    // The circle stays round under uneven scale: its radius is 1.5 along x too, although x itself
    // is not scaled.
    EXPECT_TRUE(circle->OverlapPoint({1.4f, 0}));

    auto* edge = Object("Line", {10, 0})->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{0, 0}, {2, 1}, {4, -1}});
    // Points are relative to the object at x 10, so the line runs from x 10 to 14.
    EXPECT_NEAR(edge->bounds().min().y, -1.0f, 1e-4f);
    EXPECT_NEAR(edge->bounds().max().x, 14.0f, 1e-4f);
    // This point is the middle of the first segment, yet an edge has no inside, so it does not
    // count as overlapping.
    EXPECT_FALSE(edge->OverlapPoint({11, 0.5f}));
}

}  // namespace
}  // namespace tw::test

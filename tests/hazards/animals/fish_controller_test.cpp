// The swimming fish: its round of waypoints, its chase area, its frenzy and its bite.
#include <cmath>

#include "animals_fixture.h"
#include "hazards/fish_controller.h"

namespace tw::test {
namespace {

class FishTest : public AnimalsTest {
protected:
    void SetUp() override {
        AnimalsTest::SetUp();
        // Far below the fish and outside its radius of 5, so it swims undisturbed until a test
        // moves a body.
        StandInRoster({-50, -50}, {-60, -50});
        // Suspended so that the waypoints, corners and speeds are all set before the fish starts
        // up and takes its world positions from them.
        GameObject* g = scene->CreateSuspended("SwimmingFish");
        g->transform()->SetPosition({10, -2, 0});
        for (auto [name, at] : {std::pair{"WaypointA", Vector2{-3, 0}}, std::pair{"WaypointB", Vector2{3, 0}}}) {
            GameObject* w = scene->CreateGameObject(name, g->transform());
            // Local to the fish, which gives world points (7, -2) and (13, -2). As children they
            // travel with the fish, so the round only works because the targets are held as
            // positions in targetPositions.
            w->transform()->SetLocalPosition(Vector3(at));
        }
        GameObject* tl = scene->CreateGameObject("ChaseTopLeft", g->transform());
        tl->transform()->SetLocalPosition({-6, 1, 0});
        GameObject* br = scene->CreateGameObject("ChaseBottomRight", g->transform());
        br->transform()->SetLocalPosition({6, -5, 0});
        fish = g->AddComponent<FishController>();
        fish->waypoints = {g->transform()->Find("WaypointA"), g->transform()->Find("WaypointB")};
        fish->topLeft = tl->transform();
        fish->bottomRight = br->transform();
        // 0.04 units a frame, or 0.06 with the frenzy boost of 1.5 that the tests below measure.
        fish->moveSpeed = 2;
        fish->playerRadius = 5;
        scene->FinishConstruction(g);
    }
    Vector3 Here() const { return fish->transform()->position(); }
    FishController* fish = nullptr;
};

struct BoundsCase {
    const char* name;
    Vector3 point;
    bool inside;
};

class ChaseAreaTest : public FishTest, public ::testing::WithParamInterface<BoundsCase> {};

// The area runs from x 4 to 16 and from y -7 to -1 (exclusive) around the start (10, -2).
TEST_P(ChaseAreaTest, BoundsAreExclusive) {
    const BoundsCase& c = GetParam();
    EXPECT_EQ(fish->IsWithinMovementBounds(c.point), c.inside) << c.name;
}

// The left edge is tried on both sides, 4.01 inside and 4 outside, to show that the edge itself is
// excluded. The other edges are tried with points on or beyond them.
INSTANTIATE_TEST_SUITE_P(
    Points, ChaseAreaTest,
    ::testing::Values(BoundsCase{"centre", {10, -3, 0}, true}, BoundsCase{"near the left edge", {4.01f, -3, 0}, true},
                      BoundsCase{"on the left edge", {4, -3, 0}, false},
                      BoundsCase{"on the right edge", {16, -3, 0}, false},
                      BoundsCase{"on the top edge", {10, -1, 0}, false},
                      BoundsCase{"above the water", {10, 0, 0}, false},
                      BoundsCase{"on the bottom edge", {10, -7, 0}, false},
                      BoundsCase{"below", {10, -8, 0}, false}),
    [](const auto& info) {
        std::string n = info.param.name;
        // gtest does not accept spaces in the names of parameterised tests.
        for (char& ch : n) if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(FishTest, AloneItSwimsItsRoundOfWaypoints) {
    EXPECT_EQ(fish->targetPositions.size(), 2u);
    EXPECT_EQ(fish->startPos, Vector3(10, -2, 0));
    const Vector3 before = Here();
    Frames(1);
    const Vector3 step = Here() - before;
    EXPECT_NEAR(step.magnitude(), 2 * kStep, 1e-4f) << "its own speed";
    EXPECT_LT(step.x, 0) << "towards the first waypoint (7, -2)";
    EXPECT_NEAR((fish->transform()->right() - Vector3(1, 0, 0)).magnitude(), 0, 1e-4f)
        << "its right axis points away from where it goes";
    // Within sqrt(playerRadius) of a waypoint it turns to the next one, and after the last to the first.
    int visited = 0, last = fish->curWaypoint;
    // 600 frames at 0.04 are 24 units of swimming. It turns about 2.24 short of each waypoint, at
    // x 9.24 and 10.76, so three turns need only about 4 units and the limit below is a loose one.
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        if (fish->curWaypoint != last) {
            ++visited;
            last = fish->curWaypoint;
        }
    }
    EXPECT_GE(visited, 3);
    EXPECT_GT(Here().x, 4.0f);
    EXPECT_LT(Here().x, 16.0f);
    EXPECT_TRUE(causeLog.causes.empty());
}

TEST_F(FishTest, ABodyNearbyButOutsideTheChaseAreaIsIgnoredYetStirsItUp) {
    // Inside the radius of 5, but y 1.5 lies above the area's top edge at -1. The boost therefore
    // depends on distance alone, while the chase also needs the body inside the area.
    runner.object->transform()->SetPosition({12, 1.5f, 0});  // 3.9 away, above the area
    const Vector3 before = Here();
    Frames(1);
    const Vector3 step = Here() - before;
    EXPECT_NEAR(step.magnitude(), 2 * 1.5f * kStep, 1e-4f) << "the frenzy boost";
    EXPECT_LT(step.x, 0) << "still swimming to its waypoint, away from the body";
    Frames(200);
    EXPECT_TRUE(causeLog.causes.empty());
}

TEST_F(FishTest, ABodyInTheChaseAreaIsChasedAndEaten) {
    runner.object->transform()->SetPosition({13, -2, 0});
    const Vector3 before = Here();
    Frames(1);
    const Vector3 step = Here() - before;
    EXPECT_NEAR(step.magnitude(), 2 * 1.5f * kStep, 1e-4f);
    EXPECT_GT(step.x, 0) << "towards the body";
    // direction points from the target back to the fish, so it is -x while the fish swims towards
    // +x.
    EXPECT_NEAR((fish->direction - Vector3(-1, 0, 0)).magnitude(), 0, 1e-4f);
    // Three units at 3 units a second take about a second, so 200 frames is only a limit. Stopping
    // at the first death keeps the fish where it bit, which the distance check below needs.
    for (int i = 0; i < 200 && causeLog.causes.empty(); ++i) Frames(1);
    ASSERT_FALSE(causeLog.causes.empty());
    EXPECT_EQ(causeLog.causes.front(), "Eaten by swimming fish");
    EXPECT_LT((Here() - Vector3(13, -2, 0)).sqrMagnitude(), 5 * 0.25f) << "it bites once close enough";
}

TEST_F(FishTest, HiddenInThePoolItGoesBackToWhereItStarted) {
    // 15 frames at 0.04 make 0.6 units, short of the first turn at 0.76. The fish is thus clearly
    // away from its start, and the return below cannot pass by chance.
    Frames(15);
    ASSERT_GT((Here() - Vector3(10, -2, 0)).magnitude(), 0.5f);
    fish->gameObject()->SetActive(false);
    // Checked without a frame in between, so going back is part of being hidden and not of the
    // next update.
    EXPECT_EQ(Here(), Vector3(10, -2, 0));
    fish->transform()->SetPosition({30, -2, 0});
    fish->gameObject()->SetActive(true);
    EXPECT_EQ(fish->startPos, Vector3(30, -2, 0)) << "a new place when it comes back";
}

}  // namespace
}  // namespace tw::test

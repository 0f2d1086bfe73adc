// The patroller: back and forth between its waypoints, on to a player body that comes near.
#include <algorithm>
#include <cmath>

#include "hazards/waypoint_nav.h"
#include "platform/scene/time.h"
#include "terrain_fixture.h"

namespace tw::test {
namespace {

// A patroller at (10, 0) between waypoints 2 units to either side, built inactive as content
// builds it.
class WaypointNavTest : public TerrainTest {
protected:
    WaypointNav* Make(bool waitForInit = false) {
        GameObject* g = Obj("Porcupine", {10, 0});
        g->SetActive(false);
        Obj("Left", {8, 0}, "Default", g->transform());
        Obj("Right", {12, 0}, "Default", g->transform());
        auto* nav = g->AddComponent<WaypointNav>();
        nav->waypoints = {g->transform()->Find("Left"), g->transform()->Find("Right")};
        nav->moveSpeed = 3.0f;
        nav->playerRadius = 2.0f;
        nav->waitForInit = waitForInit;
        g->SetActive(true);
        return nav;
    }
};

TEST_F(WaypointNavTest, ItTurnsRoundAtEachWaypoint) {
    WaypointNav* nav = Make();
    ASSERT_EQ(nav->targetPositions.size(), 2u);
    EXPECT_EQ(nav->targetPositions[0], Vector3(-2, 0, 0));
    EXPECT_EQ(nav->startPos, Vector3(10, 0, 0));

    std::vector<int> visits;  // the waypoint it heads for, each time that changes
    float lo = 10, hi = 10;
    for (int i = 0; i < 60 * 6; ++i) {
        Frame();
        const float x = nav->transform()->position().x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        if (visits.empty() || visits.back() != nav->curWaypoint) visits.push_back(nav->curWaypoint);
        // Heading for a waypoint it faces away from it: its right axis points from the target to it.
        const Vector3 target = nav->startPos + nav->targetPositions[static_cast<size_t>(nav->curWaypoint)];
        const Vector3 away = nav->transform()->position() - target;
        if (away.magnitude() > 0.2f) EXPECT_GT(Vector3::Dot(nav->transform()->right(), away.normalized()), 0.99f);
    }
    // 4 units a leg at 3 units a second: a few legs in six seconds, never past a waypoint by more
    // than a frame's step.
    ASSERT_GE(visits.size(), 4u);
    for (size_t i = 0; i < visits.size(); ++i) EXPECT_EQ(visits[i], static_cast<int>(i % 2));
    EXPECT_NEAR(lo, 8.0f, 0.1f);
    EXPECT_NEAR(hi, 12.0f, 0.1f);
    EXPECT_NEAR(nav->transform()->position().y, 0.0f, 1e-3f);
    EXPECT_TRUE(Causes().empty());
}

TEST_F(WaypointNavTest, DeactivatedItGoesBackToWhereItStarted) {
    WaypointNav* nav = Make();
    Seconds(1.0f);
    ASSERT_NE(nav->transform()->position(), Vector3(10, 0, 0));
    nav->gameObject()->SetActive(false);
    EXPECT_EQ(nav->transform()->position(), Vector3(10, 0, 0));
    nav->gameObject()->SetActive(true);
    EXPECT_EQ(nav->curWaypoint, 0);
}

TEST_F(WaypointNavTest, WaitingForInitItStandsStillUntilGivenWaypoints) {
    WaypointNav* nav = Make(true);
    EXPECT_TRUE(nav->targetPositions.empty());
    Seconds(0.5f);
    EXPECT_EQ(nav->transform()->position(), Vector3(10, 0, 0));
    // As the spawner hands them over: positions around where it stands.
    nav->transform()->SetPosition({20, 0, 0});
    nav->Init(std::vector<Vector3>{{0, 0, 0}, {3, 0, 0}});
    EXPECT_EQ(nav->startPos, Vector3(20, 0, 0));
    // It stands on its first waypoint, so it heads for the second: 3 units in a second.
    Seconds(0.9f);
    EXPECT_NEAR(nav->transform()->position().x, 22.7f, 0.1f);
}

struct Visit {
    const char* name;
    Vector2 offset;  // of the body from the patroller
    bool chases;
    bool kills;
};
void PrintTo(const Visit& c, std::ostream* os) { *os << c.name; }
class WaypointNavVisitTest : public WaypointNavTest, public ::testing::WithParamInterface<Visit> {};

TEST_P(WaypointNavVisitTest, ABodyNearbyIsChasedAndOneCloseEnoughIsKilled) {
    const Visit& v = GetParam();
    WaypointNav* nav = Make();
    world->SetGravity({0, 0});
    Body("Visitor", Vector2{10, 0} + v.offset);
    const Vector3 before = nav->transform()->position();
    scene->Frame(Time::fixedDeltaTime);  // one fixed step: it walks in the steps
    const float step = (nav->transform()->position() - before).magnitude();
    const float walk = 3.0f * Time::fixedDeltaTime;
    EXPECT_NEAR(step, v.chases ? walk * 1.5f : walk, 1e-3f) << "a frenzy when a body is near";
    if (v.chases) {
        // Heading for the body: its right axis points from the body to it.
        const Vector3 away = (before - Vector3(10 + v.offset.x, v.offset.y, 0)).normalized();
        EXPECT_GT(Vector3::Dot(nav->transform()->right(), away), 0.99f);
    }
    const std::vector<std::string> causes = Causes();
    if (v.kills) {
        ASSERT_FALSE(causes.empty());
        EXPECT_EQ(causes.front(), "Eaten by swimming fish");
        EXPECT_EQ(runner.deaths, 1);
    } else {
        EXPECT_TRUE(causes.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaypointNavVisitTest,
    ::testing::Values(Visit{"far", {0, 3.5f}, false, false}, Visit{"near", {0, 1.6f}, true, false},
                      Visit{"above_and_close", {0, 0.6f}, true, true}, Visit{"beside_and_close", {0.65f, 0}, true, true},
                      Visit{"just_outside_the_bite", {0, 0.75f}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::test

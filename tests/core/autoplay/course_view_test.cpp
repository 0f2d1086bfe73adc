// What the bot sees of the course: where a run ends and why, one-way ground, the zones a body
// would be in, and the motion it fits to the hazards it watches.
#include <cmath>

#include "core/autoplay/course_view.h"
#include "core/platforms/moving_platform_tracker.h"
#include "hazards/waypoint_nav.h"
#include "platform/physics/physics_fixture.h"

namespace tw::test {
namespace {

constexpr Vector2 kBody{0.9f, 0.9f};
const Rect kView{-2.0f, -5.0f, 14.0f, 15.0f};  // x up to 12

class AutoplayCourseTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Tags::Define({"Untagged", "Unclimbable"});
    }
    // A piece of ground whose top is at `top`.
    void Ground(float left, float right, float top, const char* layer = "Ground") {
        Wall("Ground", {(left + right) / 2, top - 1.0f}, {right - left, 2.0f}, layer);
    }
};

TEST_F(AutoplayCourseTest, SeesWhereARunEndsAndWhy) {
    struct Case {
        const char* what;
        float expectX;
        RunLimit::Kind kind;
    };
    const Vector2 standing{2.0f, 0.465f};
    for (const Case& c : {Case{"the ground ends", 10.0f + 0.45f - 0.02f, RunLimit::Kind::Gap},
                          Case{"a wall", 6.0f - 0.45f, RunLimit::Kind::Wall},
                          Case{"spikes on the ground", 5.0f - 0.45f, RunLimit::Kind::Hazard},
                          Case{"quicksand at ground level", 4.0f - 0.45f, RunLimit::Kind::Hazard},
                          Case{"nothing within view", 12.0f - 0.45f, RunLimit::Kind::View}}) {
        TearDown();
        SetUp();
        const std::string what = c.what;
        if (what == "the ground ends") {
            Ground(-2.0f, 10.0f, 0.0f);
        } else {
            Ground(-2.0f, 30.0f, 0.0f);
            if (what == "a wall") Wall("Wall", {7.0f, 1.0f}, {2.0f, 2.0f});
            if (what == "spikes on the ground") Wall("Spikes", {5.5f, 0.25f}, {1.0f, 0.5f}, "Death");
            if (what == "quicksand at ground level") Trigger("Sand", {5.0f, 0.2f}, {2.0f, 0.8f}, "Sand");
        }
        const CourseView course(kView);
        const RunLimit limit = course.LimitAhead(standing, kBody, 20.0f);
        EXPECT_EQ(limit.kind, c.kind) << c.what;
        EXPECT_NEAR(limit.x, c.expectX, 0.05f) << c.what;
    }
}

TEST_F(AutoplayCourseTest, OneWayGroundStopsOnlyABodyComingDownOntoIt) {
    Wall("Ledge", {2.0f, 1.9f}, {4.0f, 0.2f}, "NoJumpCollision");
    const CourseView course(kView);
    const SweepHit up = course.Sweep({2.0f, 0.5f}, kBody, {0.0f, 3.0f});
    EXPECT_FALSE(up.hit) << "a rising jump passes through";
    const SweepHit down = course.Sweep({2.0f, 3.5f}, kBody, {0.2f, -3.0f});
    ASSERT_TRUE(down.hit);
    EXPECT_EQ(down.surface, Surface::NoJump);
    EXPECT_NEAR(down.normal.y, 1.0f, 1e-4f);
    // From centre 3.5 the box's bottom is 1.05 above the top.
    EXPECT_NEAR(down.distance, 1.05f / 3.0f * std::sqrt(0.04f + 9.0f), 1e-3f);
    EXPECT_TRUE(course.Supported({2.0f, 2.465f}, kBody));
    EXPECT_FALSE(course.Supported({5.0f, 2.465f}, kBody));
}

// A platform that moves along its curve is seen where it will be: a fall meets it there, a body
// is held up by it there, and one standing on it is carried along. A platform waiting for a body
// to start it stays where it is.
TEST_F(AutoplayCourseTest, AMovingPlatformIsSeenWhereItsMovementTakesIt) {
    BoxCollider2D* floe = Wall("Floe", {4.0f, -0.5f}, {2.0f, 1.0f});  // top at 0, x 3..5
    auto* tracker = floe->gameObject()->AddComponent<MovingPlatformTracker>();
    tracker->platformMovementAxis = {2.0f, 0.0f};
    tracker->platformMovementCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);  // 2 units a second
    tracker->movementTimer = 0.25f;
    const CourseView course(kView);
    // Half a second from now it stands at x 4..6.
    EXPECT_FALSE(course.Supported({3.2f, 0.465f}, kBody, 0.5f)) << "it has moved on from under x 3.2";
    EXPECT_TRUE(course.Supported({5.8f, 0.465f}, kBody, 0.5f));
    EXPECT_FALSE(course.Supported({5.8f, 0.465f}, kBody, 0.0f)) << "not there yet";
    const SweepHit fall = course.Sweep({5.8f, 2.0f}, kBody, {0.0f, -3.0f}, 0.5f);
    ASSERT_TRUE(fall.hit);
    EXPECT_NEAR(fall.normal.y, 1.0f, 1e-4f);
    EXPECT_FALSE(course.Sweep({5.8f, 2.0f}, kBody, {0.0f, -3.0f}, 0.0f).hit);
    const Vector2 carried = course.Carry({4.0f, 0.465f}, kBody, 0.1f, 0.2f);
    EXPECT_NEAR(carried.x, 0.4f, 1e-3f);
    EXPECT_NEAR(carried.y, 0.0f, 1e-4f);

    tracker->charsNeededForMovement = MovingPlatformTracker::CharsNeededForMovement::One;
    const CourseView waiting(kView);
    EXPECT_TRUE(waiting.Supported({3.2f, 0.465f}, kBody, 0.5f)) << "not started: it stays put";
    EXPECT_EQ(waiting.Carry({4.0f, 0.465f}, kBody, 0.1f, 0.2f), Vector2{});
}

TEST_F(AutoplayCourseTest, AWallFaceTellsWhetherItCanBeClimbed) {
    Wall("Wall", {6.0f, 1.0f}, {2.0f, 4.0f});
    Wall("Ice", {6.0f, 6.0f}, {2.0f, 2.0f})->gameObject()->SetTag("Unclimbable");
    const CourseView course(kView);
    const SweepHit rock = course.Sweep({3.0f, 1.0f}, kBody, {4.0f, 0.0f});
    ASSERT_TRUE(rock.hit);
    EXPECT_NEAR(rock.normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(rock.distance, 5.0f - 0.45f - 3.0f, 1e-3f);
    EXPECT_TRUE(rock.climbable);
    EXPECT_NEAR(rock.top, 3.0f, 1e-4f);
    const SweepHit ice = course.Sweep({3.0f, 6.0f}, kBody, {4.0f, 0.0f});
    ASSERT_TRUE(ice.hit);
    EXPECT_FALSE(ice.climbable);
}

TEST_F(AutoplayCourseTest, ZonesCountWhenEnteredAndDeathKeepsItsRoom) {
    Trigger("Pool", {0.0f, -1.0f}, {2.0f, 2.0f}, "Water");
    Wall("Spikes", {5.0f, 0.0f}, {1.0f, 1.0f}, "Death");
    Trigger("Vine", {9.0f, 3.0f}, {0.5f, 4.0f}, "Vine");
    const CourseView course(kView);
    EXPECT_TRUE(course.Overlapping({0.0f, 0.3f}, kBody, 0.0f).water);
    EXPECT_FALSE(course.Overlapping({0.0f, 0.46f}, kBody, 0.0f).water) << "standing just above the surface";
    EXPECT_TRUE(course.Overlapping({5.0f, 0.9f}, kBody, 0.0f).death);
    EXPECT_TRUE(course.Overlapping({5.0f, 0.5f + 0.45f + 0.03f}, kBody, 0.0f).death) << "too close above";
    EXPECT_FALSE(course.Overlapping({5.0f, 0.5f + 0.45f + 0.1f}, kBody, 0.0f).death);
    EXPECT_EQ(course.Overlapping({9.6f, 3.0f}, kBody, 0.0f).vines.size(), 1u) << "touching the vine's side";
    EXPECT_TRUE(course.Overlapping({10.0f, 3.0f}, kBody, 0.0f).vines.empty());
}

// ---- hazards in motion ------------------------------------------------------------------------

class AutoplayWatchTest : public PhysicsTest {
protected:
    // Moves a death box along y(t) and lets the watch look every fixed step.
    template <class Path>
    void Watch(HazardWatch& watch, BoxCollider2D* box, Path y, int steps) {
        for (int i = 0; i < steps; ++i) {
            const double t = i * 0.02;
            box->transform()->SetPosition({5.0f, y(static_cast<float>(t)), 0.0f});
            watch.Observe(kView, t, t, true);
        }
    }
};

TEST_F(AutoplayWatchTest, AFallingHazardIsFollowedUnderItsAcceleration) {
    BoxCollider2D* rock = Wall("Rock", {5.0f, 6.0f}, {1.0f, 1.0f}, "Death");
    HazardWatch watch;
    auto y = [](float t) { return 6.0f + 2.0f * t - 0.5f * 20.0f * t * t; };
    Watch(watch, rock, y, 10);
    ASSERT_EQ(watch.movers().size(), 1u);
    const float now = 9 * 0.02f;
    EXPECT_NEAR(watch.movers()[0].CentreAt(0.3f).y, y(now + 0.3f), 0.02f);
    EXPECT_NEAR(watch.movers()[0].velocity.y, 2.0f - 20.0f * now, 0.05f);
    EXPECT_EQ(watch.animals().size(), 1u) << "anything seen moving is watched as an animal";
}

TEST_F(AutoplayWatchTest, SomethingSlowingDownComesToRestAndAStillOneIsNoMover) {
    BoxCollider2D* spider = Wall("Spider", {5.0f, 4.0f}, {1.0f, 1.0f}, "Death");
    HazardWatch watch;
    // Dropping and braking at 40: at rest 0.25 s after the start, 1.25 lower.
    auto drop = [](float t) { return 4.0f - 10.0f * t + 20.0f * t * t; };
    Watch(watch, spider, drop, 8);
    ASSERT_EQ(watch.movers().size(), 1u);
    EXPECT_NEAR(watch.movers()[0].CentreAt(1.0f).y, 4.0f - 1.25f, 0.05f) << "it stops; it does not rise again";
    // Still for a few looks: no longer moving, and not an animal either (no body, no animation).
    for (int i = 8; i < 12; ++i) {
        spider->transform()->SetPosition({5.0f, 3.2f, 0.0f});
        watch.Observe(kView, i * 0.02, i * 0.02, true);
    }
    EXPECT_TRUE(watch.movers().empty());
    EXPECT_TRUE(watch.animals().empty());
}

// A porcupine shows only its body (a trigger that kills nothing); what a player keeps away from is
// the circle in which it rushes at them, measured from where it stands.
TEST_F(AutoplayWatchTest, AnAnimalThatRushesIsKeptAtTheLengthOfItsReach) {
    Wall("Ground", {5.0f, -1.0f}, {30.0f, 2.0f});
    // It stands on the ground; its body sits above its feet.
    BoxCollider2D* body = Trigger("Porcupine", {8.0f, 0.0f}, {1.0f, 0.9f}, "Ignore Raycast");
    body->SetOffset({0.0f, 0.45f});
    body->gameObject()->AddComponent<WaypointNav>()->playerRadius = 2.0f;
    HazardWatch watch;
    for (int i = 0; i < 4; ++i) watch.Observe(kView, i * 0.02, i * 0.02, true);
    ASSERT_EQ(watch.animals().size(), 1u) << "standing still, it is still an animal";
    EXPECT_TRUE(watch.movers().empty());
    EXPECT_FLOAT_EQ(watch.animals()[0].reach, 2.0f);

    const CourseView course(kView, &watch);
    const Vector2 standing{2.0f, 0.465f};
    const RunLimit limit = course.LimitAhead(standing, kBody, 20.0f);
    EXPECT_EQ(limit.kind, RunLimit::Kind::Hazard);
    // Its reach (and a little room) from where it stands, at the height the body runs at.
    const float edge = 8.0f - std::sqrt(2.15f * 2.15f - 0.465f * 0.465f);
    EXPECT_NEAR(limit.x, edge, 0.05f);
    EXPECT_TRUE(course.Overlapping({edge + 0.1f, 0.465f}, kBody, 0.0f).death) << "inside its reach";
    EXPECT_FALSE(course.Overlapping({edge - 0.1f, 0.465f}, kBody, 0.0f).death);
    EXPECT_FALSE(course.Overlapping({8.0f, 2.3f}, kBody, 0.0f).death) << "high over it, out of reach";
    EXPECT_TRUE(course.Overlapping({8.0f, 1.9f}, kBody, 0.0f).death);
}

}  // namespace
}  // namespace tw::test

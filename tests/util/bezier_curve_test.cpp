// Curve sampling: counts per segment, shared points, the ends, interpolation along the samples,
// the authoring helpers, and curves that cannot be drawn.
#include <gtest/gtest.h>

#include <memory>

#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "util/bezier_curve.h"

namespace tw::test {
namespace {

// Each test gets its own scene, and the curves made by Curve() live in it, so their pointers are
// good for that one test only.
class BezierCurveTest : public ::testing::Test {
protected:
    // Sets nothing but the object's position; points and handles are left to the test. They are
    // local to the object, so (4, 0) on a curve at (10, 5, 2) is expected at (14, 5, 2).
    BezierCurve* Curve(Vector3 at = {}) {
        GameObject* g = scene.CreateGameObject("Curve");
        g->transform()->SetPosition(at);
        return g->AddComponent<BezierCurve>();
    }
    static void ExpectNear(Vector3 a, Vector3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }
    Scene scene;
};

TEST_F(BezierCurveTest, OneSegmentSamplesItsStartTheInnerStepsAndItsEnd) {
    BezierCurve* c = Curve({10, 5, 2});
    c->controlPoints = {{0, 0}, {4, 0}};
    c->handlerPoints = {{0, 4}, {4, 4}};
    ASSERT_EQ(c->smoothness, 15);
    // This call has to come before any look at pts, because it is what triggers the first
    // sampling.
    ExpectNear(c->GetPointOnCurve(1.0f), {14, 5, 2});
    // Smoothness counts steps, not samples: 15 steps give 16 points, both ends included.
    ASSERT_EQ(c->pts.size(), 16u) << "drawn on first use";
    ExpectNear(c->GetPointOnCurve(0.0f), {10, 5, 2});
    EXPECT_EQ(c->pts.front(), (Vector2{0, 0}));
    EXPECT_EQ(c->pts.back(), (Vector2{4, 0}));
    // Sample i of a segment sits at t = i / smoothness, so pts[3] is the curve at 0.2.
    const Vector2 third = BezierCurve::PointAt({0, 0}, {0, 4}, {4, 4}, {4, 0}, 3.0f / 15.0f);
    EXPECT_NEAR(c->pts[3].x, third.x, 1e-5f);
    EXPECT_NEAR(c->pts[3].y, third.y, 1e-5f);
    // At t = 0.5 each handle weighs 3/8, so two handles at height 4 give 3/8 * 4 * 2 = 3.
    EXPECT_NEAR(BezierCurve::PointAt({0, 0}, {0, 4}, {4, 4}, {4, 0}, 0.5f).y, 3.0f, 1e-5f);
}

TEST_F(BezierCurveTest, SegmentsFollowEachOtherRepeatingTheirSharedPoint) {
    BezierCurve* c = Curve();
    c->smoothness = 4;
    c->controlPoints = {{0, 0}, {4, 0}, {8, 2}};
    // Each segment takes its own pair of handles, so three points need four: the first pair shapes
    // (0, 0) to (4, 0), the second (4, 0) to (8, 2).
    c->handlerPoints = {{0, 4}, {4, 4}, {4, -4}, {8, -2}};
    c->drawCurve();
    // Two segments of 4 + 1 samples. The joint is stored twice, at 4 and 5, so the second
    // segment's first inner step is pts[6].
    ASSERT_EQ(c->pts.size(), 10u);
    EXPECT_EQ(c->pts[4], (Vector2{4, 0}));
    EXPECT_EQ(c->pts[5], (Vector2{4, 0}));
    EXPECT_EQ(c->pts[9], (Vector2{8, 2}));
    const Vector2 second = BezierCurve::PointAt({4, 0}, {4, -4}, {8, -2}, {8, 2}, 0.25f);
    EXPECT_NEAR(c->pts[6].x, second.x, 1e-5f);
    EXPECT_NEAR(c->pts[6].y, second.y, 1e-5f);
    EXPECT_EQ(c->col, Color::FromBytes(255, 69, 0));
}

TEST_F(BezierCurveTest, PointsAreSpacedBySampleIgnoringRotationAndScale) {
    BezierCurve* c = Curve({1, 1, 0});
    c->transform()->SetEulerAngles({0, 0, 90});
    c->transform()->SetLocalScale({3, 3, 3});
    c->controlPoints = {{0, 0}, {2, 0}};
    c->handlerPoints = {{0, 0}, {2, 0}};  // a straight line sampled evenly
    c->smoothness = 2;
    // The samples lie at x = 0, 1 and 2. A quarter of the way is half a step, so 0.5 plus the
    // object's 1 gives 1.5; the curve formula itself at t = 0.25 would give 1.3125.
    ExpectNear(c->GetPointOnCurve(0.25f), {1.5f, 1, 0});
    ExpectNear(c->GetPointOnCurve(0.5f), {2, 1, 0});
    // Positions outside 0 to 1 are held at the first or last sample.
    ExpectNear(c->GetPointOnCurve(-3.0f), {1, 1, 0});
    ExpectNear(c->GetPointOnCurve(7.0f), {3, 1, 0});
}

TEST_F(BezierCurveTest, FewerThanTwoPointsDrawNothing) {
    BezierCurve* c = Curve({2, 3, 0});
    c->controlPoints = {{5, 5}};
    c->drawCurve();
    EXPECT_TRUE(c->pts.empty());
    // With no samples the answer is the object's own position; the lone control point (5, 5) is
    // not added.
    ExpectNear(c->GetPointOnCurve(0.5f), {2, 3, 0});
}

TEST_F(BezierCurveTest, MissingHandlesStopTheCurveWithAnErrorNamingTheObject) {
    BezierCurve* c = Curve();
    c->smoothness = 2;
    c->controlPoints = {{0, 0}, {4, 0}, {8, 0}};
    // One handle short of the four that two segments need, so only the second segment is cut off.
    c->handlerPoints = {{0, 1}, {4, 1}, {4, 1}};
    // Marks the log's position so that only errors raised by this draw are counted.
    const uint64_t before = LogSystem::LastSeq();
    c->drawCurve();
    EXPECT_EQ(c->pts.size(), 3u) << "the first segment is kept";
    const auto errors = LogSystem::Since(before, LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("'Curve'"), std::string::npos) << errors[0].text;
}

TEST_F(BezierCurveTest, AuthoringHelpersBuildAndTrimTheChain) {
    BezierCurve* c = Curve();
    c->smoothness = 3;
    c->Init();
    EXPECT_TRUE(c->initialized);
    // Init overwrites the 3 set above.
    EXPECT_EQ(c->smoothness, 15);
    EXPECT_EQ(c->controlPoints, (std::vector<Vector2>{{0, 0}, {4, 0}}));
    EXPECT_EQ(c->handlerPoints, (std::vector<Vector2>{{0, 4}, {4, 4}}));
    EXPECT_EQ(c->pts.size(), 16u);
    c->controlPoints[1] = {9, 9};
    c->Init();
    EXPECT_EQ(c->controlPoints[1], (Vector2{9, 9})) << "Init runs once";

    // Restores the end point, since the next one is placed 4 to the right of it, at (8, 0).
    c->controlPoints[1] = {4, 0};
    c->addControlPoint();  // the last handle is above the last point: the new handles go below
    EXPECT_EQ(c->controlPoints, (std::vector<Vector2>{{0, 0}, {4, 0}, {8, 0}}));
    EXPECT_EQ(c->handlerPoints, (std::vector<Vector2>{{0, 4}, {4, 4}, {4, -4}, {8, -4}}));
    c->addControlPoint();  // now the last handle is below: above this time
    EXPECT_EQ(c->controlPoints.back(), (Vector2{12, 0}));
    EXPECT_EQ(c->handlerPoints[4], (Vector2{8, 4}));
    EXPECT_EQ(c->handlerPoints[5], (Vector2{12, 4}));
    // Three segments of 16 samples, which shows that adding a point also redraws the curve.
    EXPECT_EQ(c->pts.size(), 48u);

    c->removeControlPoint();
    c->removeControlPoint();
    // Four points shrink to three, then two; this third call must leave both lists alone.
    c->removeControlPoint();  // two points is the least
    EXPECT_EQ(c->controlPoints.size(), 2u);
    EXPECT_EQ(c->handlerPoints.size(), 2u);
    EXPECT_EQ(c->pts.size(), 16u);
}

}  // namespace
}  // namespace tw::test

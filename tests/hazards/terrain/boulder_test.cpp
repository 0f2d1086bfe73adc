// The boulder rolling along its curve.
#include "hazards/jungle_rolling_rock.h"
#include "platform/scene/time.h"
#include "terrain_fixture.h"
#include "util/bezier_curve.h"

namespace tw::test {
namespace {

// Each test starts with the boulder at (-5, -5), well off the path, so its position alone shows
// whether it has been put on the curve.
class BoulderTest : public TerrainTest {
protected:
    void SetUp() override {
        TerrainTest::SetUp();
        path = Obj("Path", {1, 2})->AddComponent<BezierCurve>();
        // The points are relative to the Path object at (1, 2), so the last one, (8, 0), ends up
        // at (9, 2) in the world.
        path->controlPoints = {{0, 0}, {8, 0}};
        path->handlerPoints = {{2, 3}, {6, 3}};
        path->drawCurve();
        boulder = Obj("Boulder", {-5, -5}, "Death")->AddComponent<JungleRollingRock>();
        boulder->timeToTraverse = 1.0f;
    }
    BezierCurve* path = nullptr;
    JungleRollingRock* boulder = nullptr;
};

TEST_F(BoulderTest, ItStopsOnTheLastPointOfItsCurve) {
    boulder->Init(path);
    EXPECT_FLOAT_EQ(boulder->timeTracker, 1.0f);
    // The curve's ends are 8 units apart and the roll takes 1 s, so the 0.3 tolerance is under
    // 0.04 s of travel at average speed.
    Seconds(0.5f);
    // Half way through its time it is half way along the curve's points.
    EXPECT_LT(Vector3::Distance(boulder->transform()->position(), path->GetPointOnCurve(0.5f)), 0.3f);
    // This brings the total to 1.5 s, past the 1 s roll, so an overshoot would show.
    Seconds(1.0f);
    EXPECT_FALSE(boulder->enabled()) << "it stops";
    const Vector3 end = path->GetPointOnCurve(1.0f);
    EXPECT_LT(Vector3::Distance(boulder->transform()->position(), end), 1e-4f);
    EXPECT_NEAR(end.x, 9.0f, 1e-4f);
    EXPECT_NEAR(end.y, 2.0f, 1e-4f);
    EXPECT_EQ(Played("Boulder_lp"), 1) << "it rumbles once per roll";
    EXPECT_TRUE(Stopped("Boulder_lp")) << "and the rumble ends with the roll";
}

// Waiting without a curve leaves the component enabled, so the next test can start a roll by
// setting fields alone.
TEST_F(BoulderTest, WithoutACurveItStaysPut) {
    Seconds(0.5f);
    EXPECT_EQ(boulder->transform()->position(), Vector3(-5, -5, 0));
    EXPECT_TRUE(boulder->enabled());
    EXPECT_EQ(Played("Boulder_lp"), 0);
}

TEST_F(BoulderTest, ThePathAndTimeSetDirectlyRollItAsInitDoes) {
    boulder->curve = path;
    boulder->timeTracker = boulder->timeToTraverse;
    scene->Frame(Time::fixedDeltaTime);  // one step: it rolls in the steps, a step's roll from the start
    EXPECT_LT(Vector3::Distance(boulder->transform()->position(), path->GetPointOnCurve(0.0f)), 0.25f);
    Seconds(1.2f);
    EXPECT_LT(Vector3::Distance(boulder->transform()->position(), path->GetPointOnCurve(1.0f)), 1e-4f);
}

TEST_F(BoulderTest, InitRollsAStoppedBoulderAgain) {
    boulder->Init(path);
    Seconds(1.5f);
    ASSERT_FALSE(boulder->enabled());
    boulder->Init(path);
    EXPECT_TRUE(boulder->enabled());
    scene->Frame(Time::fixedDeltaTime);  // one step: it rolls in the steps, a step's roll from the start
    EXPECT_LT(Vector3::Distance(boulder->transform()->position(), path->GetPointOnCurve(0.0f)), 0.25f);
    EXPECT_EQ(Played("Boulder_lp"), 2);
}

}  // namespace
}  // namespace tw::test

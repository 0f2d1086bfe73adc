// Spinners and lines through points.
#include <cmath>

#include "hazards/rotator.h"
#include "hazards/straight_line.h"
#include "hazards/swoop_path_line.h"
#include "platform/base/random.h"
#include "platform/render/line_renderer.h"
#include "terrain_fixture.h"

namespace tw::test {
namespace {

// Checks the spinning and line-drawing components on small objects built in code. A test sets a
// component's fields, runs frames so that it acts, then reads back the transform's rotation or the
// positions held by the LineRenderer. The line tests build their object inactive and activate it
// last, because activation is what draws the line. Times turn into frames at 60 a second, so the
// expected angles are plain speed times time.
class RotatorTest : public TerrainTest {};

TEST_F(RotatorTest, ItTurnsByItsVectorTimesSpeedEachSecond) {
    GameObject* g = Obj("Wheel", {0, 0});
    auto* r = g->AddComponent<Rotator>();
    r->vector = {0, 0, 30};
    // 30 degrees times 2 is 60 a second, or 1 degree a frame, so the 0.5 tolerance below would
    // catch a single missed or extra frame.
    r->speed = 2.0f;
    Seconds(1.0f);
    EXPECT_NEAR(g->transform()->eulerAngles().z, 60.0f, 0.5f);
}

TEST_F(RotatorTest, InWorldAxesAParentsTurnDoesNotBendItsAxis) {
    GameObject* parent = Obj("Parent", {0, 0});
    // Turned before the children spin, so that the parent's z and the world's z point different
    // ways and the two spaces give different results.
    parent->transform()->SetEulerAngles({90, 0, 0});
    GameObject* own = Obj("Own", {0, 0}, "Default", parent->transform());
    GameObject* worldly = Obj("World", {0, 0}, "Default", parent->transform());
    for (auto [g, space] : {std::pair{own, Rotator::Space::Self}, std::pair{worldly, Rotator::Space::World}}) {
        auto* r = g->AddComponent<Rotator>();
        r->vector = {0, 0, 90};
        r->space = space;
    }
    // 30 frames at 90 degrees a second make 45 degrees. The speed is left alone, so the result
    // also rests on its default being 1.
    Seconds(0.5f);
    // Turned 45 degrees about the world's z, the world one's right axis stays in the xy plane.
    const Vector3 right = worldly->transform()->right();
    EXPECT_NEAR(right.z, 0.0f, 1e-3f);
    // The parent's turn about x leaves the right axis on x, so the angle starts at 0 and reads as
    // the turn itself; 57.2958 takes radians to degrees.
    EXPECT_NEAR(std::atan2(right.y, right.x) * 57.2958f, 45.0f, 1.0f);
    // About its own z (which the parent turned to point along -y) it leaves the plane.
    EXPECT_GT(std::fabs(own->transform()->right().z), 0.5f);
}

TEST_F(RotatorTest, ARandomOffsetIsAWholeMultipleOfItsVector) {
    // A fixed seed gives the same five offsets on every run, so the check that they differ cannot
    // fail by chance.
    Random::InitState(7);
    std::vector<float> starts;
    for (int i = 0; i < 5; ++i) {
        GameObject* g = Obj("Wheel" + std::to_string(i), {0, 0});
        auto* r = g->AddComponent<Rotator>();
        r->vector = {0, 0, 1};
        // With no speed the wheel stays at its starting offset, and the angle read after one frame
        // is the offset alone.
        r->speed = 0.0f;
        r->randomOffset = true;
        Frame();
        const float z = g->transform()->eulerAngles().z;
        EXPECT_NEAR(z, std::round(z), 0.01f);
        starts.push_back(z);
    }
    bool differ = false;
    // Comparing with the first start is enough: if none is away from it, all five are equal.
    // Offsets are whole degrees, so half a degree tells two apart.
    for (float z : starts) differ = differ || std::fabs(z - starts[0]) > 0.5f;
    EXPECT_TRUE(differ) << "five random starts were all the same";
}

struct LineCase {
    const char* name;
    bool loop;
    Vector3 offset;
    std::vector<Vector3> expected;
};
// GoogleTest finds this by argument type and prints the case's name in failure messages instead of
// its raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
class StraightLineTest : public TerrainTest, public ::testing::WithParamInterface<LineCase> {};

// Points under a container at (10, 0): A (1, 0), B (2, 1) with its child C (3, 3), then D (4, 0).
TEST_P(StraightLineTest, ThePointsAreTheContainersDescendantsInOrder) {
    const LineCase& c = GetParam();
    GameObject* g = Obj("Line", {0, 0});
    g->SetActive(false);
    GameObject* container = Obj("Points", {10, 0}, "Default", g->transform());
    Obj("A", {11, 0}, "Default", container->transform());
    GameObject* b = Obj("B", {12, 1}, "Default", container->transform());
    // Positions given to Obj are in world space even under a parent. C hangs under B and must come
    // before D, so the walk goes down into a child before moving on to its sibling.
    Obj("C", {13, 3}, "Default", b->transform());
    Obj("D", {14, 0}, "Default", container->transform());
    auto* line = g->AddComponent<LineRenderer>();
    auto* straight = g->AddComponent<StraightLine>();
    straight->pointContainer = container->transform();
    straight->loop = c.loop;
    straight->offset = c.offset;
    g->SetActive(true);  // drawn when activated
    // Fatal on a wrong count, so the loop below does not ask the line for positions it lacks.
    ASSERT_EQ(line->positionCount(), static_cast<int>(c.expected.size()));
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(line->GetPosition(static_cast<int>(i)), c.expected[i]) << i;
    EXPECT_EQ(straight->points, c.expected);
}

// In loop_offset, A at 11 moves to 12, and the closing fifth point repeats the moved A, not the
// original one.
INSTANTIATE_TEST_SUITE_P(
    Cases, StraightLineTest,
    ::testing::Values(
        LineCase{"plain", false, {0, 0, 0}, {{11, 0, 0}, {12, 1, 0}, {13, 3, 0}, {14, 0, 0}}},
        LineCase{"offset", false, {0, 1, 0}, {{11, 1, 0}, {12, 2, 0}, {13, 4, 0}, {14, 1, 0}}},
        LineCase{"loop", true, {0, 0, 0}, {{11, 0, 0}, {12, 1, 0}, {13, 3, 0}, {14, 0, 0}, {11, 0, 0}}},
        LineCase{"loop_offset", true, {1, 0, 0}, {{12, 0, 0}, {13, 1, 0}, {14, 3, 0}, {15, 0, 0}, {12, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

class StraightLineUpdateTest : public TerrainTest {};

TEST_F(StraightLineUpdateTest, ItFollowsItsPointsEveryFrameOnlyWithAutoUpdate) {
    for (bool autoUpdate : {false, true}) {
        SCOPED_TRACE(autoUpdate);
        GameObject* g = Obj(autoUpdate ? "Auto" : "Fixed", {0, 0});
        g->SetActive(false);
        GameObject* p = Obj("P", {1, 1}, "Default", g->transform());
        Obj("Q", {2, 2}, "Default", g->transform());
        auto* line = g->AddComponent<LineRenderer>();
        auto* straight = g->AddComponent<StraightLine>();  // its own object and line by default
        straight->autoUpdate = autoUpdate;
        g->SetActive(true);
        ASSERT_EQ(line->positionCount(), 2);
        p->transform()->SetPosition({5, 5, 0});
        Frame();
        EXPECT_EQ(line->GetPosition(0), autoUpdate ? Vector3(5, 5, 0) : Vector3(1, 1, 0));
        // An explicit call redraws in both modes, which shows that the fixed line was merely not
        // refreshed and that its point had really moved.
        straight->UpdatePosition();
        EXPECT_EQ(line->GetPosition(0), Vector3(5, 5, 0));
    }
}

class SwoopPathLineTest : public TerrainTest {};

// A flyer's path from (10, 8) down to (0, 1) and up to (-10, 8): the line shows what is ahead of it.
TEST_F(SwoopPathLineTest, TheLineRunsFromTheFlyerOnAndIsGoneOnceThePathIsFlown) {
    GameObject* g = Obj("Eagle", {0, 0});
    g->SetActive(false);
    GameObject* points = Obj("Points", {0, 0}, "Default", g->transform());
    Obj("P0", {10, 8}, "Default", points->transform());
    Obj("P1", {0, 1}, "Default", points->transform());
    Obj("P2", {-10, 8}, "Default", points->transform());
    GameObject* bird = Obj("Bird", {10, 8}, "Default", g->transform());
    auto* line = g->AddComponent<LineRenderer>();
    auto* swoop = g->AddComponent<SwoopPathLine>();
    swoop->flyer = bird->transform();
    swoop->pointContainer = points->transform();
    g->SetActive(true);
    Frame();
    ASSERT_EQ(line->positionCount(), 3) << "at the start the whole path warns";
    EXPECT_EQ(line->GetPosition(0), Vector3(10, 8, 0));

    bird->transform()->SetPosition({5, 4.5f, 0});  // half way down
    Frame();
    ASSERT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(0), Vector3(5, 4.5f, 0));
    // The flyer takes the place of the point it has passed: (10, 8) is gone, and the line is the
    // bird, the bottom and the end.
    EXPECT_EQ(line->GetPosition(1), Vector3(0, 1, 0));

    // Same height as on the way down, so height alone cannot tell the legs apart; here only the
    // end is still ahead.
    bird->transform()->SetPosition({-5, 4.5f, 0});  // climbing out
    Frame();
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(0), Vector3(-5, 4.5f, 0));
    EXPECT_EQ(line->GetPosition(1), Vector3(-10, 8, 0));

    for (Vector3 gone : {Vector3(-10, 8, 0), Vector3(-14, 9, 0)}) {  // at the end, then past it
        bird->transform()->SetPosition(gone);
        Frame();
        EXPECT_EQ(line->positionCount(), 0) << "no line left across the sky";
    }
    // Going back to the start brings the whole line back, so an emptied line must not be a final
    // state.
    bird->transform()->SetPosition({10, 8, 0});  // the next swoop
    Frame();
    EXPECT_EQ(line->positionCount(), 3);
}

}  // namespace
}  // namespace tw::test

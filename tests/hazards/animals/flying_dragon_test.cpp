// Flying dragons: shaped by Init, waving as a sine fixed in the world, flying left in a round.
#include <cmath>

#include "animals_fixture.h"
#include "hazards/flying_dragon.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/render/line_renderer.h"
#include "support/recorder.h"
#include "util/stored_keys.h"

namespace tw::test {
namespace {

class FlyingDragonTest : public AnimalsTest {
protected:
    void SetUp() override {
        AnimalsTest::SetUp();
        // Suspended because the dragon shapes itself from these fields when it starts, before any
        // Init.
        GameObject* g = scene->CreateSuspended("Dragon");
        g->SetLayer("Death");
        g->transform()->SetPosition({20, 4, 0});
        line = g->AddComponent<LineRenderer>();
        // The line's points are local to the dragon, so the tests add its x, or use
        // TransformPoint, to get world positions.
        line->useWorldSpace = false;
        // The two edge colliders lie half this width above and below the line, hence the offsets
        // of 0.4 and -0.4 checked later.
        line->startWidth = 0.8f;
        head = scene->CreateGameObject("Head", g->transform());
        tail = scene->CreateGameObject("Tail", g->transform());
        GameObject* top = scene->CreateGameObject("EdgeTop", g->transform());
        GameObject* bottom = scene->CreateGameObject("EdgeBottom", g->transform());
        dragon = g->AddComponent<FlyingDragon>();
        dragon->head = head->transform();
        dragon->tail = tail->transform();
        dragon->m_lineRend = line;
        dragon->edgeCols = {top->AddComponent<EdgeCollider2D>(), bottom->AddComponent<EdgeCollider2D>()};
        dragon->length = 7;
        dragon->waveHeight = 2;
        dragon->waveLength = 2;
        dragon->lineSmoothness = 10;
        dragon->flyingSpeed = 10;
        journal = std::make_unique<Journal>();
        // Set only while the Recorder is added, so this one recorder writes to the test's journal
        // and one created later does not.
        Recorder::defaultJournal = journal.get();
        g->AddComponent<Recorder>()->label = "dragon";
        Recorder::defaultJournal = nullptr;
        scene->FinishConstruction(g);
    }
    // A rebuild hides the dragon and shows it again, so the number of OnDisable entries tells how
    // many times it was rebuilt.
    int Disables() const {
        int n = 0;
        for (const auto& e : *journal) n += e == "dragon.OnDisable";
        return n;
    }

    LineRenderer* line = nullptr;
    GameObject *head = nullptr, *tail = nullptr;
    FlyingDragon* dragon = nullptr;
    std::unique_ptr<Journal> journal;
};

TEST_F(FlyingDragonTest, InitialisedTwiceWithTheSameSettingsItKeepsItsShapeAndStaysVisible) {
    // The arguments are length, waveHeight, waveLength, lineSmoothness and flyingSpeed, in that
    // order.
    dragon->Init(9, 1.5f, 3, 6, 4);
    ASSERT_EQ(Disables(), 1) << "new settings rebuild it while hidden";
    // The points are filled in by a frame, so one has to run before the shape is copied.
    Frames(1);
    const std::vector<Vector3> shape = line->positions;
    const int points = dragon->pointsCount;
    dragon->Init(9, 1.5f, 3, 6, 4);
    EXPECT_EQ(Disables(), 1) << "the same settings rebuild nothing";
    EXPECT_TRUE(dragon->gameObject()->activeSelf());
    EXPECT_EQ(dragon->pointsCount, points);
    EXPECT_EQ(line->positions, shape);
    // The sum rounds to the next float above 1.5, so a plain equality test would see new settings
    // and rebuild.
    dragon->Init(9, 1.5f + 1e-7f, 3, 6, 4);
    EXPECT_EQ(Disables(), 1) << "within floating-point tolerance counts as the same";
}

TEST_F(FlyingDragonTest, ItsTemplateValuesShapeItBeforeAnyInit) {
    EXPECT_EQ(dragon->pointsCount, 35);  // ceil(10 x 7 / 2)
    // Exactly the values from SetUp, so the shape made at start-up already fits and nothing is
    // hidden.
    dragon->Init(7, 2, 2, 10, 10);
    EXPECT_EQ(Disables(), 0);
    EXPECT_TRUE(dragon->gameObject()->activeSelf());
}

TEST_F(FlyingDragonTest, NewSettingsRebuildItsPointsAndColliders) {
    dragon->Init(9, 1.5f, 3, 6, 4);
    EXPECT_EQ(dragon->pointsCount, 18);                  // ceil(6 x 9 / 3)
    EXPECT_NEAR(dragon->segmentSize, 1.5f, 1e-5f);       // (3 / 6) x (9 / 3)
    ASSERT_EQ(line->positionCount(), 18);
    EXPECT_FLOAT_EQ(dragon->flyingSpeed, 4);
    EXPECT_EQ(dragon->edgeCols[0]->offset(), Vector2(0, 0.4f));
    EXPECT_EQ(dragon->edgeCols[1]->offset(), Vector2(0, -0.4f));
    EXPECT_TRUE(dragon->gameObject()->activeSelf());
    Frames(1);
    // Points are evenly spaced from the dragon's own origin, so the last one, number 17, lies at
    // 25.5.
    for (int i = 0; i < 18; ++i) EXPECT_NEAR(line->positions[static_cast<size_t>(i)].x, i * 1.5f, 1e-4f) << i;
}

TEST_F(FlyingDragonTest, ItsBodyIsASineFixedInTheWorld) {
    // It has to be flying, otherwise x would not change between frames and a wave that merely
    // travels with the dragon would pass as well.
    GameController::currentState = GameStates::PLAYING;
    for (int frame = 0; frame < 3; ++frame) {
        Frames(1);
        const float x = dragon->transform()->position().x;
        ASSERT_EQ(line->positionCount(), 35);
        for (size_t i = 0; i < 35; ++i) {
            const Vector3 p = line->positions[i];
            // The phase comes from the world x of the point, divided by waveLength, and the result
            // is scaled by waveHeight. The height is local, so the dragon's own y of 4 does not
            // appear.
            EXPECT_NEAR(p.y, std::sin((x + p.x) / 2) * 2, 1e-4f) << "frame " << frame << " point " << i;
        }
        for (auto& edge : dragon->edgeCols) {
            ASSERT_EQ(edge->pointCount(), 35);
            // The colliders follow the same points as the line, so what kills stays on what is
            // drawn.
            EXPECT_NEAR(edge->points()[7].y, line->positions[7].y, 1e-6f);
        }
    }
    // The head sits on the first point, facing away from the second; the tail on the last.
    const Vector3 p0 = dragon->transform()->TransformPoint(line->positions[0]);
    const Vector3 p1 = dragon->transform()->TransformPoint(line->positions[1]);
    const Vector3 last = dragon->transform()->TransformPoint(line->positions[34]);
    const Vector3 before = dragon->transform()->TransformPoint(line->positions[33]);
    EXPECT_NEAR((head->transform()->position() - p0).magnitude(), 0, 1e-4f);
    EXPECT_NEAR((head->transform()->right() - (p0 - p1).normalized()).magnitude(), 0, 1e-4f);
    // The head looks towards -x, and a plain half turn would leave it upside down, so the
    // direction of right alone does not settle the pose.
    EXPECT_GT(head->transform()->up().y, 0) << "its back stays on top";
    EXPECT_NEAR((tail->transform()->position() - last).magnitude(), 0, 1e-4f);
    EXPECT_NEAR((tail->transform()->right() - (last - before).normalized()).magnitude(), 0, 1e-4f);
}

struct FlightCase {
    GameStates state;
    bool flies;
};

class DragonFlightTest : public FlyingDragonTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(DragonFlightTest, ItFliesLeftOnlyDuringARoundAndItsEnd) {
    GameController::currentState = GetParam().state;
    Frames(10);
    const float travelled = 20 - dragon->transform()->position().x;
    // 10 units a second over ten frames of 0.02 s make 2 units.
    EXPECT_NEAR(travelled, GetParam().flies ? 10 * 10 * kStep : 0.0f, 1e-3f);
    // The waving happens in the line's points only, and the object itself keeps its height.
    EXPECT_FLOAT_EQ(dragon->transform()->position().y, 4);
}

INSTANTIATE_TEST_SUITE_P(States, DragonFlightTest,
                         ::testing::Values(FlightCase{GameStates::PLAYING, true}, FlightCase{GameStates::EOR, true},
                                           FlightCase{GameStates::SOR, false},
                                           FlightCase{GameStates::MAIN_MENU, false},
                                           FlightCase{GameStates::CHARSELECT_CAROUSEL, false}),
                         [](const auto& info) {
                             return std::string(StoredKeys::MemberName(info.param.state));
                         });

TEST_F(FlyingDragonTest, SettingsThatMakeNoBodyAreRefusedWithAClearError) {
    // The number of points is lineSmoothness x length / waveLength, so a waveLength of 0 would
    // divide by zero. The refusal comes before the dragon is hidden, hence no OnDisable.
    dragon->Init(7, 2, 0, 10, 10);
    EXPECT_EQ(Disables(), 0);
    EXPECT_FLOAT_EQ(dragon->waveLength, 2) << "the dragon keeps its shape";
    EXPECT_EQ(dragon->pointsCount, 35);
    const auto errors = Logged(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("FlyingDragon 'Dragon'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Init(7"), std::string::npos) << errors[0];
    // A negative smoothness would ask for ceil(-3 x 7 / 2) = -10 points.
    dragon->Init(7, 2, 2, -3, 10);
    // Logged counts from the start of the test, so the first refusal is included in the two.
    EXPECT_EQ(Logged(LogLevel::Error).size(), 2u);
    // Lets the dragon update with the shape it kept after both refusals.
    Frames(2);
}

}  // namespace
}  // namespace tw::test

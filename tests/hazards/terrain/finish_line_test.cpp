// The finish of a challenge level.
#include "hazards/finish_line.h"
#include "terrain_fixture.h"

namespace tw::test {
namespace {

struct Finish {
    const char* name;
    bool runner, rescue;  // which bodies reach it
    bool fromTheSide;     // run into its side instead of landing on it
    bool levelLive;
    int wins;
    bool rescueInPlay = true;
};

void PrintTo(const Finish& f, std::ostream* os) { *os << f.name; }
class FinishLineTest : public TerrainTest, public ::testing::WithParamInterface<Finish> {
protected:
    void SetUp() override {
        TerrainTest::SetUp();
        ChallengeHook::instance = &challenge;
        const int player = Layers::NameToLayer("Player");
        world->SetCollides(player, player, false);  // as in the game
        Box("Ground", {0, -1}, {60, 2});
        MakeBodies({-20, 5}, {-24, 5});
    }
    // A flat finish at x 0 (top at y 0.25), or a tall one to run into.
    FinishLine* Line(bool tall) {
        BoxCollider2D* box = tall ? Box("Finish", {0, 2}, {0.5f, 4}) : Box("Finish", {0, 0}, {4, 0.5f});
        return box->gameObject()->AddComponent<FinishLine>();
    }
    // Brings a body to the finish: dropped on it, or slid into its side along the ground.
    void Reach(GameObject* body, bool fromTheSide, float x) {
        auto* rb = body->GetComponent<Rigidbody2D>();
        if (fromTheSide) {
            rb->SetPosition({-3, 0.46f});
            rb->SetVelocity({8, 0});
        } else {
            rb->SetPosition({x, 1.5f});
            rb->SetVelocity({0, 0});
        }
        Seconds(0.6f);
    }
    FakeChallenge challenge;
};

TEST_P(FinishLineTest, TheLevelIsWonOnlyWhenBothBodiesHaveTouchedIt) {
    const Finish& f = GetParam();
    challenge.live = f.levelLive;
    FinishLine* line = Line(f.fromTheSide);
    if (!f.rescueInPlay) rescue.object->SetActive(false);
    if (f.runner) Reach(runner.object, f.fromTheSide, -1);
    if (f.rescue) Reach(rescue.object, f.fromTheSide, 1);
    EXPECT_EQ(line->hasCollidedWithPlayer1, f.runner && !f.fromTheSide);
    EXPECT_EQ(line->hasCollidedWithPlayer2, f.rescue && !f.fromTheSide);
    EXPECT_EQ(challenge.wins, f.wins);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FinishLineTest,
    ::testing::Values(Finish{"main_runner_only", true, false, false, true, 0},
                      Finish{"rescue_body_only", false, true, false, true, 0},
                      Finish{"both", true, true, false, true, 1},
                      Finish{"both_from_the_side", true, true, true, true, 0},
                      Finish{"both_without_a_live_level", true, true, false, false, 0},
                      Finish{"runner_alone_with_no_rescue_body_in_play", true, false, false, true, 1, false},
                      Finish{"runner_alone_from_the_side", true, false, true, true, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

class FinishLineOnItsOwnTest : public TerrainTest {};

TEST_F(FinishLineOnItsOwnTest, OtherBodiesDoNotCountAndActivationClearsIt) {
    FakeChallenge challenge;
    ChallengeHook::instance = &challenge;
    Box("Ground", {0, -1}, {60, 2});
    FinishLine* line = Box("Finish", {0, 0}, {4, 0.5f})->gameObject()->AddComponent<FinishLine>();
    Body("Stranger", {0, 1.5f});
    Seconds(0.6f);
    EXPECT_FALSE(line->hasCollidedWithPlayer1);
    EXPECT_FALSE(line->hasCollidedWithPlayer2);
    line->hasCollidedWithPlayer1 = line->hasCollidedWithPlayer2 = true;
    line->gameObject()->SetActive(false);
    line->gameObject()->SetActive(true);
    EXPECT_FALSE(line->hasCollidedWithPlayer1) << "a restarted level starts untouched";
    EXPECT_FALSE(line->hasCollidedWithPlayer2);
    EXPECT_EQ(challenge.wins, 0);
    // Without a challenge level in the game both touches still win nothing, and nothing breaks.
    ChallengeHook::instance = nullptr;
    MakeBodies({-1, 1.5f}, {1, 1.5f});
    Seconds(0.6f);
    EXPECT_TRUE(line->hasCollidedWithPlayer1);
    EXPECT_TRUE(line->hasCollidedWithPlayer2);
}

}  // namespace
}  // namespace tw::test

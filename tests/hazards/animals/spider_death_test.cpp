// The spider's grab: it holds real player bodies, carries them and kills when its timer runs out.
#include "animals_fixture.h"
#include "hazards/spider_death.h"

namespace tw::test {
namespace {

// Parks a spider far from two real player bodies, then moves it over one or both. Bodies inside
// its trigger are held: they stop, drift with the grab by posDiff each step, and each of them
// advances the one death timer, so two die in half the time. The scaled spider makes local and
// world sizes differ, which the drift of the collider's offset has to allow for.
class SpiderTest : public AnimalsTest {
protected:
    void SetUp() override {
        AnimalsTest::SetUp();
        GameObject* ground = Object("Ground", {0, -0.5f}, "Ground");
        ground->AddComponent<BoxCollider2D>()->SetSize({40, 0.2f});
        RealRoster({0, 0}, {1.2f, 0});
        Frames(1);
        realBodies[0]->gameObject()->SetActive(true);  // the rescue body hides itself at start
        GameObject* g = Object("Spider", {30, 0}, "Ignore Raycast");
        g->transform()->SetLocalScale({2, 0.5f, 1});
        grab = g->AddComponent<BoxCollider2D>();
        grab->SetIsTrigger(true);
        grab->SetSize({2, 4});  // 4 x 2 in the world
        // In the world this is (0.2, 0.1), so the box spans 1.8 to the left and 2.2 to the right
        // of the spider.
        grab->SetOffset({0.1f, 0.2f});
        spider = g->AddComponent<SpiderDeath>();
        spider->deathTimer = Timer(1.0f, Timer::TimerType::ManualReset);
        spider->posDiff = {0, 0.01f};
        Frames(1);
    }
    // Frames until the first kill (or -1).
    int FramesUntilKilled(int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (!causeLog.causes.empty()) return i;
        }
        // A run without a kill gives -1, which fails the lower bound in the caller.
        return -1;
    }
    // 0 is the rescue body, at x = 1.2, and 1 is the runner, at x = 0.
    PlayerObject& Body(int i) { return *realBodies[i]; }

    BoxCollider2D* grab = nullptr;
    SpiderDeath* spider = nullptr;
};

struct HoldCase {
    const char* name;
    Vector2 spiderAt;
    int held;
    int framesToDie;  // one second of timer, advanced once per held body each step
};

// A fixture of its own, so the plain spider tests are not repeated for each case.
class SpiderHoldTest : public SpiderTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(SpiderHoldTest, EachHeldBodyAdvancesTheDeathTimer) {
    const HoldCase& c = GetParam();
    spider->transform()->SetPosition(Vector3(c.spiderAt));
    // Stops on the step that grabs, so the count of frames to the kill starts there.
    for (int i = 0; i < 5 && spider->HeldCount() == 0; ++i) Frames(1);
    ASSERT_EQ(spider->HeldCount(), c.held) << c.name;
    const int frames = FramesUntilKilled();  // counted from the step that grabbed
    EXPECT_GE(frames, c.framesToDie - 1) << c.name;
    EXPECT_LE(frames, c.framesToDie + 1) << c.name;
    EXPECT_EQ(causeLog.causes, std::vector<std::string>{"Grabbed by spider"});
}

// At -1.8 the box covers x from -3.6 to 0.4 and reaches the runner alone: 1 s / 0.02 s = 50 steps.
// At 0.6 it covers -1.2 to 2.8 and holds both, so each step takes 0.04 s off the timer: 25 steps.
INSTANTIATE_TEST_SUITE_P(Bodies, SpiderHoldTest,
                         ::testing::Values(HoldCase{"one", {-1.8f, 0}, 1, 50}, HoldCase{"two", {0.6f, 0}, 2, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpiderTest, AHeldBodyIsFrozenAndCarriedWithTheGrab) {
    spider->transform()->SetPosition({-1.8f, 0, 0});
    Frames(1);
    ASSERT_EQ(spider->HeldCount(), 1);
    EXPECT_EQ(Body(1).currentState, PlayerObject::PlayerStates::Dying);
    EXPECT_EQ(Body(0).currentState, PlayerObject::PlayerStates::Grounded) << "the other body is out of reach";
    const float y = Body(1).transform()->position().y;
    const float offsetY = grab->offset().y;
    // Ten of the 50 steps to the kill, enough to measure the drift while the body is still alive.
    Frames(10);
    EXPECT_NEAR(Body(1).transform()->position().y, y + 10 * 0.01f, 1e-4f);
    EXPECT_NEAR(grab->offset().y, offsetY + 10 * 0.01f / 0.5f, 1e-4f) << "the drift is divided by the spider's scale";
    EXPECT_TRUE(causeLog.causes.empty());
}

TEST_F(SpiderTest, ABodyIsHeldOnceAndOtherObjectsOnThePlayerLayerAreNotHeld) {
    // Inside the grab, which spans y from -0.9 to 1.1 here, so it is left alone for not being a
    // player body and not for being out of reach.
    GameObject* stray = PlayerBox("NotABody", {-1.6f, 1.0f});
    (void)stray;
    spider->transform()->SetPosition({-1.8f, 0, 0});
    Frames(1);
    EXPECT_EQ(spider->HeldCount(), 1);
    // Leaving and coming back does not hold the same body twice.
    spider->transform()->SetPosition({30, 0, 0});
    Frames(1);
    spider->transform()->SetPosition({-1.8f, 0, 0});
    Frames(1);
    EXPECT_EQ(spider->HeldCount(), 1);
}

TEST_F(SpiderTest, HiddenInThePoolItLetsGoAndStartsAfresh) {
    spider->transform()->SetPosition({-1.8f, 0, 0});
    // The timer has run 0.6 s of its second and the offset has drifted, so both resets below have
    // something to undo.
    Frames(30);
    ASSERT_EQ(spider->HeldCount(), 1);
    spider->gameObject()->SetActive(false);
    EXPECT_EQ(spider->HeldCount(), 0);
    EXPECT_EQ(grab->offset(), Vector2(0.1f, 0.2f)) << "back to the offset it was made with";
    EXPECT_FLOAT_EQ(spider->deathTimer.currentTime, 1.0f);
    EXPECT_TRUE(causeLog.causes.empty());
}

}  // namespace
}  // namespace tw::test

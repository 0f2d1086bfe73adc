// The kill timer waits for its event, then for its time.
#include "animals_fixture.h"
#include "hazards/kill_player_after_timer.h"

namespace tw::test {
namespace {

// Puts a kill timer on a trigger box at the origin and moves the runner in and out of it. Entering
// arms the timer, which kills 0.5 s (25 frames) later with the object's name in the cause. The
// runner starts outside, so a test decides when the event fires.
class KillTimerTest : public AnimalsTest {
protected:
    KillPlayerAfterTimer* Clock(bool onceOff) {
        StandInRoster();
        // Suspended until the fields are set, because the component checks onceOff as it wakes and
        // warns if it is false.
        GameObject* g = scene->CreateSuspended("Geyser");
        g->SetLayer("Ignore Raycast");
        auto* box = g->AddComponent<BoxCollider2D>();
        box->SetSize({2, 2});
        box->SetIsTrigger(true);
        auto* k = g->AddComponent<KillPlayerAfterTimer>();
        k->animationPlayTimes = static_cast<int>(OnEvent::AnimationTiming::OnTriggerEnter);
        k->onceOff = onceOff;
        k->timer = Timer(0.5f, Timer::TimerType::ManualReset);
        scene->FinishConstruction(g);
        return k;
    }
};

TEST_F(KillTimerTest, NothingHappensUntilItsEventFires) {
    Clock(true);
    Frames(100);
    EXPECT_TRUE(causeLog.causes.empty());
}

TEST_F(KillTimerTest, ItKillsOnceItsTimeHasRunAfterTheEvent) {
    KillPlayerAfterTimer* k = Clock(true);
    runner.object->transform()->SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_TRUE(k->hasplayed);
    // With the step above, 0.42 s of the 0.5 s have gone.
    Frames(20);  // 0.4 s
    EXPECT_TRUE(causeLog.causes.empty());
    Frames(10);
    EXPECT_EQ(causeLog.causes, std::vector<std::string>{"Time death from Geyser"});
    Frames(60);
    EXPECT_EQ(causeLog.causes.size(), 1u) << "a timer that is not looping kills once";
}

TEST_F(KillTimerTest, AnEventThatIsNotOnceOffNeverArmsItAndSaysSo) {
    Clock(false);
    const auto warnings = Logged(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "KillPlayerAfterTimer on 'Geyser' is not once-off: its event never arms the timer");
    runner.object->transform()->SetPosition({0, 0, 0});
    Frames(60);
    EXPECT_TRUE(causeLog.causes.empty());
}

TEST_F(KillTimerTest, HiddenAndShownItWaitsForANewEventAndItsFullTime) {
    KillPlayerAfterTimer* k = Clock(true);
    runner.object->transform()->SetPosition({0, 0, 0});
    Frames(15);
    k->gameObject()->SetActive(false);
    // The runner leaves before the box is shown again, so that showing it cannot arm the timer.
    runner.object->transform()->SetPosition({-50, 0, 0});
    k->gameObject()->SetActive(true);
    Frames(5);
    EXPECT_FALSE(k->hasplayed);
    runner.object->transform()->SetPosition({0, 0, 0});
    // This is 0.44 s. Had the 0.3 s from before the hiding been kept, the kill would have come
    // after about 10 frames.
    Frames(22);
    EXPECT_TRUE(causeLog.causes.empty()) << "the full half second again";
    Frames(8);
    EXPECT_EQ(causeLog.causes.size(), 1u);
}

}  // namespace
}  // namespace tw::test

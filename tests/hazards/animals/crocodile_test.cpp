// Crocodiles: the snapping one answers its notifier by its jaws, the one on timers opens and
// closes and waits while stood on.
#include "animals_fixture.h"
#include "hazards/crocodile_animation_timer.h"
#include "hazards/jungle_croc_snapping.h"
#include "hazards/jungle_croc_snapping_notifier.h"

namespace tw::test {
namespace {

// Attack alone has a clip, and its Die event at 0.2 s, ten frames in, is what makes the kill. The
// Close trigger leads to Shut from any state, and no transition leads back out, so a test can read
// the state some frames later.
const nlohmann::json kSnapping = nlohmann::json::parse(R"({
  "parameters": [{"name": "Close", "type": "Trigger"}],
  "defaultState": "Open",
  "states": [{"name": "Open"},
             {"name": "Attack", "clip": "bite"},
             {"name": "Shut"},
             {"name": "Flat_Close"}],
  "anyStateTransitions": [{"to": "Shut", "conditions": [{"parameter": "Close", "mode": "Trigger"}]}],
  "clips": [{"name": "bite", "length": 0.5,
             "events": [{"time": 0.2, "method": "Die", "component": "JungleCrocSnapping"}]}]
})");

class SnappingCrocTest : public AnimalsTest {
protected:
    void SetUp() override {
        AnimalsTest::SetUp();
        StandInRoster();
        GameObject* g = Object("SnappingCroc", {0, 0});
        anim = g->AddComponent<Animator>();
        anim->SetController(Controller(kSnapping, "snapping"));
        croc = g->AddComponent<JungleCrocSnapping>();
        // Has to be a child of the crocodile, since the notifier finds its crocodile by looking
        // upwards. Its 2 by 2 trigger is centred on (-3, 1) and so covers x from -4 to -2 and y
        // from 0 to 2.
        GameObject* n = Object("Notifier", {-3, 1}, "Ignore Raycast", g->transform());
        auto* box = n->AddComponent<BoxCollider2D>();
        box->SetSize({2, 2});
        box->SetIsTrigger(true);
        notifier = n->AddComponent<JungleCrocSnappingNotifier>();
        notifier->animToPlay = "Attack";
        // One frame lets start-up code run before a test reads the links it makes.
        Frames(1);
    }
    std::string State() { return anim->GetCurrentAnimatorStateInfo(0).name; }
    void WalkIn() {
        // Puts the runner in the middle of the notifier's trigger. The frame after it is needed
        // for physics to notice the overlap and for the animator to act on the answer.
        runner.object->transform()->SetPosition({-3, 1, 0});
        Frames(1);
    }

    Animator* anim = nullptr;
    JungleCrocSnapping* croc = nullptr;
    JungleCrocSnappingNotifier* notifier = nullptr;
};

TEST_F(SnappingCrocTest, TheNotifierFindsTheCrocodileAboveIt) {
    EXPECT_EQ(notifier->jungleCrocSnapping.get(), croc);
    EXPECT_EQ(croc->anim.get(), anim);
}

TEST_F(SnappingCrocTest, SetOpenIsOpenOnlyForOne) {
    croc->SetOpen(1);
    EXPECT_TRUE(croc->IsOpen);
    croc->SetOpen(2);
    EXPECT_FALSE(croc->IsOpen);
    // Opened again first, so that 0 is seen to close it. Straight after the 2 it would already be
    // closed and the last check would prove nothing.
    croc->SetOpen(1);
    croc->SetOpen(0);
    EXPECT_FALSE(croc->IsOpen);
}

TEST_F(SnappingCrocTest, AClosedCrocodileAnswersWithItsCloseTrigger) {
    croc->SetOpen(0);
    WalkIn();
    EXPECT_EQ(State(), "Shut") << "the Close trigger took it to the closed state";
    // 1.2 s is well past the 0.2 s at which a bite would have killed, so an empty list means that
    // no bite was started.
    Frames(60);
    EXPECT_TRUE(causeLog.causes.empty()) << "a trigger alone kills nobody";
    EXPECT_EQ(Played("Enemy_Croc_Attack"), 0);
}

TEST_F(SnappingCrocTest, AnOpenCrocodileBitesAndTheKillComesFromTheBite) {
    croc->SetOpen(1);
    WalkIn();
    EXPECT_EQ(State(), "Attack");
    EXPECT_TRUE(causeLog.causes.empty()) << "entering does not kill; the attack's Die event does";
    // The Die event is due ten frames into the clip, and the two extra frames are slack.
    Frames(12);
    ASSERT_EQ(causeLog.causes, std::vector<std::string>{"Killed By Croc"});
    // The kill shows up on both sides, in the roster's event and in the runner's body, so it
    // passed through the controller and did not stop at either end.
    EXPECT_EQ(runner.deaths, std::vector<std::string>{"Killed By Croc"});
    EXPECT_EQ(Played("Enemy_Croc_Attack"), 1);
}

TEST_F(SnappingCrocTest, ACrocodileLyingFlatDoesNotBiteEvenWhenOpen) {
    // The crocodile is open in this test, so only the state it is lying in can hold the bite back.
    // The state has to be set before the runner walks in.
    anim->Play("Flat_Close");
    croc->SetOpen(1);
    WalkIn();
    EXPECT_EQ(State(), "Flat_Close");
    Frames(30);
    EXPECT_TRUE(causeLog.causes.empty());
}

TEST_F(SnappingCrocTest, SetTriggerFiresAnyTrigger) {
    // Goes past the notifier altogether, and the animator needs one frame to follow the
    // transition.
    croc->SetTrigger("Close");
    Frames(1);
    EXPECT_EQ(State(), "Shut");
}

// ---- the crocodile on timers ------------------------------------------------------------------

const nlohmann::json kTimed = nlohmann::json::parse(R"({
  "defaultState": "Close", "states": [{"name": "Open"}, {"name": "Close"}]})");

class TimedCrocTest : public AnimalsTest {
protected:
    void SetUp() override {
        AnimalsTest::SetUp();
        GameObject* g = Object("TimedCroc", {0, 0}, "Ground");
        box = g->AddComponent<BoxCollider2D>();
        // With the offset below, the box reaches from y 0 to y 0.5, and StandOnIt relies on that
        // top edge.
        box->SetSize({4, 0.5f});
        box->SetOffset({0, 0.25f});
        // The animator sits on a child and not on the crocodile itself, so m_anim is assigned by
        // hand further down.
        GameObject* art = Object("Art", {0, 0}, "Default", g->transform());
        anim = art->AddComponent<Animator>();
        anim->SetController(Controller(kTimed, "timed"));
        croc = g->AddComponent<CrocodileAnimationTimer>();
        croc->openTimer = Timer(0.5f, Timer::TimerType::ManualReset);
        croc->closeTimer = Timer(0.5f, Timer::TimerType::ManualReset);
        // Held back with no time on it, so only the open timer runs at first and this one waits
        // for the hand-over. If both ran from the start, the crocodile would not open and close in
        // turn.
        croc->closeTimer.startType = Timer::StartType::ManualStart;
        croc->closeTimer.currentTime = 0;
        croc->m_anim = anim;
        // Falls in a straight line from 0 to -0.3 over one second of touching, so half a second of
        // weight gives -0.15.
        croc->collideBobble = AnimationCurve::Linear(0, 0, 1, -0.3f);
        Frames(1);
    }
    std::string Layer() const { return Layers::LayerToName(croc->gameObject()->layer()); }
    std::string State() { return anim->GetCurrentAnimatorStateInfo(0).name; }
    // Counts from 1, so the result is the number of frames that were run. After 200 frames (4 s)
    // it gives up with -1, which fails the caller's lower limit.
    int FramesUntilLayer(const std::string& layer) {
        for (int i = 1; i <= 200; ++i) {
            Frames(1);
            if (Layer() == layer) return i;
        }
        return -1;
    }
    GameObject* StandOnIt() {
        // The 0.8 box centred at y 0.9 has its underside at 0.5, exactly on the crocodile's top
        // edge. Gravity then presses it down, so the contact holds while the crocodile sinks.
        GameObject* body = PlayerBox("Body", {0, 0.9f}, RigidbodyType2D::Dynamic);
        body->GetComponent<Rigidbody2D>()->SetGravityScale(1);
        Frames(10);
        EXPECT_TRUE(box->IsTouchingLayers(LayerMask::GetMask({"Player"})));
        return body;
    }

    BoxCollider2D* box = nullptr;
    Animator* anim = nullptr;
    CrocodileAnimationTimer* croc = nullptr;
};

TEST_F(TimedCrocTest, ItOpensAndClosesInTurnSwitchingItsLayer) {
    EXPECT_EQ(Layer(), "Ground");
    // Each timer runs 0.5 s (25 frames) and then hands over to the other.
    const char* expected[] = {"Death", "Ground", "Death", "Ground"};
    for (const char* layer : expected) {
        const int frames = FramesUntilLayer(layer);
        // The nominal wait is 25 frames. SetUp has already run one of them, so the first wait can
        // come out shorter than the rest.
        EXPECT_GE(frames, 23) << layer;
        EXPECT_LE(frames, 26) << layer;
        EXPECT_EQ(State(), std::string(layer) == "Death" ? "Open" : "Close");
    }
}

TEST_F(TimedCrocTest, StoodOnItsTimersWaitAndItSinksWhileItsColliderStaysPut) {
    const float colliderY = box->bounds().center.y;
    StandOnIt();
    // Read after the ten frames of StandOnIt, when the body already rests on the crocodile and the
    // timer should have stopped.
    const float openLeft = croc->openTimer.currentTime;
    // 2 s is four times the length of a timer, so one that still ran would have switched the
    // layer. It is also long enough for touchingTimer to reach its limit of 1.
    Frames(100);
    EXPECT_FLOAT_EQ(croc->openTimer.currentTime, openLeft) << "paused while a body stands on it";
    EXPECT_EQ(Layer(), "Ground");
    EXPECT_FLOAT_EQ(croc->touchingTimer, 1.0f);
    EXPECT_NEAR(croc->transform()->position().y, -0.3f, 1e-4f) << "the art sinks under the weight";
    // The offset grows by what the transform loses: -0.3 + 0.55 leaves the centre at 0.25, its
    // height before anyone stood there.
    EXPECT_NEAR(box->offset().y, 0.25f + 0.3f, 1e-4f);
    EXPECT_NEAR(box->bounds().center.y, colliderY, 1e-4f) << "the collider stays where it was";
}

TEST_F(TimedCrocTest, LeftAloneAgainItRisesAndItsTimersRunOn) {
    GameObject* body = StandOnIt();
    Frames(60);
    // Moved well clear and without gravity, so the body cannot drop back onto the crocodile.
    body->transform()->SetPosition({20, 20, 0});
    body->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    // touchingTimer was full at 1, and 30 frames take off 0.6 s, which leaves 0.4. The next 30
    // would take it below zero, so it has to stop at 0.
    Frames(30);
    EXPECT_EQ(Layer(), "Death") << "the open timer ran on once nobody stood on it";
    EXPECT_NEAR(croc->touchingTimer, 0.4f, 0.05f);
    Frames(30);
    EXPECT_FLOAT_EQ(croc->touchingTimer, 0.0f);
    EXPECT_NEAR(croc->transform()->position().y, 0.0f, 1e-4f) << "back up when nobody weighs on it";
}

TEST_F(TimedCrocTest, HiddenAndShownItStartsAgainFromItsRestingHeight) {
    StandOnIt();
    Frames(30);
    // No frame runs before the checks, so hiding it must itself restore the height and clear the
    // timer.
    croc->gameObject()->SetActive(false);
    EXPECT_NEAR(croc->transform()->position().y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(croc->touchingTimer, 0.0f);
    // Moved while hidden, so the resting height has to be read again each time it is shown and not
    // just once at the start.
    croc->transform()->SetPosition({5, 2, 0});
    croc->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(croc->startingPos, 2.0f);
}

}  // namespace
}  // namespace tw::test

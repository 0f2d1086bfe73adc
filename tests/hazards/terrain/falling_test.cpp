// Crystals, rocks and platforms that fall.
#include "hazards/crystal_notifier.h"
#include "hazards/falling_crystal.h"
#include "hazards/falling_platform.h"
#include "hazards/falling_rock.h"
#include "hazards/falling_rock_notifier.h"
#include "hazards/rotator.h"
#include "platform/render/particle_system.h"
#include "terrain_fixture.h"
#include "util/pool_manager.h"

namespace tw::test {
namespace {

// A crystal hanging 6 units over ground whose top is at y = 0, with its notifier's trigger to the
// left of it, reaching down to the ground.
class CrystalTest : public TerrainTest {
protected:
    // The objects are placed in world units. The notifier's trigger covers x -4 to -2 and y 0 to
    // 6, so a body at x -3 stays inside it all the way down to the ground, clear of the crystal's
    // own box around x 0.
    void SetUp() override {
        TerrainTest::SetUp();
        PoolManager::Reset();
        Box("Ground", {0, -1}, {40, 2});
        effect = Obj("Shatter", {-50, -50});  // stands for the effect template
        effect->AddComponent<ParticleSystem>()->looping = false;
        // The root stands where the crystal hangs, so the crystal's local position is zero while
        // it waits; the reset tests compare with that.
        root = Obj("CrystalRoot", {0, 6});
        GameObject* n = Obj("Notifier", {-3, 3}, "Default", root->transform());
        n->AddComponent<BoxCollider2D>()->SetSize({2, 6});
        n->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
        notifier = n->AddComponent<CrystalNotifier>();
        GameObject* c = Obj("Crystal", {0, 6}, "Death", root->transform());
        auto* col = c->AddComponent<BoxCollider2D>();
        col->SetSize({0.5f, 2.8f});
        // The box hangs down from the crystal's origin: 2.8 high and shifted by -1.4, it reaches
        // from y 6 to y 3.2 while the crystal waits.
        col->SetOffset({0, -1.4f});
        col->SetIsTrigger(true);
        crystal = c->AddComponent<FallingCrystal>();
        // A waiting crystal is a disabled component on an active object; the notifier enables it
        // to start the fall, so the tests read enabled() as "dropped".
        crystal->SetEnabled(false);
        crystal->fallSpeed = 10.0f;
        crystal->m_collider = col;
        crystal->container = root;
        crystal->pfxPrefab = effect;
        crystal->audioToPlay = "Shatter";
        crystal->layer = LayerMask::GetMask({"Ground"});
        notifier->fallingCrystal = crystal;
    }
    // Something drops into the notifier's trigger.
    Rigidbody2D* Visitor(const std::string& layer = "Player") { return Body("Visitor", {-3, 4}, layer); }
    // Looks among the root's direct children for an object with the template's name. The template
    // itself has no parent, so it is not mistaken for a burst; without a burst the result is null.
    GameObject* Burst() const {
        for (Transform* t : root->transform()->children())
            if (t->gameObject()->name() == "Shatter") return t->gameObject();
        return nullptr;
    }

    GameObject *effect = nullptr, *root = nullptr;
    CrystalNotifier* notifier = nullptr;
    FallingCrystal* crystal = nullptr;
};

TEST_F(CrystalTest, ANotifierFiringWhileTheCrystalIsInactiveDoesNotDropIt) {
    crystal->gameObject()->SetActive(false);
    Visitor();
    Frames(10);
    EXPECT_FALSE(crystal->enabled());
    EXPECT_TRUE(notifier->enabled()) << "the notifier is not spent";
    crystal->gameObject()->SetActive(true);
    // The visitor is still within the trigger's column when the crystal becomes active again. Half
    // a second more shows that the touch made in the meantime is not acted on late.
    Frames(30);
    EXPECT_FALSE(crystal->enabled());
    EXPECT_FLOAT_EQ(crystal->transform()->position().y, 6.0f);
}

TEST_F(CrystalTest, AnyColliderDropsItAndItBurstsSinksAndStops) {
    Visitor("Default");
    Frames(3);
    ASSERT_TRUE(crystal->enabled());
    EXPECT_FALSE(notifier->enabled());

    float landedAt = 0;
    // From y 6 to y 3 at 10 units a second takes 0.3 s, about 18 frames. The limit of 120 frames
    // only ends the loop when the ground is never found, and the assertion after it reports that.
    for (int i = 0; i < 120 && !crystal->triggerTimer; ++i) {
        Frame();
        landedAt = crystal->transform()->position().y;
    }
    ASSERT_TRUE(crystal->triggerTimer) << "the ray found the ground";
    // The ray is 3 long: it lands within one step's fall of 3 units above the ground.
    EXPECT_LE(landedAt, 3.0f);
    // The ray is tested once a step, so the crystal may overshoot by up to one step's fall. With a
    // step of 0.02 s, for example, it would land between 2.8 and 3.
    EXPECT_GT(landedAt, 3.0f - crystal->fallSpeed * Time::fixedDeltaTime - 1e-4f);  // a step's fall
    EXPECT_FALSE(crystal->m_collider->enabled()) << "it no longer hurts";
    EXPECT_EQ(Played("Shatter"), 1);
    GameObject* burst = Burst();
    ASSERT_NE(burst, nullptr) << "an effect was taken from the pool under the container";
    EXPECT_TRUE(burst->activeSelf());
    // The burst is expected at the far end of the ray, not at the ground's surface: a crystal that
    // lands at 2.9 has its burst at -0.1.
    EXPECT_NEAR(burst->transform()->position().y, landedAt - 3.0f, 1e-4f);
    EXPECT_NEAR(burst->transform()->position().x, 0.0f, 1e-4f);
    EXPECT_TRUE(burst->GetComponent<ParticleSystem>()->isPlaying());

    // It sinks on for half a second, then stops for good.
    Seconds(0.6f);
    EXPECT_FALSE(crystal->enabled());
    const float stoppedAt = crystal->transform()->position().y;
    // Half a second at 10 units a second is 5 units, so a landing at 2.9 ends near -2.1. The
    // tolerance is two and a half frames of falling, about 0.42.
    EXPECT_NEAR(stoppedAt, landedAt - crystal->fallSpeed * 0.5f, crystal->fallSpeed * 2.5f / 60.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(crystal->transform()->position().y, stoppedAt);
    EXPECT_EQ(Played("Shatter"), 1);
}

TEST_F(CrystalTest, ResetPutsAPooledCrystalBackToWaiting) {
    // The fall takes about 0.3 s of the half second, which leaves the crystal inside its 0.5 s of
    // sinking: the timer is on and has not run out.
    Visitor();
    Seconds(0.5f);  // landed and sinking
    ASSERT_TRUE(crystal->triggerTimer);
    // A value other than the starting 0.5 is put in by hand, so the check below can pass only if
    // the reset writes it back.
    crystal->currentTimeTracker = 0.2f;

    FallingCrystal::ResetAllIn(root);
    EXPECT_EQ(crystal->transform()->localPosition(), Vector3::zero());
    EXPECT_FALSE(crystal->triggerTimer);
    EXPECT_FLOAT_EQ(crystal->currentTimeTracker, 0.5f);
    EXPECT_TRUE(crystal->m_collider->enabled());
    EXPECT_FALSE(crystal->enabled()) << "it waits for its notifier again";
    EXPECT_TRUE(notifier->enabled());

    // The next visitor drops it again.
    scene->Destroy(GameObject::Find("Visitor"));
    // The old visitor has to be gone before the new one comes, so that the drop below comes from a
    // fresh touch.
    Frames(2);
    // A crystal that was still falling after the reset would be about 5 units lower by now.
    Frames(30);
    EXPECT_FLOAT_EQ(crystal->transform()->position().y, 6.0f);
    Visitor();
    Frames(3);
    EXPECT_TRUE(crystal->enabled());
    Frames(5);
    EXPECT_LT(crystal->transform()->position().y, 6.0f);
}

TEST_F(CrystalTest, ResetReachesInactiveCrystals) {
    crystal->gameObject()->SetActive(false);
    // The traces of a fall, a moved crystal and a switched-off collider, are set by hand here, and
    // the object stays inactive throughout, so the reset has to find it in that state.
    crystal->transform()->SetLocalPosition({0, -2, 0});
    crystal->m_collider->SetEnabled(false);
    FallingCrystal::ResetAllIn(root);
    EXPECT_EQ(crystal->transform()->localPosition(), Vector3::zero());
    EXPECT_TRUE(crystal->m_collider->enabled());
}

// A rock over ground at y = 0 with a shaking child and a notifier beside it.
class RockTest : public TerrainTest {
protected:
    // Unlike the crystal's fixture, this one never joins the rock and its notifier itself; that is
    // left to the reset at the end. With these numbers a fall covers 0.5 s times 6 units a second,
    // 3 units, and ends at y 3.
    void SetUp() override {
        TerrainTest::SetUp();
        Box("Ground", {0, -1}, {40, 2});
        root = Obj("RockRoot", {0, 6});
        GameObject* n = Obj("Notifier", {-3, 3}, "Default", root->transform());
        n->AddComponent<BoxCollider2D>()->SetSize({2, 6});
        n->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
        notifier = n->AddComponent<FallingRockNotifier>();
        GameObject* r = Obj("Rock", {0, 6}, "Death", root->transform());
        r->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
        rock = r->AddComponent<FallingRock>();
        rock->fallTime = 0.5f;
        rock->fallSpeed = 6.0f;
        GameObject* art = Obj("Art", {0, 6}, "Default", r->transform());
        shaker = art->AddComponent<Rotator>();
        shaker->vector = {0, 0, 90};
        rock->rotator = shaker;
        // This comes last because the reset needs the finished setup: it finds the notifier under
        // the same root, fills the timer from fallTime and stops the shaker.
        rock->ResetObject();
    }
    GameObject* root = nullptr;
    FallingRockNotifier* notifier = nullptr;
    FallingRock* rock = nullptr;
    Rotator* shaker = nullptr;
};

TEST_F(RockTest, ResetLinksTheNotifierBothWaysAndWaitsUnshaken) {
    EXPECT_EQ(rock->noti.get(), notifier);
    EXPECT_EQ(notifier->fallingRock.get(), rock);
    EXPECT_EQ(rock->state, FallingRock::State::Idle);
    EXPECT_FLOAT_EQ(rock->timeTracker, 0.5f);
    EXPECT_FALSE(shaker->enabled());
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(rock->transform()->position().y, 6.0f);
}

struct RockVisitor {
    const char* layer;
    bool drops;
};
// GoogleTest finds this by its name and argument type, and prints the layer in place of the
// struct's raw bytes.
void PrintTo(const RockVisitor& c, std::ostream* os) { *os << c.layer; }
class RockVisitorTest : public RockTest, public ::testing::WithParamInterface<RockVisitor> {};

TEST_P(RockVisitorTest, OnlyPlayerBodiesDropIt) {
    Body("Visitor", {-3, 4}, GetParam().layer);
    // Three frames are enough for the touch, yet well short of the 0.5 s fall, after which the
    // state would be Idle again and look like a rock that never dropped.
    Frames(3);
    EXPECT_EQ(rock->state == FallingRock::State::Falling, GetParam().drops);
    EXPECT_EQ(shaker->enabled(), GetParam().drops) << "the rock shakes while it falls";
    EXPECT_EQ(Played("Cave_Shake"), GetParam().drops ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Layers, RockVisitorTest,
                         ::testing::Values(RockVisitor{"Player", true}, RockVisitor{"Default", false},
                                           RockVisitor{"Rope", false}),
                         [](const auto& info) { return std::string(info.param.layer); });

TEST_F(RockTest, ItFallsForItsFallTimeThenStaysWhereItIs) {
    // Started directly, without a visitor, so the fall time is measured from a known moment.
    rock->SetStateActive();
    Seconds(1.0f);
    // Idle is the state after a fall as well as before one; the height tells the two apart.
    EXPECT_EQ(rock->state, FallingRock::State::Idle);
    const float y = rock->transform()->position().y;
    // 0.5 s at 6 units a second, give or take a frame.
    EXPECT_NEAR(y, 6.0f - 3.0f, 6.0f * 1.5f / 60.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(rock->transform()->position().y, y);
}

TEST_F(RockTest, ARockResetWhileFallingIsBackInPlaceIdleAndUnshaken) {
    rock->SetStateActive();
    // Half of the fall time: the rock is about 1.5 units down and its art is turned, so the reset
    // has a position, a state, a timer and a rotation to restore.
    Seconds(0.25f);
    ASSERT_EQ(rock->state, FallingRock::State::Falling);
    ASSERT_LT(rock->transform()->position().y, 6.0f);
    ASSERT_NE(shaker->transform()->localRotation(), Quaternion::identity());

    FallingRock::ResetAllIn(root);
    EXPECT_EQ(rock->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(rock->state, FallingRock::State::Idle);
    EXPECT_FLOAT_EQ(rock->timeTracker, rock->fallTime);
    EXPECT_EQ(shaker->transform()->localRotation(), Quaternion::identity());
    EXPECT_FALSE(shaker->enabled());
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(rock->transform()->position().y, 6.0f) << "it waits for the next body";
}

TEST_F(RockTest, ResetUnlinksTheNotifierOfItsOldPlace) {
    // The rock moves under another parent (a pooled copy reused elsewhere).
    GameObject* other = Obj("OtherRoot", {10, 6});
    GameObject* n = Obj("OtherNotifier", {7, 3}, "Default", other->transform());
    // This notifier gets no collider, as only the links are checked at the new place.
    auto* otherNotifier = n->AddComponent<FallingRockNotifier>();
    rock->transform()->SetParent(other->transform(), false);
    rock->ResetObject();
    // Both ends of the old link matter: if the old notifier kept its pointer, a body at the old
    // place would still drop the rock from afar.
    EXPECT_EQ(notifier->fallingRock.get(), nullptr);
    EXPECT_EQ(rock->noti.get(), otherNotifier);
    EXPECT_EQ(otherNotifier->fallingRock.get(), rock);
    // A body at the old place no longer drops it.
    Body("Visitor", {-3, 4});
    Frames(3);
    EXPECT_EQ(rock->state, FallingRock::State::Idle);
}

// A platform 3 wide at x = 1 whose top is at y = 0.25, dropping 0.5 s after the first touch. It is
// set up inactive, as content builds it, so it wakes with its fields in place.
class FallingPlatformTest : public TerrainTest {
protected:
    void SetUp() override {
        TerrainTest::SetUp();
        GameObject* g = Obj("Platform", {1, 0}, "Ground");
        g->SetActive(false);
        g->AddComponent<BoxCollider2D>()->SetSize({3, 0.5f});
        platform = g->AddComponent<FallingPlatform>();
        platform->mainTransform = g->transform();
        platform->delay = 0.5f;
        platform->gravity = 20.0f;
        g->SetActive(true);
    }
    // The time `falling` turned on, or -1.
    double RunUntilFalling(float seconds) {
        // Runs frame by frame, 120 frames for 2 seconds, and reads the clock after the frame in
        // which the flag turned on. The time returned can therefore be up to a frame late, which
        // the callers' tolerances allow for.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Frame();
            if (platform->falling) return Time::time;
        }
        return -1;
    }
    FallingPlatform* platform = nullptr;
};

TEST_F(FallingPlatformTest, TouchedTwiceItStillFallsOnceDelayAfterTheFirstTouch) {
    Rigidbody2D* body = Body("Body", {1, 0.7f});
    auto* clock = body->gameObject()->AddComponent<TouchClock>();
    Seconds(0.15f);
    ASSERT_EQ(clock->enters.size(), 1u);
    // Off and on again before the delay is up.
    body->SetPosition({1, 1.2f});
    // The speed is cleared along with the move, so the body drops afresh from its new height and
    // makes a second touch.
    body->SetVelocity({0, 0});
    const double fellAt = RunUntilFalling(2.0f);
    ASSERT_EQ(clock->enters.size(), 2u) << "the body touched it a second time";
    // The second touch must come while the first one's delay is still running; otherwise the test
    // would say nothing about restarting the wait.
    ASSERT_LT(clock->enters[1], clock->enters[0] + 0.5);
    ASSERT_GT(fellAt, 0.0);
    // Had the second touch restarted the delay, the fall would be late by the gap between the
    // touches: 0.3 s, say, against a tolerance of 0.025 s.
    EXPECT_NEAR(fellAt, clock->enters[0] + 0.5, 1.5 / 60.0);

    // Once falling it only speeds up: a second start would have set it back. It moves in the
    // fixed steps, so a frame without one leaves it where it was.
    float lastSpeed = platform->fallSpeed, lastY = platform->transform()->position().y;
    for (int i = 0; i < 60; ++i) {
        Frame();
        EXPECT_GE(platform->fallSpeed, lastSpeed);
        EXPECT_LE(platform->transform()->position().y, lastY);
        // Speed and height must change in the same frame or not at all; in a frame without a fixed
        // step both stay as they were.
        EXPECT_EQ(platform->fallSpeed > lastSpeed, platform->transform()->position().y < lastY);
        lastSpeed = platform->fallSpeed;
        lastY = platform->transform()->position().y;
    }
    // After 60 frames the speed is near 20. The 0.4 allowed is 0.02 s of acceleration, for the
    // difference between frame time and step time.
    EXPECT_NEAR(platform->fallSpeed, 20.0f * static_cast<float>(Time::time - fellAt), 0.4f);
}

TEST_F(FallingPlatformTest, OnlyPlayerBodiesStartIt) {
    Body("Crate", {1, 0.7f}, "Default");
    // 1.5 s is three times the delay, and a negative result means the flag never turned on in that
    // time.
    EXPECT_LT(RunUntilFalling(1.5f), 0.0);
}

TEST_F(FallingPlatformTest, ActivationPutsAFallenPlatformBack) {
    Body("Body", {1, 0.7f});
    ASSERT_GT(RunUntilFalling(2.0f), 0.0);
    // Half a second at 20 units per second squared is a drop of about 2.5 units, well past the
    // limit checked next.
    Seconds(0.5f);
    ASSERT_LT(platform->transform()->position().y, -1.0f);
    platform->gameObject()->SetActive(false);
    platform->gameObject()->SetActive(true);
    EXPECT_EQ(platform->transform()->localPosition(), Vector3(1, 0, 0));
    EXPECT_FALSE(platform->falling);
    EXPECT_FLOAT_EQ(platform->fallSpeed, 0.0f);
    // Shorter than the 0.5 s delay, so even a new touch right after activation could not have
    // started another fall yet.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(platform->transform()->position().y, 0.0f);
}

}  // namespace
}  // namespace tw::test

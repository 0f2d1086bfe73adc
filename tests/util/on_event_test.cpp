/*
 * Checks when an OnEvent component fires, using a subclass that only counts its triggers. A mask
 * of timing bits selects the lifecycle moments that fire, and onceOff with hasplayed limits how
 * often. Creating the object, running a scene frame and toggling the object's active state drive
 * the events, while CheckEvent is also called directly for the collision and trigger timings.
 */
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "util/on_event.h"

namespace tw {
namespace {

using Timing = OnEvent::AnimationTiming;

struct Counter : OnEvent {
    static inline int initialMask = 0;  // set before AddComponent: Awake runs inside it
    static inline bool initialOnceOff = false;
    int fired = 0;
    // Awake and OnEnable fire while AddComponent is still running, so a mask assigned to the
    // returned pointer would come too late for them. The constructor therefore takes its settings
    // from the statics.
    Counter() {
        animationPlayTimes = initialMask;
        onceOff = initialOnceOff;
    }
    void OnEventTrigger() override { ++fired; }
};

class OnEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Counter::initialMask = 0;
        Counter::initialOnceOff = false;
    }
    // Sets the statics first and creates the component second; the other order would build it with
    // the previous settings.
    Counter* Make(int mask, bool onceOff) {
        Counter::initialMask = mask;
        Counter::initialOnceOff = onceOff;
        return scene.CreateGameObject("Relay")->AddComponent<Counter>();
    }
    Scene scene;
};

TEST_F(OnEventTest, FiresOnlyOnTheEventsInItsMask) {
    struct Case {
        int mask;
        int afterCreation;
        int afterFirstFrame;
    };
    const Case cases[] = {
        {0, 0, 0},
        {static_cast<int>(Timing::Awake), 1, 1},
        {static_cast<int>(Timing::OnEnable), 1, 1},
        {static_cast<int>(Timing::Start), 0, 1},
        {Timing::Awake | Timing::Start | Timing::OnEnable, 2, 3},
        {static_cast<int>(Timing::OnTriggerEnter), 0, 0},
    };
    // The counters of earlier cases stay in the scene and keep running, but each case reads only
    // its own. With Awake, Start and OnEnable all set, two triggers come during creation and the
    // third, Start, on the first frame.
    for (const auto& c : cases) {
        Counter* e = Make(c.mask, false);
        EXPECT_EQ(e->fired, c.afterCreation) << c.mask;
        scene.Frame(0.1f);
        EXPECT_EQ(e->fired, c.afterFirstFrame) << c.mask;
    }
}

TEST_F(OnEventTest, OnceOffFiresOnceUntilDisabled) {
    // Both timings occur during creation, but the first sets hasplayed and so blocks the second.
    Counter* e = Make(Timing::Awake | Timing::OnEnable, true);
    EXPECT_EQ(e->fired, 1);
    EXPECT_TRUE(e->hasplayed);
    e->gameObject()->SetActive(false);
    EXPECT_FALSE(e->hasplayed);
    e->gameObject()->SetActive(true);
    // Reactivation raises OnEnable but not Awake, so the count goes from 1 to 2.
    EXPECT_EQ(e->fired, 2);
}

TEST_F(OnEventTest, WithoutResetOnDisableItStaysPlayed) {
    Counter* e = Make(static_cast<int>(Timing::OnEnable), true);
    e->shouldResetOnDisable = false;
    e->gameObject()->SetActive(false);
    e->gameObject()->SetActive(true);
    EXPECT_EQ(e->fired, 1);
    EXPECT_TRUE(e->hasplayed);
}

TEST_F(OnEventTest, RepeatingRelaysFireEveryTime) {
    Counter* e = Make(static_cast<int>(Timing::OnEnable), false);
    // One trigger at creation plus three reactivations makes 4. Without onceOff, hasplayed is
    // never set.
    for (int i = 0; i < 3; ++i) {
        e->gameObject()->SetActive(false);
        e->gameObject()->SetActive(true);
    }
    EXPECT_EQ(e->fired, 4);
    EXPECT_FALSE(e->hasplayed);
}

TEST_F(OnEventTest, CheckEventNeedsEveryBitOfTheTiming) {
    Counter* e = Make(Timing::OnCollisionEnter | Timing::OnTriggerExit, false);
    e->CheckEvent(Timing::OnCollisionEnter | Timing::OnTriggerExit);
    EXPECT_EQ(e->fired, 1);
    // The mask is 4 | 32 = 36 and the query 4 | 8 = 12. They share only bit 4, which is not the
    // whole query, so nothing fires.
    e->CheckEvent(Timing::OnCollisionEnter | Timing::OnCollisionExit);
    EXPECT_EQ(e->fired, 1);
    e->CheckEvent(Timing::OnTriggerExit);
    EXPECT_EQ(e->fired, 2);
    // The earlier triggers ran without onceOff and left hasplayed unset, so one more call gets
    // through and the next is blocked.
    e->onceOff = true;
    e->CheckEvent(Timing::OnTriggerExit);
    e->CheckEvent(Timing::OnTriggerExit);
    EXPECT_EQ(e->fired, 3);
}

TEST_F(OnEventTest, CopiesCarryTheSettings) {
    Scene assets("assets", Scene::Kind::Assets);
    // SetUp left the statics at 0 and false, so the settings found on the copy can only have come
    // from the original.
    auto* original = assets.CreateGameObject("Relay")->AddComponent<Counter>();
    original->animationPlayTimes = static_cast<int>(Timing::OnEnable);
    original->onceOff = true;
    original->shouldResetOnDisable = false;
    auto* copy = scene.Instantiate(original->gameObject())->GetComponent<Counter>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->animationPlayTimes, static_cast<int>(Timing::OnEnable));
    EXPECT_TRUE(copy->onceOff);
    EXPECT_FALSE(copy->shouldResetOnDisable);
    EXPECT_EQ(copy->fired, 1);  // it came alive as configured
    EXPECT_TRUE(copy->hasplayed);
}

// Masks are plain integers, so renumbering a timing would change the meaning of any mask kept as a
// number.
TEST_F(OnEventTest, TheBitsAreTheContentValues) {
    const auto& info = EnumInfoOf<Timing>();
    const std::pair<const char*, long long> expected[] = {
        {"Awake", 1}, {"Start", 2}, {"OnCollisionEnter", 4}, {"OnCollisionExit", 8},
        {"OnTriggerEnter", 16}, {"OnTriggerExit", 32}, {"OnEnable", 64},
    };
    for (const auto& [name, value] : expected) {
        // No timing has the value 0, so a lookup that writes nothing also fails the comparison
        // below.
        long long v = 0;
        EXPECT_TRUE(info.ValueOf(name, v)) << name;
        EXPECT_EQ(v, value) << name;
    }
}

}  // namespace
}  // namespace tw

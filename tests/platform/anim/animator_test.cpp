/*
 * Checks the animation system from JSON text to moved objects: controllers and clips are written
 * to a temporary data folder, loaded by name through the AnimationLibrary singleton and played by
 * an Animator on a small object tree. The tests set parameters or call Play, advance time with
 * Update or whole scene frames, then read back state names, transforms, reflected fields and the
 * calls clip events made. Others feed in broken content and check where and how often errors are
 * reported. The library, the component registry, the log and Time are global, so each fixture sets
 * up what it needs in SetUp and points the library away again in TearDown. A second fixture runs
 * the game's own controllers through the same path.
 */
#include <gtest/gtest.h>

#include "game/register.h"
#include "platform/anim/anim_library.h"
#include "platform/anim/animator.h"
#include "platform/anim/register_anim.h"
#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/gui/register_gui.h"
#include "platform/scene/invoke.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

// What clip events call in these tests.
struct EventSink : Behaviour {
    // Records event calls in order, so a test can check how often an event fired as well as which
    // arguments it passed.
    std::vector<std::string> calls;
    Color tint = Color::white();
    // A nested struct holding a list, so that tracks can be tested on dotted paths such as
    // "settings.wobble" and, with an element index, "settings.points.1.y".
    struct Settings {
        float wobble = 0;
        std::vector<Vector2> points;
        void Fields(FieldVisitor& v) {
            v("wobble", wobble);
            v("points", points);
        }
    } settings;
    // Text on purpose: BrokenTrackTargetsWarnOnceWithTheirPlace aims a track at it to get the "not
    // a number" warning.
    std::string label;
    void Ping() { calls.push_back("Ping"); }
    void Say(std::string word) { calls.push_back(word); }
    // Switches off the object whose animator is firing the event, so deactivation happens in the
    // middle of that animator's own step.
    void DisablePanel() {
        calls.push_back("DisablePanel");
        gameObject()->SetActive(false);
    }
    // The names given here are the ones tracks use in "field". Renaming one breaks the clips in
    // the JSON below at run time, not at compile time.
    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("tint", tint);
        v("settings", settings);
        v("label", label);
    }
    // Clip events find their target by these strings; a "method" that no component offers is
    // logged as an error, as FailedEventsLogOncePerEvent shows.
    static void Methods(MethodTable& m) {
        m.Add("Ping", &EventSink::Ping);
        m.Add("Say", &EventSink::Say);
        m.Add("DisablePanel", &EventSink::DisablePanel);
    }
};

// The controller most tests share. Transitions are tried in listed order, so Run comes before Fast
// when both conditions hold. Fast and Slow have no way out by themselves. Landing leaves at exit
// time 1, the end of its 0.5 s clip, while Hurt has no clip and its time counts one second per
// pass. Keys of two numbers are time and value with flat tangents. The clip "run" is not defined
// inline and comes from its own file.
const char* kPlayer = R"({
  "parameters": [{"name": "Run", "type": "Bool"}, {"name": "Speed", "type": "Float"},
                 {"name": "Lives", "type": "Int", "default": 3}, {"name": "Landing", "type": "Trigger"},
                 {"name": "Hit", "type": "Trigger"}, {"name": "AnimSpeed", "type": "Float", "default": 1}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": "idle", "transitions": [
        {"to": "Run", "conditions": [{"parameter": "Run", "mode": "True"}]},
        {"to": "Fast", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 5}]},
        {"to": "Slow", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": -1}]},
        {"to": "Last", "conditions": [{"parameter": "Lives", "mode": "Equals", "threshold": 1}]},
        {"to": "Landing", "conditions": [{"parameter": "Landing", "mode": "Trigger"}]}]},
    {"name": "Run", "clip": "run", "speedParameter": "AnimSpeed", "transitions": [
        {"to": "Idle", "conditions": [{"parameter": "Run", "mode": "False"}]}]},
    {"name": "Fast"}, {"name": "Slow"},
    {"name": "Last", "transitions": [{"to": "Idle", "conditions": [{"parameter": "Lives", "mode": "NotEquals", "threshold": 1}]}]},
    {"name": "Landing", "clip": "land", "transitions": [{"to": "Idle", "exitTime": 1}]},
    {"name": "Hurt", "transitions": [{"to": "Idle", "exitTime": 0.5, "conditions": [{"parameter": "Run", "mode": "True"}]}]}
  ],
  "anyStateTransitions": [{"to": "Hurt", "conditions": [{"parameter": "Hit", "mode": "Trigger"}]}],
  "clips": [
    {"name": "idle", "loop": true, "length": 1,
     "tracks": [{"path": "Body/Head", "field": "localPosition.y", "keys": [[0, 0], [0.5, 1], [1, 0]]}],
     "events": [{"time": 0.25, "method": "Ping"}]},
    {"name": "land", "length": 0.5,
     "tracks": [{"path": "Sparkle", "component": "GameObject", "field": "active", "keys": [[0, 1], [0.3, 0]]}],
     "events": [{"time": 0.5, "method": "Say", "args": ["landed"]}]}
  ]
})";

// Written as content/animations/run.json, so the Run state also tests clips found outside the
// controller. Four-number keys add tangents: from 1 to 0 over 2 s the slope is -0.5, and giving
// both ends of the segment that tangent makes it a straight line. The tracks without tangents ease
// in and out, but still pass the middle value at half time.
const char* kRunClip = R"({"length": 2, "loop": true,
  "tracks": [{"path": "Body", "field": "localRotation.z", "keys": [[0, 0], [2, 90]]},
             {"path": "", "component": "EventSink", "field": "tint.a", "keys": [[0, 1, 0, -0.5], [2, 0, -0.5, 0]]},
             {"path": "", "component": "EventSink", "field": "settings.wobble", "keys": [[0, 0, 1, 1], [2, 2, 1, 1]]},
             {"path": "", "component": "EventSink", "field": "settings.points.1.y", "keys": [[0, 5], [2, 7]]}]})";

// Builds Player with the children Body/Head and Sparkle, the paths the clips above name, and puts
// the EventSink and the Animator on Player itself, which an empty track path addresses.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time is global and UnscaledModeIgnoresTheTimeScale leaves timeScale at 0; without this
        // reset, tests that step by scene frames could stand still.
        Time::Reset();
        RegisterAnimComponents();
        // Must come before the controller is loaded: loading rejects a track whose component type
        // is not registered.
        ComponentRegistry::Get().Register<EventSink>("EventSink");
        dir.Write("content/animators/player.json", kPlayer);
        dir.Write("content/animations/run.json", kRunClip);
        AnimationLibrary::Get().SetDataDir(dir.path());
        // The library is shared by the whole process and remembers both loaded controllers and
        // failed lookups, so results of an earlier test must not answer for this one's files.
        AnimationLibrary::Get().Clear();
        // Marks the place in the global log from which this test counts its messages.
        logStart = LogSystem::LastSeq();

        root = scene.CreateGameObject("Player");
        body = scene.CreateGameObject("Body", root->transform());
        head = scene.CreateGameObject("Head", body->transform());
        sparkle = scene.CreateGameObject("Sparkle", root->transform());
        sink = root->AddComponent<EventSink>();
        // The run clip writes points.1.y, so the list needs an element 1 by the time that track is
        // bound; a missing element gives a warning and no animation.
        sink->settings.points = {{0, 0}, {0, 0}};
        anim = root->AddComponent<Animator>();
        anim->SetController("player");
        // A fatal failure in SetUp keeps the test body from running, so a load error shows up here
        // with its messages and not as odd state names later.
        ASSERT_TRUE(anim->hasController()) << Errors();
    }
    // Runs before the fixture's members are destroyed, so the library that outlives them stops
    // pointing at this test's folder first.
    void TearDown() override { AnimationLibrary::Get().SetDataDir({}); }

    std::string Errors() {
        std::string s;
        for (const auto& e : AnimationLibrary::Get().errors()) s += e.ToString() + "\n";
        return s;
    }
    // Looks at layer 0 only; tests with several layers check the others through the values their
    // tracks write.
    std::string State() { return anim->GetCurrentAnimatorStateInfo(0).name; }
    // Steps the whole scene, so enabled flags, active state and the time scale count. Calling
    // Update on the animator bypasses the scene and advances it by exactly the given time.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) scene.Frame(dt);
    }
    std::vector<std::string> Warnings() {
        std::vector<std::string> out;
        for (const auto& l : LogSystem::Since(logStart, LogLevel::Warning)) out.push_back(l.text);
        return out;
    }

    TempDir dir;
    Scene scene;
    // Plain pointers into the scene's tree; the fixture never deletes them.
    GameObject *root = nullptr, *body = nullptr, *head = nullptr, *sparkle = nullptr;
    EventSink* sink = nullptr;
    Animator* anim = nullptr;
    uint64_t logStart = 0;
};

// Every row starts from a fresh Idle state, sets parameters and gives the animator one short
// update, because setting a parameter does not change the state by itself.
TEST_F(AnimatorTest, ConditionsChooseTheTransition) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> set;
        const char* state;
    } cases[] = {
        {"nothing set stays", [](Animator&) {}, "Idle"},
        {"bool true", [](Animator& a) { a.SetBool("Run", true); }, "Run"},
        {"float greater", [](Animator& a) { a.SetFloat("Speed", 5.5f); }, "Fast"},
        {"float not greater at the threshold", [](Animator& a) { a.SetFloat("Speed", 5.0f); }, "Idle"},
        {"float less", [](Animator& a) { a.SetFloat("Speed", -2.0f); }, "Slow"},
        {"int equals", [](Animator& a) { a.SetInteger("Lives", 1); }, "Last"},
        {"int not equal to the threshold", [](Animator& a) { a.SetInteger("Lives", 2); }, "Idle"},
        {"trigger", [](Animator& a) { a.SetTrigger("Landing"); }, "Landing"},
        {"listed order wins", [](Animator& a) { a.SetFloat("Speed", 9); a.SetBool("Run", true); }, "Run"},
    };
    for (const auto& c : cases) {
        // Brings back the default state and the parameter defaults. Without it the "float greater"
        // row would leave the animator in Fast, which has no transitions, and the rows after it
        // would fail.
        anim->Rebind();
        c.set(*anim);
        anim->Update(0.01f);
        EXPECT_EQ(State(), c.state) << c.what;
    }
}

// Covers the two modes the table above cannot reach from Idle: False leaves Run, and NotEquals
// leaves Last once Lives goes from 1 to 0.
TEST_F(AnimatorTest, BoolFalseAndNotEqualsLeaveAgain) {
    anim->SetBool("Run", true);
    anim->Update(0.01f);
    ASSERT_EQ(State(), "Run");
    anim->SetBool("Run", false);
    anim->Update(0.01f);
    EXPECT_EQ(State(), "Idle");
    anim->SetInteger("Lives", 1);
    anim->Update(0.01f);
    ASSERT_EQ(State(), "Last");
    anim->SetInteger("Lives", 0);
    anim->Update(0.01f);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheEndOfTheClip) {
    anim->SetTrigger("Landing");
    // The update that takes a transition leaves the new state at time 0. That is why the next step
    // of 0.3 s gives 0.3 / 0.5 = 0.6 and not 0.62.
    anim->Update(0.01f);
    ASSERT_EQ(State(), "Landing");
    anim->Update(0.3f);  // 0.3 of 0.5 s
    EXPECT_EQ(State(), "Landing");
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-5f);
    // 0.3 + 0.25 = 0.55 s, beyond the clip's 0.5 s, so exit time 1 has been passed and the state
    // leaves without any condition.
    anim->Update(0.25f);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeBelowOneComesRoundEachPass) {
    // "Hurt" leaves at 0.5 of each pass, once Run is set.
    anim->SetTrigger("Hit");
    anim->Update(0.01f);
    ASSERT_EQ(State(), "Hurt");
    anim->Update(0.7f);  // past 0.5, but Run is not set
    EXPECT_EQ(State(), "Hurt");
    anim->SetBool("Run", true);
    // Going from 0.7 to 1.2 crosses no exit point, so Run being true is not enough: the conditions
    // must hold in an update that passes 0.5, 1.5 and so on. The next step, 1.2 to 1.6, passes
    // 1.5.
    anim->Update(0.5f);  // 1.2: the next exit point is 1.5
    EXPECT_EQ(State(), "Hurt");
    anim->Update(0.4f);  // 1.6
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, TriggersAreConsumedOnce) {
    anim->SetTrigger("Landing");
    EXPECT_TRUE(anim->GetBool("Landing"));  // a trigger reads as a bool
    anim->Update(0.01f);
    ASSERT_EQ(State(), "Landing");
    // Taking the transition clears the trigger in the same update; otherwise Idle would go
    // straight back to Landing after the clip.
    EXPECT_FALSE(anim->GetBool("Landing"));
    anim->Update(0.6f);
    ASSERT_EQ(State(), "Idle");
    anim->Update(0.1f);
    EXPECT_EQ(State(), "Idle");  // no second landing from the same trigger

    // A trigger nobody consumes waits; ResetTrigger clears it.
    anim->SetTrigger("Landing");
    anim->ResetTrigger("Landing");
    anim->Update(0.1f);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryStateButNotThemselves) {
    anim->SetBool("Run", true);
    anim->Update(0.01f);
    ASSERT_EQ(State(), "Run");
    anim->SetTrigger("Hit");
    anim->Update(0.01f);
    EXPECT_EQ(State(), "Hurt");
    // Run is still true here, so Hurt would leave for Idle on passing 0.5. The 0.2 and 0.01 steps
    // stay below that and keep the exit out of this check.
    anim->Update(0.2f);
    float before = anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
    anim->SetTrigger("Hit");
    anim->Update(0.01f);
    // Not restarted: the any-state transition does not go to its own state.
    EXPECT_EQ(State(), "Hurt");
    EXPECT_GT(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
    // No transition took the second Hit, so it stays set.
    EXPECT_TRUE(anim->GetBool("Hit"));
}

// An event fires when a step passes its time or ends on it, but not when a step starts on it. That
// rule keeps neighbouring steps from firing an event twice or losing it between them.
TEST_F(AnimatorTest, EventsFireOncePerPassEvenWhenAFrameJumpsOverThem) {
    // idle loops over 1 s with an event at 0.25.
    anim->Update(0.2f);
    EXPECT_TRUE(sink->calls.empty());
    anim->Update(0.1f);
    EXPECT_EQ(sink->calls.size(), 1u);
    anim->Update(0.1f);
    EXPECT_EQ(sink->calls.size(), 1u);
    anim->Update(2.0f);  // 0.4 -> 2.4 passes 1.25 and 2.25
    EXPECT_EQ(sink->calls.size(), 3u);
    // A step of no length passes nothing, so it must not repeat the last event.
    anim->Update(0.0f);
    EXPECT_EQ(sink->calls.size(), 3u);
    // The explicit time 0 is needed to rewind, because Play on the state already playing keeps its
    // time when none is given.
    anim->Play("Idle", 0, 0.0f);
    anim->Update(0.25f);  // lands exactly on the event
    EXPECT_EQ(sink->calls.size(), 4u);
    anim->Update(0.1f);   // and does not fire it again from there
    EXPECT_EQ(sink->calls.size(), 4u);
}

TEST_F(AnimatorTest, EventAtTheEndOfAOneShotFiresOnceWithArguments) {
    anim->SetTrigger("Landing");
    anim->Update(0.01f);
    // Landing was entered at time 0, so this stops at 0.45 s, just short of the event at 0.5.
    anim->Update(0.45f);
    EXPECT_TRUE(sink->calls.empty());
    // The same step reaches the state's exit time of 1, and the event at the clip's last moment
    // still has to fire, exactly once.
    anim->Update(0.05f);  // exactly at 0.5: the end
    ASSERT_EQ(sink->calls, std::vector<std::string>({"landed"}));
}

TEST_F(AnimatorTest, ClipsMoveAChildAndToggleItsActiveState) {
    // idle: Body/Head y follows 0 -> 1 -> 0 over a second with flat keys.
    anim->Update(0.25f);
    EXPECT_NEAR(head->transform()->localPosition().y, 0.5f, 1e-5f);
    anim->Update(0.25f);
    EXPECT_NEAR(head->transform()->localPosition().y, 1.0f, 1e-5f);
    anim->Update(0.75f);  // loops to 0.25
    EXPECT_NEAR(head->transform()->localPosition().y, 0.5f, 1e-5f);

    // Switched off by hand so that only the clip's first key can switch it on again.
    sparkle->SetActive(false);
    anim->Play("Landing", 0, 0.0f);
    EXPECT_TRUE(sparkle->activeSelf());  // the pose shows at once
    // Still on at 0.29 s and off at 0.31 s: an active track changes at its key at 0.3, not midway
    // between the keys.
    anim->Update(0.29f);
    EXPECT_TRUE(sparkle->activeSelf());
    anim->Update(0.02f);
    EXPECT_FALSE(sparkle->activeSelf());
}

TEST_F(AnimatorTest, TracksReachAnyReflectedField) {
    anim->SetBool("Run", true);  // else Run leaves at once
    anim->Play("Run", 0, 0.0f);
    anim->Update(1.0f);  // half of run.json's 2 s
    // Halfway through an eased turn from 0 to 90 degrees.
    EXPECT_NEAR(body->transform()->localEulerAngles().z, 45.0f, 1e-3f);
    // tint.a: 1 -> 0 with tangents -0.5 (a straight line): 0.5 halfway.
    EXPECT_NEAR(sink->tint.a, 0.5f, 1e-5f);
    // A straight line from 0 to 2 over 2 s has slope 1, so the value equals the seconds played.
    // The next track goes from 5 to 7 and is at 6 by now.
    EXPECT_NEAR(sink->settings.wobble, 1.0f, 1e-5f);
    EXPECT_NEAR(sink->settings.points[1].y, 6.0f, 1e-5f);
    // The track names element 1, so its neighbour must stay untouched.
    EXPECT_FLOAT_EQ(sink->settings.points[0].y, 0.0f);

    // The speed parameter doubles the rate.
    anim->SetFloat("AnimSpeed", 2.0f);
    // 0.25 s at double rate plays 0.5 s of a 2 s clip, which adds 0.25 to the 0.5 already reached.
    anim->Update(0.25f);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5f);
}

// Each layer's states drive their own targets: a track never writes through another track's
// binding, whichever state or layer it belongs to, also when two states share a clip.
TEST_F(AnimatorTest, LayersAndStatesKeepTheirOwnTargets) {
    // Tangents here equal the slope between the keys, so a value is its start plus slope times
    // seconds. Each track has its own slope and range, which makes a value written to the wrong
    // target stand out. Bob and BobAgain share one clip on purpose.
    dir.Write("content/animators/layered.json", R"({
      "layers": [
        {"name": "Base", "defaultState": "Bob", "states": [
            {"name": "Bob", "clip": "bob"}, {"name": "Lean", "clip": "lean"}, {"name": "BobAgain", "clip": "bob"}]},
        {"name": "Face", "defaultState": "Blink", "states": [{"name": "Still"}, {"name": "Blink", "clip": "blink"}]}],
      "clips": [
        {"name": "bob", "loop": true, "length": 1,
         "tracks": [{"path": "Body/Head", "field": "localPosition.y", "keys": [[0, 0, 4, 4], [1, 4, 4, 4]]},
                    {"path": "", "component": "EventSink", "field": "settings.wobble", "keys": [[0, 10, 4, 4], [1, 14, 4, 4]]}]},
        {"name": "lean", "length": 1,
         "tracks": [{"path": "Body", "field": "localPosition.x", "keys": [[0, 0, -2, -2], [1, -2, -2, -2]]}]},
        {"name": "blink", "loop": true, "length": 1,
         "tracks": [{"path": "Sparkle", "field": "localPosition.z", "keys": [[0, 0, 8, 8], [1, 8, 8, 8]]},
                    {"path": "", "component": "EventSink", "field": "tint.a", "keys": [[0, 1, -1, -1], [1, 0, -1, -1]]}]}]
    })");
    anim->SetController("layered");
    ASSERT_TRUE(anim->hasController()) << Errors();
    ASSERT_EQ(anim->layerCount(), 2);
    // At 0.25 s: head y is 4 * 0.25 = 1, wobble 10 + 1 = 11, sparkle z 8 * 0.25 = 2 and tint.a 1 -
    // 0.25 = 0.75. Lean is not playing, so body x stays 0.
    anim->Update(0.25f);
    EXPECT_NEAR(head->transform()->localPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(sink->settings.wobble, 11.0f, 1e-5f);
    EXPECT_NEAR(sparkle->transform()->localPosition().z, 2.0f, 1e-5f);
    EXPECT_NEAR(sink->tint.a, 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(body->transform()->localPosition().x, 0.0f);

    anim->Play("Lean", 0, 0.0f);
    // Lean reaches -2 * 0.5 = -1 on the base layer. The Face layer was not touched by Play and
    // runs on from 0.25 to 0.75, so sparkle z is 8 * 0.75 = 6.
    anim->Update(0.5f);
    EXPECT_NEAR(body->transform()->localPosition().x, -1.0f, 1e-5f);
    EXPECT_NEAR(head->transform()->localPosition().y, 1.0f, 1e-5f);  // left where bob put it
    EXPECT_NEAR(sparkle->transform()->localPosition().z, 6.0f, 1e-5f);

    // Starts halfway and shows the pose without an update: head y 2 and wobble 12, through the
    // second state that uses the bob clip.
    anim->Play("BobAgain", 0, 0.5f);
    EXPECT_NEAR(head->transform()->localPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(sink->settings.wobble, 12.0f, 1e-5f);
    anim->Play("Still", 1, 0.0f);
    // BobAgain moves on to 0.75 s, giving head y 3 and wobble 13, while the values Lean and Blink
    // wrote last stay where they were.
    anim->Update(0.25f);
    EXPECT_NEAR(head->transform()->localPosition().y, 3.0f, 1e-5f);
    EXPECT_NEAR(sparkle->transform()->localPosition().z, 6.0f, 1e-5f);  // the still state moves nothing
    EXPECT_NEAR(body->transform()->localPosition().x, -1.0f, 1e-5f);
    EXPECT_NEAR(sink->settings.wobble, 13.0f, 1e-5f);

    // Back to a controller with other tracks: its own targets again.
    anim->SetController("player");
    // Idle starts at 0 in the new controller, so head y is 0.5 after 0.25 s. Its clip has no
    // wobble track, so the 13 from before remains.
    anim->Update(0.25f);
    EXPECT_NEAR(head->transform()->localPosition().y, 0.5f, 1e-5f);
    EXPECT_NEAR(sink->settings.wobble, 13.0f, 1e-5f);
}

// Disabling stops the scene from stepping the animator but keeps its state and time, and a direct
// Update still works. Code that disables an animator to drive it by hand depends on this.
TEST_F(AnimatorTest, StepsInTheFrameUnlessDisabledThenByHand) {
    Frames(1, 0.25f);
    EXPECT_NEAR(head->transform()->localPosition().y, 0.5f, 1e-5f);
    anim->SetEnabled(false);
    Frames(2, 0.25f);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5f);
    anim->Update(0.25f);  // as a moving platform does in its fixed step
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    EXPECT_NEAR(head->transform()->localPosition().y, 1.0f, 1e-5f);
}

// With timeScale at 0 the default mode stands still. Unscaled mode takes the raw frame time but
// still applies the animator's own speed: 0.25 s * 2 is half of the 1 s clip.
TEST_F(AnimatorTest, UnscaledModeIgnoresTheTimeScale) {
    Time::timeScale = 0.0f;
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    anim->updateMode = Animator::UpdateMode::UnscaledTime;
    anim->speed = 2.0f;
    Frames(1, 0.25f);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, PlayKeepsOrSetsTheTimeAndIsNameKnowsTheLayer) {
    anim->Update(0.3f);
    anim->Play("Idle");  // already playing: keeps its time
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-5f);
    anim->Play("Idle", 0, 0.5f);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    // This controller lists its states without layers, and they end up in one layer called "Base
    // Layer". Both the bare name and the layer-qualified name match, but a mere prefix such as
    // "Idl" does not.
    EXPECT_TRUE(info.IsName("Base Layer.Idle"));
    EXPECT_FALSE(info.IsName("Idl"));
    EXPECT_FALSE(info.IsName("Run"));
}

// Game code may set a parameter every frame, so a repeated miss must not flood the log: four calls
// give two warnings, one per name, in call order.
TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing) {
    anim->SetBool("Flying", true);
    anim->SetBool("Flying", true);
    anim->Play("Swim");
    anim->Play("Swim");
    EXPECT_EQ(State(), "Idle");
    auto w = Warnings();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_NE(w[0].find("'Flying'"), std::string::npos);
    EXPECT_NE(w[1].find("'Swim'"), std::string::npos);
}

// The same operations as above, but called through InvokeMethod, where an unknown name makes the
// call fail with a message for the caller.
TEST_F(AnimatorTest, OperationsCalledByNameFailOnNamesTheControllerLacks) {
    const struct {
        const char* method;
        // The argument list. A braced nlohmann::json list becomes an object only if every element
        // is itself a pair starting with a string, so these rows are arrays.
        nlohmann::json args;
        const char* says;  // empty: succeeds
    } cases[] = {
        {"Play", {"Swim"}, "Play: the controller 'player' has no state 'Swim'"},
        {"PlayAt", {"Swim", 0.5}, "PlayAt: the controller 'player' has no state 'Swim'"},
        {"SetBool", {"Flying", true}, "SetBool: the controller 'player' has no parameter 'Flying'"},
        {"SetFloat", {"Height", 1.0}, "no parameter 'Height'"},
        {"SetInteger", {"Score", 2}, "no parameter 'Score'"},
        {"SetTrigger", {"Jump"}, "no parameter 'Jump'"},
        {"ResetTrigger", {"Jump"}, "no parameter 'Jump'"},
        {"SetInteger", {"Lives", 2}, ""},
        {"Play", {"Fast"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + std::string(" ") + c.args.dump());
        std::string error;
        // An empty "says" marks a row that must succeed, so the expected result is true exactly
        // when its first character is the terminator.
        EXPECT_EQ(InvokeMethod(root, "Animator", c.method, c.args, &error), *c.says == 0) << error;
        if (*c.says) {
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
        }
    }
    // The rows share one animator without a rebind, so this shows the effect of the last two rows,
    // the ones meant to succeed.
    EXPECT_EQ(State(), "Fast");
    EXPECT_EQ(anim->GetInteger("Lives"), 2);

    // An animator that was never given a controller fails too, and the message says that instead
    // of blaming the state name.
    Animator* bare = scene.CreateGameObject("Bare")->AddComponent<Animator>();
    std::string error;
    EXPECT_FALSE(InvokeMethod(bare->gameObject(), "", "Play", {"Idle"}, &error));
    EXPECT_NE(error.find("has no animator controller"), std::string::npos) << error;
}

// Switching the object off and on drops the current state and the parameter values, so code that
// reactivates an object has to set its parameters again.
TEST_F(AnimatorTest, DeactivationStartsAgainFromTheDefaultState) {
    anim->SetBool("Run", true);
    anim->Update(0.01f);
    ASSERT_EQ(State(), "Run");
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(anim->GetBool("Run"));
    EXPECT_EQ(anim->GetInteger("Lives"), 3);  // back to its default
}

// A panel: "On" and "Off" states; the Off clip ends by calling DisablePanel.
const char* kPanel = R"({
  "states": [{"name": "OffIdle"}, {"name": "On", "clip": "panel_on"}, {"name": "Off", "clip": "panel_off"}],
  "defaultState": "OffIdle",
  "clips": [
    {"name": "panel_on", "length": 0.25, "tracks": [{"component": "EventSink", "field": "tint.a", "keys": [[0, 0], [0.25, 1]]}]},
    {"name": "panel_off", "length": 0.25, "tracks": [{"component": "EventSink", "field": "tint.a", "keys": [[0, 1], [0.25, 0]]}],
     "events": [{"time": 0.25, "method": "DisablePanel"}]}]})";

// The usual way a panel closes: the Off clip fades it out, then its last event deactivates the
// object that is playing it. The tracks give no path and so act on the panel itself, not on the
// fixture's Player.
TEST_F(AnimatorTest, PanelClosesItselfFromItsOffClipOnce) {
    dir.Write("content/animators/panel.json", kPanel);
    GameObject* panel = scene.CreateGameObject("Panel");
    auto* ps = panel->AddComponent<EventSink>();
    auto* pa = panel->AddComponent<Animator>();
    pa->SetController("panel");
    pa->Play("On", 0, 0.0f);
    // 0.3 s, longer than the 0.25 s clip; a clip that does not loop holds its last key, so the
    // alpha stays at 1.
    Frames(3);
    EXPECT_NEAR(ps->tint.a, 1.0f, 1e-5f);
    pa->Play("Off", 0, 0.0f);
    Frames(1);
    EXPECT_TRUE(panel->activeSelf());
    Frames(5);  // the frame that reaches the end deactivates it; later frames do not step it
    EXPECT_FALSE(panel->activeSelf());
    // One call although more frames followed. The alpha of 0 below shows that the final pose was
    // written in spite of the deactivation.
    EXPECT_EQ(ps->calls, std::vector<std::string>({"DisablePanel"}));
    EXPECT_NEAR(ps->tint.a, 0.0f, 1e-5f);
    panel->SetActive(true);
    // Coming back in OffIdle, which has no clip, matters: resuming Off at its end could close the
    // panel again.
    EXPECT_EQ(pa->GetCurrentAnimatorStateInfo(0).name, "OffIdle");
}

TEST_F(AnimatorTest, LoadsFromSceneContentByControllerName) {
    dir.Write("content/project.json", R"({"layers": ["Default"], "tags": ["Untagged"]})");
    Content content(dir.path());
    ASSERT_TRUE(content.LoadProject());
    // Hero repeats the Body/Head path the idle clip moves, and has its own EventSink because that
    // clip calls Ping at 0.25 s, the time this test reaches.
    nlohmann::json node = nlohmann::json::parse(R"({"name": "Hero",
        "components": [{"type": "EventSink"}, {"type": "Animator", "controller": "player", "speed": 0.5}],
        "children": [{"name": "Body", "children": [{"name": "Head"}]}]})");
    GameObject* hero = content.BuildObject(scene, node, "test");
    ASSERT_NE(hero, nullptr);
    auto* a = hero->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Idle");
    // Two frames of 0.25 s at speed 0.5.
    Frames(2, 0.25f);  // at half speed: 0.25 s of the clip
    EXPECT_NEAR(hero->transform()->Find("Body/Head")->localPosition().y, 0.5f, 1e-5f);
}

// A track whose object, channel, field type or list index does not fit still loads, since that
// depends on the object the animator sits on. The mismatch shows when it is bound: one warning per
// track, in track order, not repeated by the second update.
TEST_F(AnimatorTest, BrokenTrackTargetsWarnOnceWithTheirPlace) {
    const char* text = R"({"states": [{"name": "A", "clip": "bad"}],
      "clips": [{"name": "bad", "length": 1, "tracks": [
        {"path": "Nowhere", "field": "localPosition.x", "keys": [[0, 1]]},
        {"path": "", "field": "localPosition.w", "keys": [[0, 1]]},
        {"path": "", "component": "EventSink", "field": "label", "keys": [[0, 1]]},
        {"path": "", "component": "EventSink", "field": "settings.points.7.x", "keys": [[0, 1]]}]}]})";
    dir.Write("content/animators/bad.json", text);
    anim->SetController("bad");
    ASSERT_TRUE(anim->hasController()) << Errors();
    anim->Update(0.1f);
    anim->Update(0.1f);
    auto w = Warnings();
    ASSERT_EQ(w.size(), 4u);
    EXPECT_NE(w[0].find("content/animators/bad.json: /clips/0/tracks/0: no object at 'Nowhere'"), std::string::npos) << w[0];
    EXPECT_NE(w[1].find("/clips/0/tracks/1: Transform.localPosition.w: localPosition has no channel 'w'"), std::string::npos) << w[1];
    EXPECT_NE(w[2].find("label is a text, not a number"), std::string::npos) << w[2];
    EXPECT_NE(w[3].find("points has no element 7"), std::string::npos) << w[3];
}

TEST_F(AnimatorTest, FailedEventsLogOncePerEvent) {
    const char* text = R"({"states": [{"name": "A", "clip": "c"}],
      "clips": [{"name": "c", "length": 1, "loop": true, "events": [{"time": 0.5, "method": "Nope"}]}]})";
    dir.Write("content/animators/events.json", text);
    anim->SetController("events");
    // Passes the event three times, at 0.5, 1.5 and 2.5, yet a single error is expected.
    anim->Update(3.0f);
    auto errors = LogSystem::Since(logStart, LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("content/animators/events.json: /clips/0/events/0"), std::string::npos);
    EXPECT_NE(errors[0].text.find("no operation 'Nope'"), std::string::npos);
}

// One row of broken content. The path is a JSON pointer to the offending value, or a line and
// column when the text does not parse at all. The fragment needs to be only part of the message,
// so the wording around it may change.
struct BadController {
    const char* what;
    const char* text;
    const char* path;
    const char* fragment;
};

// Inherits the whole AnimatorTest setup, so EventSink is registered and the data folder exists
// before each row is written.
class AnimatorContentErrors : public AnimatorTest, public ::testing::WithParamInterface<BadController> {};

TEST_P(AnimatorContentErrors, NameFileAndPath) {
    const BadController& c = GetParam();
    dir.Write("content/animators/broken.json", c.text);
    // Leaves only the errors of this load, so the count compared at the end belongs to this file.
    AnimationLibrary::Get().ClearErrors();
    EXPECT_EQ(AnimationLibrary::Get().Controller("broken"), nullptr);
    // One load may report several problems; it is enough that one of them matches the file, the
    // path and the message fragment together.
    bool found = false;
    for (const auto& e : AnimationLibrary::Get().errors())
        found |= e.file == "content/animators/broken.json" && e.path == c.path &&
                 e.message.find(c.fragment) != std::string::npos;
    EXPECT_TRUE(found) << c.what << "\n" << Errors();
    // Asking again gives the same answer without a second message.
    size_t n = AnimationLibrary::Get().errors().size();
    EXPECT_EQ(AnimationLibrary::Get().Controller("broken"), nullptr);
    EXPECT_EQ(AnimationLibrary::Get().errors().size(), n);
}

// Paths follow the shape of the file: states at the top level give "/states/...", states inside a
// layer "/layers/0/states/...". In the syntax row the second line is indented by two, which puts
// the comma in column 15 and the unexpected bracket in column 16.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimatorContentErrors,
    ::testing::Values(
        BadController{"syntax", "{\"states\": [\n  {\"name\": \"A\",]}", "line 2, column 16", "parse error"},
        BadController{"unknown field", R"({"states": [{"name": "A", "clipp": "x"}]})", "/states/0/clipp", "unknown field"},
        BadController{"missing target", R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]})",
                      "/states/0/transitions/0/to", "no state named 'B'"},
        BadController{"unknown parameter",
                      R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Run"}]}]}]})",
                      "/states/0/transitions/0/conditions/0/parameter", "no parameter named 'Run'"},
        BadController{"mode does not fit the type",
                      R"({"parameters": [{"name": "Run", "type": "Bool"}], "states": [{"name": "A", "transitions":
                          [{"to": "A", "conditions": [{"parameter": "Run", "mode": "Greater"}]}]}]})",
                      "/states/0/transitions/0/conditions/0/mode", "not a float or int"},
        BadController{"unknown mode",
                      R"({"parameters": [{"name": "Run", "type": "Bool"}], "states": [{"name": "A", "transitions":
                          [{"to": "A", "conditions": [{"parameter": "Run", "mode": "Maybe"}]}]}]})",
                      "/states/0/transitions/0/conditions/0/mode", "unknown AnimatorConditionMode 'Maybe'"},
        BadController{"transition that can never fire", R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
                      "/states/0/transitions/0", "conditions or an exit time"},
        BadController{"missing clip", R"({"layers": [{"states": [{"name": "A"}, {"name": "B", "clip": "nothing"}]}]})",
                      "/layers/0/states/1/clip", "no clip named 'nothing'"},
        BadController{"bad default", R"({"defaultState": "Z", "states": [{"name": "A"}]})", "/defaultState",
                      "no state named 'Z'"},
        BadController{"parameter default of the wrong kind",
                      R"({"parameters": [{"name": "On", "type": "Bool", "default": 1}], "states": [{"name": "A"}]})",
                      "/parameters/0/default", "true or false"},
        BadController{"inline clip track with no keys",
                      R"({"states": [{"name": "A", "clip": "c"}], "clips": [{"name": "c", "tracks": [{"field": "localScale.x"}]}]})",
                      "/clips/0/tracks/0/keys", "at least one key"},
        BadController{"unknown component type",
                      R"({"states": [{"name": "A", "clip": "c"}], "clips": [{"name": "c", "tracks":
                          [{"component": "Wobbler", "field": "x", "keys": [[0, 0]]}]}]})",
                      "/clips/0/tracks/0/component", "unknown component type 'Wobbler'"},
        BadController{"event after the end",
                      R"({"states": [{"name": "A", "clip": "c"}], "clips": [{"name": "c", "length": 1, "events":
                          [{"time": 0.2, "method": "Ping"}, {"time": 2, "method": "Ping"}]}]})",
                      "/clips/0/events/1/time", "after the end"},
        BadController{"duplicate state", R"({"states": [{"name": "A"}, {"name": "A"}]})", "/states/1/name",
                      "appears twice"}));

// A bad clip gives two errors in this order: the cause under the clip's own file, then the state
// that uses it, pointing to that file. The controller fails as a whole.
TEST_F(AnimatorTest, ClipFileErrorsNameTheClipFile) {
    dir.Write("content/animations/wobbly.json", R"({"length": "long"})");
    dir.Write("content/animators/uses_wobbly.json", R"({"states": [{"name": "A", "clip": "wobbly"}]})");
    AnimationLibrary::Get().ClearErrors();
    EXPECT_EQ(AnimationLibrary::Get().Controller("uses_wobbly"), nullptr);
    const auto& errors = AnimationLibrary::Get().errors();
    ASSERT_EQ(errors.size(), 2u) << Errors();
    EXPECT_EQ(errors[0].ToString(), "content/animations/wobbly.json: /length: expected a number");
    EXPECT_EQ(errors[1].ToString(), "content/animators/uses_wobbly.json: /states/0/clip: the clip 'wobbly' has errors (see its file)");
}

TEST_F(AnimatorTest, ClearAndResetForgetWhatWasLoadedAndMissed) {
    AnimationLibrary& lib = AnimationLibrary::Get();
    // This miss is remembered, so the file written next stays invisible until Clear drops both the
    // cached result and the error.
    EXPECT_EQ(lib.Controller("late"), nullptr);
    dir.Write("content/animators/late.json", R"({"states": [{"name": "A"}]})");
    EXPECT_EQ(lib.Controller("late"), nullptr);  // misses are remembered: no file checks per lookup
    ASSERT_FALSE(lib.errors().empty());
    lib.Clear();
    EXPECT_TRUE(lib.errors().empty());
    EXPECT_NE(lib.Controller("late"), nullptr);

    // Pointed at another folder, nothing of the first one shows: not its controllers, not its errors.
    EXPECT_EQ(lib.Controller("missing"), nullptr);
    TempDir other;
    other.Write("content/animators/player.json", R"({"states": [{"name": "Only"}]})");
    // No Clear here: changing the folder alone must drop the cached player controller and the
    // error left by "missing". Both folders have a "player", and the state name "Only" shows which
    // one was read.
    lib.SetDataDir(other.path());
    EXPECT_TRUE(lib.errors().empty()) << Errors();
    auto player = lib.Controller("player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->layers[0].states[0].name, "Only");

    // Reset: as made, following the current content again.
    TempDir third;
    // Becomes the current content, whose folder the library follows after Reset. The folder is
    // empty, so looking up "player" must fail with one error, which also shows that no older copy
    // was served.
    Content content(third.path());
    lib.Reset();
    EXPECT_EQ(lib.DataDir(), third.path());
    EXPECT_EQ(lib.Controller("player"), nullptr);
    ASSERT_EQ(lib.errors().size(), 1u) << Errors();
    EXPECT_EQ(lib.errors()[0].file, "content/animators/player.json");
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

// The game's own controllers and clips.
class GameAnimations : public ::testing::Test {
protected:
    // Same order as in AnimatorTest: component types first, then the folder, then a clean cache.
    // The data here is the game's real content, at a path set by the build.
    void SetUp() override {
        Time::Reset();
        // The game's clips may animate any of its components.
        RegisterGameComponents();
        AnimationLibrary::Get().SetDataDir(TW_TEST_DATA_DIR);
        AnimationLibrary::Get().Clear();
    }
    void TearDown() override { AnimationLibrary::Get().SetDataDir({}); }
    Scene scene;
};

// Any error in the shipped animations fails this test, with the full list printed. The lookups by
// name also make sure that these five controllers still exist under the names given here.
TEST_F(GameAnimations, AllLoadClean) {
    bool ok = AnimationLibrary::Get().LoadAll();
    std::string s;
    for (const auto& e : AnimationLibrary::Get().errors()) s += e.ToString() + "\n";
    EXPECT_TRUE(ok) << s;
    for (const char* name : {"panel", "player", "counter_pop", "flash", "moving_platform"})
        EXPECT_NE(AnimationLibrary::Get().Controller(name), nullptr) << name;
}

// Follows the shipped player controller through run, jump and landing. Changing its state names,
// parameters or timings can fail this test without any code change.
TEST_F(GameAnimations, PlayerRunsJumpsAndLands) {
    GameObject* art = scene.CreateGameObject("Art");
    auto* a = art->AddComponent<Animator>();
    a->SetController("player");
    ASSERT_TRUE(a->hasController());
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    a->SetBool("Run", true);
    a->Update(0.02f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Running"));
    a->SetBool("Jump", true);
    a->SetFloat("AnimSpeed", 1);
    a->Update(0.02f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Jumping"));
    a->Update(0.3f);
    EXPECT_GT(art->transform()->localScale().y, 1.0f);  // stretched in the air
    // Both are set before one update, so the animator sees the landing trigger and the end of the
    // jump together.
    a->SetTrigger("Landing");
    a->SetBool("Jump", false);
    a->Update(0.02f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Landing"));
    EXPECT_FALSE(a->GetBool("Landing"));
    // Run has been true since the first step, so once Landing is over the player is back in
    // Running and does not rest in Idle.
    a->Update(0.3f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Running"));
}

}  // namespace
}  // namespace tw::test

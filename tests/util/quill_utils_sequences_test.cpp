/*
 * Checks the coroutine helpers of QuillUtils: timer loops, waits, delays and repeaters. A host
 * behaviour in a scene runs each sequence, Step advances the scene by frames of dt seconds, and
 * the record and finish callbacks log progress values and completions. StartCoroutine runs a
 * sequence at once up to its first wait, so the starting step may already call back or even end
 * the sequence. Starting before or after a first frame therefore changes the timing, and the tests
 * choose between the two on purpose.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/random.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "util/quill_utils.h"

namespace tw {
namespace {

// Has no behaviour of its own; sequences need a component to run on and stop when its object is
// deactivated.
struct Host : Behaviour {};

class QuillSequencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Random::InitState(99);
        host = scene.CreateGameObject("Host")->AddComponent<Host>();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Frame(dt);
    }
    // Runs one frame first so the starting step sees a frame time, as it does in play.
    SequenceHandle StartAfterAFrame(Sequence s) {
        // Without this frame the starting step would find no elapsed time, and the values would
        // all come one frame later.
        Step();
        return host->StartCoroutine(std::move(s));
    }
    bool Running(SequenceHandle h) { return scene.sequences().IsRunning(h); }

    // Tests change this before stepping. Those that must land exactly on a time use 0.25, which
    // adds up without rounding error, as does its half.
    float dt = 0.3f;
    Scene scene;
    Host* host = nullptr;
    std::vector<float> values;
    int finished = 0;
    // Both callbacks capture the fixture, so whatever a sequence reports ends up in the fields
    // above.
    QuillUtils::ProgressAction record = [this](float v) { values.push_back(v); };
    QuillUtils::Action finish = [this] { ++finished; };
};

void ExpectValues(const std::vector<float>& got, const std::vector<float>& want) {
    // A size mismatch leaves only this helper, before the loop can read past the shorter list; the
    // calling test carries on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << "value " << i;
}

// ---- TimerLoop ----------------------------------------------------------------------------------

TEST_F(QuillSequencesTest, TimerLoopWithFinishNeverReportsTheFinalValue) {
    struct Case {
        bool countDown;
        std::vector<float> expected;
    };
    const Case cases[] = {{false, {0.3f, 0.6f, 0.9f}}, {true, {0.7f, 0.4f, 0.1f}}};
    for (const auto& c : cases) {
        values.clear();
        finished = 0;
        // The steps come at 0.3, 0.6, 0.9 and 1.2 s. The fourth is past the time, so finish is
        // called in place of a progress report. Counting down reports one minus the same
        // fractions.
        SequenceHandle h = StartAfterAFrame(QuillUtils::TimerLoop(1.0f, record, finish, c.countDown));
        ExpectValues(values, {c.expected[0]});  // the first step already holds one frame's time
        Step(2);
        ExpectValues(values, c.expected);
        EXPECT_EQ(finished, 0);
        Step();  // 1.2 s: over the time
        ExpectValues(values, c.expected);
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(Running(h));
        Step(3);
        EXPECT_EQ(finished, 1);
    }
}

// A loop whose time is used up by the starting step ends in that step, inside StartCoroutine.
TEST_F(QuillSequencesTest, SequencesMayEndInTheStepThatStartsThem) {
    // The frame before the start lasted 0.3 s, which already exceeds 0.1 s, so finish runs and no
    // progress is reported.
    StartAfterAFrame(QuillUtils::TimerLoop(0.1f, record, finish));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(values.empty());
    // The form without finish still reports its end value, here 0 because it counts down.
    host->StartCoroutine(QuillUtils::TimerLoop(0.0f, record, true));
    ExpectValues(values, {0.0f});
    // The condition holds from the start, so finish is called at once and the empty action is not
    // needed. The delay below ends the same way through its skip predicate.
    host->StartCoroutine(QuillUtils::RepeatTilCondition(nullptr, [] { return true; }, finish));
    host->StartCoroutine(QuillUtils::Delay(5.0f, finish, nullptr, [] { return true; }));
    EXPECT_EQ(finished, 3);
    Step(2);
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(scene.sequences().Count(), 0u);
}

TEST_F(QuillSequencesTest, TimerLoopWithFinishAcceptsAnyCallable) {
    bool done = false;
    // The progress callback may be null. The loop reaches 0.3 s in the starting step and 0.6 s in
    // the next, which is past 0.5 s.
    StartAfterAFrame(QuillUtils::TimerLoop(0.5f, nullptr, [&done] { done = true; }));
    Step();
    EXPECT_TRUE(done);
}

TEST_F(QuillSequencesTest, TimerLoopWithoutFinishEndsOnTheExactEndValue) {
    StartAfterAFrame(QuillUtils::TimerLoop(1.0f, record, true));
    // More steps than the loop needs, to show that nothing is reported after the end value.
    Step(5);
    // 1 - 1.2 would be -0.2: the last report is exactly 0 instead.
    ASSERT_EQ(values.size(), 4u);
    ExpectValues(values, {0.7f, 0.4f, 0.1f, 0.0f});
    EXPECT_EQ(values.back(), 0.0f);

    values.clear();
    StartAfterAFrame(QuillUtils::TimerLoop(1.0f, record));
    Step(5);
    ExpectValues(values, {0.3f, 0.6f, 0.9f, 1.0f});
    EXPECT_EQ(values.back(), 1.0f);
}

TEST_F(QuillSequencesTest, TimerLoopFollowsTheTimeScale) {
    Time::timeScale = 0.5f;
    // At half speed a frame counts as 0.15 s, a quarter of 0.6 s.
    StartAfterAFrame(QuillUtils::TimerLoop(0.6f, record));
    Step(2);
    ExpectValues(values, {0.25f, 0.5f, 0.75f});
}

TEST_F(QuillSequencesTest, TimerLoopIgnoringTheTimeScaleRunsWhilePaused) {
    Time::timeScale = 0.0f;
    // With a time scale of 0 the scaled frame time is 0 too, so these values can only come from
    // unscaled time: 0.3 / 0.6 and 0.6 / 0.6.
    StartAfterAFrame(QuillUtils::TimerLoopIgnoreTimescale(0.6f, record));
    Step();
    ExpectValues(values, {0.5f, 1.0f});
}

TEST_F(QuillSequencesTest, TimerLoopEndsWithItsHost) {
    StartAfterAFrame(QuillUtils::TimerLoop(1.0f, record, finish));
    // Deactivating the object drops the sequence for good. Reactivating it does not resume the
    // loop, and finish is not called.
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    Step(5);
    EXPECT_EQ(values.size(), 1u);
    EXPECT_EQ(finished, 0);
}

TEST_F(QuillSequencesTest, PausableTimerLoopHoldsWhilePausedAndCancelsSilently) {
    bool paused = false, cancelled = false;
    StartAfterAFrame(QuillUtils::PausableTimerLoop(
        1.0f, record, finish, [&] { return cancelled; }, [&] { return paused; }));
    // Three paused frames add no time, so the next running frame goes on from 0.3 to 0.6.
    paused = true;
    Step(3);
    ExpectValues(values, {0.3f});
    paused = false;
    Step();
    ExpectValues(values, {0.3f, 0.6f});
    // Cancelling ends the loop without a last value and without finish, unlike the stop condition
    // of TimerLoopWithCondition.
    cancelled = true;
    Step(5);
    ExpectValues(values, {0.3f, 0.6f});
    EXPECT_EQ(finished, 0);
}

TEST_F(QuillSequencesTest, TimerLoopWithConditionEndsEarlyThroughFinish) {
    bool stop = false;
    StartAfterAFrame(QuillUtils::TimerLoopWithCondition(10.0f, record, [&] { return stop; }, finish));
    Step();
    // Each frame is 0.3 / 10 = 0.03 of the time. The stop condition ends the loop before a third
    // value is reported, but still calls finish.
    stop = true;
    Step();
    ExpectValues(values, {0.03f, 0.06f});
    EXPECT_EQ(finished, 1);
}

// ---- waits --------------------------------------------------------------------------------------

TEST_F(QuillSequencesTest, WaitForConditionWaitsAFrameEvenWhenAlreadyTrue) {
    int checks = 0;
    // The condition is not looked at in the starting step, so even one that already holds delays
    // finish by a frame.
    SequenceHandle h = host->StartCoroutine(QuillUtils::WaitForCondition(
        [&] {
            ++checks;
            return true;
        },
        finish, 100.0f));
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(Running(h));
    Step();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(Running(h));
}

TEST_F(QuillSequencesTest, WaitForConditionGivesUpAfterMaxTimeOfGameTime) {
    dt = 0.25f;
    Time::timeScale = 0.5f;  // 0.125 s of game time per frame
    host->StartCoroutine(QuillUtils::WaitForCondition([] { return false; }, finish, 0.5f));
    // Three frames make 0.375 s and the fourth reaches the limit of 0.5 s, where finish is called
    // although the condition never held.
    Step(3);
    EXPECT_EQ(finished, 0);
    Step();
    EXPECT_EQ(finished, 1);
}

TEST_F(QuillSequencesTest, WaitForConditionFinishesOnTheFrameTheConditionTurns) {
    bool ready = false;
    host->StartCoroutine(QuillUtils::WaitForCondition([&] { return ready; }, finish));
    Step(4);
    EXPECT_EQ(finished, 0);
    ready = true;
    Step();
    EXPECT_EQ(finished, 1);
}

TEST_F(QuillSequencesTest, DelayWaitsScaledGameTime) {
    struct Case {
        float timeScale;
        int framesBefore;  // frames that pass without the call
    };
    dt = 0.25f;
    // At full speed the 0.5 s are reached on the second frame, at half speed on the fourth.
    for (const Case c : {Case{1.0f, 1}, Case{0.5f, 3}}) {
        Time::timeScale = c.timeScale;
        finished = 0;
        host->StartCoroutine(QuillUtils::Delay(0.5f, finish));
        Step(c.framesBefore);
        EXPECT_EQ(finished, 0) << c.timeScale;
        Step();
        EXPECT_EQ(finished, 1) << c.timeScale;
    }
}

TEST_F(QuillSequencesTest, DelayWithPredicatesDiscountsPausesAndCanBeSkipped) {
    dt = 0.25f;
    bool paused = false, skip = false;
    host->StartCoroutine(QuillUtils::Delay(0.5f, finish, [&] { return paused; }, [&] { return skip; }));
    Step();
    paused = true;
    // These four frames last a full second but do not count. The delay stands at 0.25 s and
    // completes on the next running frame.
    Step(4);
    EXPECT_EQ(finished, 0);
    paused = false;
    Step();
    EXPECT_EQ(finished, 1);

    finished = 0;
    // The delay is far longer than the test, so only the skip predicate can end it.
    host->StartCoroutine(QuillUtils::Delay(100.0f, finish, nullptr, [&] { return skip; }));
    Step(2);
    EXPECT_EQ(finished, 0);
    skip = true;
    Step();
    EXPECT_EQ(finished, 1);
}

TEST_F(QuillSequencesTest, NextFrameRunsOnceOnTheFollowingFrame) {
    host->StartCoroutine(QuillUtils::NextFrame(finish));
    EXPECT_EQ(finished, 0);
    Step();
    EXPECT_EQ(finished, 1);
    Step(2);
    EXPECT_EQ(finished, 1);
}

TEST_F(QuillSequencesTest, NextEndOfFrameRunsAfterTheLateUpdates) {
    struct Late : Behaviour {
        std::vector<std::string>* seen = nullptr;
        void LateUpdate() override { seen->push_back("late"); }
    };
    std::vector<std::string> seen;
    scene.CreateGameObject("Late")->AddComponent<Late>()->seen = &seen;
    host->StartCoroutine(QuillUtils::NextEndOfFrame([&] { seen.push_back("end"); }));
    Step(2);
    // The callback falls between the late updates of the first and second frame: after all updates
    // of the frame it was started in front of, and only once.
    EXPECT_EQ(seen, (std::vector<std::string>{"late", "end", "late"}));
}

TEST_F(QuillSequencesTest, RepeatersRunUntilTheirCondition) {
    int calls = 0;
    bool stop = false;
    host->StartCoroutine(QuillUtils::RepeatTilCondition([&] { ++calls; }, [&] { return stop; }, finish));
    // The action runs once in the starting step and once on each of these frames. The condition
    // then ends the repetition before a fourth call.
    Step(2);
    stop = true;
    Step(2);
    EXPECT_EQ(calls, 3);  // at the start and on two frames
    EXPECT_EQ(finished, 1);

    dt = 0.25f;
    calls = 0;
    stop = false;
    host->StartCoroutine(QuillUtils::RepeatIntervalTilCondition(0.5f, [&] { ++calls; }, [&] { return stop; }));
    Step(4);  // one second: the start and two intervals
    EXPECT_EQ(calls, 3);
    stop = true;
    Step(4);
    EXPECT_EQ(calls, 3);
}

TEST_F(QuillSequencesTest, WaitForConditionForFramesNeedsAnUnbrokenRun) {
    bool on = true;
    host->StartCoroutine(QuillUtils::WaitForConditionForFrames([&] { return on; }, 3, finish));
    Step();
    // One frame off sets the count back to zero. The earlier frame is lost, and three new ones in
    // a row are needed.
    on = false;
    Step();
    on = true;
    Step(2);
    EXPECT_EQ(finished, 0);
    Step();
    EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace tw

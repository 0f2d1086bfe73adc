/*
 * Drives coroutine sequences frame by frame and checks when they step, wait, stop and free their
 * state. The fixture owns a Scene with one Host; starting a sequence runs it to its first wait,
 * and each Step then advances the scene by whole frames. The coroutines report through pointers to
 * test locals, so those locals must outlive the sequences that write to them. Handles and the
 * count in scene.sequences() show whether a sequence is still alive.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/base/log.h"
#include "platform/scene/time.h"
#include "support/recorder.h"

namespace tw::test {
namespace {

struct Host : Behaviour {};

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        host = scene.CreateGameObject("Host")->AddComponent<Host>();
    }
    // With the default dt, sixty steps make one second of unscaled time.
    void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) scene.Frame(dt);
    }
    Scene scene;
    Host* host = nullptr;
};

// With three steps n is 1 at the start, 2 and 3 after the next two frames, and 103 on the third,
// when the loop ends and the coroutine finishes.
Sequence CountFrames(int* n, int steps) {
    for (int i = 0; i < steps; ++i) {
        ++*n;
        co_await WaitNextFrame{};
    }
    *n += 100;
}

TEST_F(SequenceTest, FirstStepRunsAtOnceThenOnePerFrame) {
    int n = 0;
    SequenceHandle h = host->StartCoroutine(CountFrames(&n, 3));
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(scene.sequences().IsRunning(h));
    Step();
    EXPECT_EQ(n, 2);
    Step(2);
    EXPECT_EQ(n, 103);
    EXPECT_FALSE(scene.sequences().IsRunning(h));
    EXPECT_EQ(scene.sequences().Count(), 0u);
}

// The inner sequence is taken by value and moved into the wait, so the outer one owns it and sets
// the flag only after it has ended.
Sequence Flag(bool* done, Sequence inner) {
    co_await std::move(inner);
    *done = true;
}
Sequence Sleep(float seconds, bool real, int* stage) {
    *stage = 1;
    if (real) co_await WaitRealSeconds{seconds};
    else co_await WaitSeconds{seconds};
    *stage = 2;
}

TEST_F(SequenceTest, ScaledAndRealWaitsAndNesting) {
    // At half speed 31 frames are about 0.517 real seconds but 0.258 of game time; 62 frames bring
    // game time to about 0.517, past the 0.5 wait.
    Time::timeScale = 0.5f;
    int scaledStage = 0, realStage = 0;
    bool scaledDone = false;
    host->StartCoroutine(Flag(&scaledDone, Sleep(0.5f, false, &scaledStage)));
    host->StartCoroutine(Sleep(0.5f, true, &realStage));
    Step(31);  // just over half a real second: a quarter of game time
    EXPECT_EQ(realStage, 2);
    EXPECT_EQ(scaledStage, 1);
    EXPECT_FALSE(scaledDone);
    Step(31);
    EXPECT_EQ(scaledStage, 2);
    EXPECT_TRUE(scaledDone);  // the outer sequence went on once the inner one ended
}

TEST_F(SequenceTest, WaitUntilChecksFromTheNextFrameAndEndOfFrameRunsLate) {
    struct Late : Behaviour {
        std::vector<std::string>* seen;
        void LateUpdate() override { seen->push_back("late"); }
    };
    std::vector<std::string> seen;
    scene.CreateGameObject("L")->AddComponent<Late>()->seen = &seen;
    int checks = 0;
    bool ready = true;
    auto waiter = [&]() -> Sequence {
        co_await WaitUntil{[&] { ++checks; return ready; }};
        seen.push_back("until");
        co_await WaitEndOfFrame{};
        seen.push_back("endofframe");
    };
    host->StartCoroutine(HostLambda(waiter));
    EXPECT_EQ(checks, 0);  // already true, but not tested in the starting frame
    Step();
    EXPECT_EQ(checks, 1);
    // One frame shows the whole order: the condition is tested before LateUpdate, and the
    // end-of-frame wait resumes after it.
    EXPECT_EQ(seen, (std::vector<std::string>{"until", "late", "endofframe"}));
}

Sequence Forever(int* n) {
    struct Guard {
        int* destroyed;
        ~Guard() { ++*destroyed; }
    };
    // The guard counts in the element after n, so callers pass an array of two. Its destructor
    // runs when the suspended coroutine is destroyed, which is how the tests see that locals were
    // released.
    Guard g{n + 1};
    for (;;) {
        ++*n;
        co_await WaitNextFrame{};
    }
}

TEST_F(SequenceTest, StopsWithItsHost) {
    struct Case {
        const char* what;
        std::function<void(Scene&, Host*)> end;
        // The first step comes from StartCoroutine and the second from the Step before the host is
        // ended, hence 2 for an end that takes effect at once.
        int steps;  // a deferred destroy lets the sequence step once more in that frame
    };
    const Case cases[] = {
        {"disabled", [](Scene&, Host* h) { h->SetEnabled(false); }, 2},
        {"deactivated", [](Scene&, Host* h) { h->gameObject()->SetActive(false); }, 2},
        {"parent deactivated",
         [](Scene& s, Host* h) {
             GameObject* p = s.CreateGameObject("Parent");
             h->transform()->SetParent(p->transform());
             p->SetActive(false);
         },
         2},
        {"destroyed", [](Scene& s, Host* h) { s.Destroy(h->gameObject()); }, 3},
        {"destroyed at once", [](Scene& s, Host* h) { s.DestroyImmediate(h->gameObject()); }, 2},
        {"stopped all", [](Scene&, Host* h) { h->StopAllCoroutines(); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Host* h = scene.CreateGameObject("H")->AddComponent<Host>();
        int state[2] = {0, 0};  // steps, guard destructions
        h->StartCoroutine(Forever(state));
        Step();
        c.end(scene, h);
        Step(3);
        EXPECT_EQ(state[0], c.steps);
        EXPECT_EQ(state[1], 1);  // the frame was destroyed cleanly, locals included
    }
    EXPECT_EQ(scene.sequences().Count(), 0u);
}

TEST_F(SequenceTest, StopOneLeavesTheOthers) {
    int a[2] = {0, 0}, b[2] = {0, 0};
    SequenceHandle ha = host->StartCoroutine(Forever(a));
    host->StartCoroutine(Forever(b));
    host->StopCoroutine(ha);
    Step(2);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a[1], 1);
    // One step at the start plus two frames; stopping a did not disturb it.
    EXPECT_EQ(b[0], 3);
    // Its guard writes into b when destroyed. Left running, the sequence would be torn down with
    // the fixture's scene, after b is gone.
    host->StopAllCoroutines();  // before b goes out of scope
    EXPECT_EQ(b[1], 1);
}

TEST_F(SequenceTest, SequenceThatStopsOrDestroysItsOwnHostEndsCleanly) {
    int after = 0;
    // The host pointer is copied into the lambda, while after is captured by reference and
    // collects the results of both parts of the test.
    auto selfStop = [&, h = host]() -> Sequence {
        co_await WaitNextFrame{};
        h->StopAllCoroutines();  // stops this very sequence while it runs
        ++after;                 // the rest of this step still runs, then it ends
        co_await WaitNextFrame{};
        after += 100;
    };
    host->StartCoroutine(HostLambda(selfStop));
    Step(3);
    EXPECT_EQ(after, 1);

    Host* doomed = scene.CreateGameObject("Doomed")->AddComponent<Host>();
    Ref<Host> ref(doomed);
    auto selfDestroy = [&, d = doomed]() -> Sequence {
        co_await WaitNextFrame{};
        // This destroys the host while its own coroutine is on the stack, so the coroutine's state
        // must survive until the next wait. The increment below still runs, taking after from 1 to
        // 2, and the 100 is never added.
        scene.DestroyImmediate(d->gameObject());
        ++after;
        co_await WaitNextFrame{};
        after += 100;
    };
    doomed->StartCoroutine(HostLambda(selfDestroy));
    Step(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(scene.sequences().Count(), 0u);
}

TEST_F(SequenceTest, InactiveHostRefusesWithAWarning) {
    host->SetEnabled(false);
    int n = 0;
    uint64_t mark = LogSystem::LastSeq();
    SequenceHandle h = host->StartCoroutine(CountFrames(&n, 2));
    EXPECT_FALSE(h);
    // The coroutine body did not run even to its first wait.
    EXPECT_EQ(n, 0);
    auto lines = LogSystem::Since(mark, LogLevel::Warning);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("Host"), std::string::npos);
}

TEST_F(SequenceTest, ExceptionEndsTheSequenceWithAnError) {
    auto thrower = []() -> Sequence {
        co_await WaitNextFrame{};
        throw std::runtime_error("boom");
    };
    uint64_t mark = LogSystem::LastSeq();
    host->StartCoroutine(HostLambda(thrower));
    // The first frame resumes the coroutine into the throw. The exception must not escape from
    // Frame; it ends up as one log line carrying its text.
    Step(2);
    auto lines = LogSystem::Since(mark, LogLevel::Error);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("boom"), std::string::npos);
    EXPECT_EQ(scene.sequences().Count(), 0u);
}

TEST_F(SequenceTest, LambdaCapturesLiveAsLongAsTheSequence) {
    int result = 0;
    {
        std::vector<int> data{1, 2, 3};
        // HostLambda receives a temporary whose captures the coroutine reads a frame later, so
        // something must keep the lambda alive until the sequence ends.
        host->StartCoroutine(HostLambda([data, &result]() -> Sequence {
            co_await WaitNextFrame{};
            for (int v : data) result += v;  // the lambda object is long gone from the caller
        }));
    }
    Step();
    EXPECT_EQ(result, 6);
}

// Sequences of two frame sizes, each adding its own value a few frames running.
Sequence AddFor(int* total, int value, int frames) {
    for (int i = 0; i < frames; ++i) {
        *total += value;
        co_await WaitNextFrame{};
    }
}
Sequence AddForWithPadding(int* total, int value, int frames) {
    // All zeros, so the sum is still value per frame; the array only makes the coroutine state
    // bigger.
    const std::array<int, 24> padding{};  // a larger frame than AddFor's
    for (int i = 0; i < frames; ++i) {
        *total += value + padding[static_cast<size_t>(i) % padding.size()];
        co_await WaitNextFrame{};
    }
}

TEST_F(SequenceTest, SequencesStartedAfterOthersEndedKeepTheirOwnStateAndHandles) {
    // The ended sequences leave their memory behind for the next ones: each new one must still
    // see only its own values, and an old handle must not reach the sequence that reuses it.
    int first = 0;
    std::vector<SequenceHandle> old;
    for (int i = 1; i <= 6; ++i) {
        old.push_back(host->StartCoroutine(AddFor(&first, i, 2)));
        old.push_back(host->StartCoroutine(AddForWithPadding(&first, 10 * i, 2)));
    }
    Step(3);
    // The values 1 to 6 add up to 21 and their tenfold to 210; each is added twice, once at the
    // start and once in the next frame, giving 462.
    EXPECT_EQ(first, 2 * (21 + 210));
    for (SequenceHandle h : old) EXPECT_FALSE(scene.sequences().IsRunning(h));

    int second = 0;
    std::vector<SequenceHandle> fresh;
    for (int i = 1; i <= 6; ++i) fresh.push_back(host->StartCoroutine(AddForWithPadding(&second, 100 * i, 3)));
    for (SequenceHandle h : old) host->StopCoroutine(h);  // reaches nothing that runs now
    for (SequenceHandle h : fresh) EXPECT_TRUE(scene.sequences().IsRunning(h));
    Step(3);
    // The hundreds add up to 2100, added at the start and in two frames, giving 6300. A stale
    // handle that stopped a new sequence would make this smaller.
    EXPECT_EQ(second, 3 * 2100);
    EXPECT_EQ(first, 2 * (21 + 210)) << "the ended sequences did nothing more";
    EXPECT_EQ(scene.sequences().Count(), 0u);
}

}  // namespace
}  // namespace tw::test

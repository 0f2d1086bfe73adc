/*
 * Checks the touch state machine behind the static Input facade. Press, Move and Release put
 * events in a queue, and BeginFrame turns them into the phases, positions and deltas that readers
 * see for that frame. Scripted cases compare finger 0's phase frame by frame, and the remaining
 * tests cover positions, multi-touch, the back key and queries that look into the queue. Since the
 * state is static, the fixture resets it around each test.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tw::test {
namespace {

// Names make a failed script readable as a list of words. The final return covers a value outside
// the enumerators.
std::string PhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    // Resetting here as well keeps held fingers and a switched-off multiTouchEnabled from reaching
    // later tests; Reset turns multi-touch on again.
    void TearDown() override { Input::Reset(); }

    // Runs one frame per step (the step queues events first) and notes what finger 0 looks like.
    std::vector<std::string> Frames(const std::vector<std::function<void()>>& steps) {
        std::vector<std::string> seen;
        for (const auto& step : steps) {
            // An empty step stands for a frame in which no new event arrives, though events queued
            // earlier may still be worked off.
            if (step) step();
            Input::BeginFrame();
            // The index 0 means the first listed touch, not finger 0. They agree here because the
            // scripts use no other finger.
            std::string s = Input::touchCount() == 0 ? "none" : PhaseName(Input::GetTouch(0).phase);
            seen.push_back(s);
        }
        return seen;
    }
};

// The two lists run in parallel: one expected phase, or "none", for each step.
struct ScriptCase {
    const char* name;
    std::vector<std::function<void()>> steps;
    std::vector<std::string> phases;
};

class ScriptTest : public InputTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptTest, PhasesComeInTheOrderARealFingerMakes) {
    EXPECT_EQ(Frames(GetParam().steps), GetParam().phases) << GetParam().name;
}

// These helpers return closures that hold their arguments by value. The events must be queued when
// Frames reaches the step, not when the list of cases is built.
auto Press(Vector2 at = {10, 10}) { return [at] { Input::Press(0, at); }; }
auto Move(Vector2 at) { return [at] { Input::Move(0, at); }; }
auto Release(bool cancel = false) { return [cancel] { Input::Release(0, cancel); }; }

// A press and a release of one finger never share a frame, so the rest of the queue waits. In the
// tap script, two taps are queued in frame 1 and a third press in frame 2. The frames then show
// Began and Ended for the first tap, the same for the second, and the third press begins in frame
// 5.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptTest,
    ::testing::Values(
        ScriptCase{"hold, drag, lift",
                   {Press(), nullptr, Move({20, 10}), nullptr, Release(), nullptr},
                   {"Began", "Stationary", "Moved", "Stationary", "Ended", "none"}},
        ScriptCase{"press and release in one frame still take two",
                   {[] { Input::Press(0, {5, 5}); Input::Release(0); }, nullptr, nullptr},
                   {"Began", "Ended", "none"}},
        ScriptCase{"a new press right after a release waits for the end",
                   {Press(), [] { Input::Release(0); Input::Press(0, {1, 1}); }, nullptr, nullptr},
                   {"Began", "Ended", "Began", "Stationary"}},
        ScriptCase{"moves within the press frame stay Began",
                   {[] { Input::Press(0, {5, 5}); Input::Move(0, {7, 5}); }, nullptr},
                   {"Began", "Stationary"}},
        ScriptCase{"a cancelled touch", {Press(), Release(true), nullptr}, {"Began", "Canceled", "none"}},
        ScriptCase{"taps queued faster than frames wait their turn behind those queued earlier",
                   {[] { Input::Press(0, {1, 1}); Input::Release(0); Input::Press(0, {2, 2}); Input::Release(0); },
                    Press({3, 3}), nullptr, nullptr, nullptr, nullptr},
                   {"Began", "Ended", "Began", "Ended", "Began", "Stationary"}},
        ScriptCase{"a release with nothing down does nothing", {Release(), nullptr}, {"none", "none"}}),
    [](const auto& info) {
        std::string n = info.param.name;
        // Test names may not hold spaces or punctuation, so "hold, drag, lift" becomes
        // "hold__drag__lift". The cast matters because isalnum is undefined for negative char
        // values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(InputTest, PositionsAndDeltasFollowTheFinger) {
    Input::Press(3, {100, 200});
    Input::BeginFrame();
    // Finger id 3 sits at index 0, because touches are listed by index and not by id.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));
    Input::Move(3, {110, 190});
    Input::Move(3, {130, 180});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 180));
    // Both moves fall in one frame, so the delta spans from last frame's (100, 200) to the final
    // (130, 180), not just the last move.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -20));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
    EXPECT_EQ(Input::GetTouch(5).phase, Touch{}.phase);  // out of range: a default touch
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerCounts) {
    Input::multiTouchEnabled = false;
    Input::Press(0, {1, 1});
    Input::BeginFrame();
    Input::Press(1, {2, 2});
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    Input::Release(0);
    Input::BeginFrame();
    // The first frame still lists the touch as ended; the second removes it.
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);  // the second finger went down while the first was held
    Input::Release(1);
    Input::BeginFrame();
    // A finger refused earlier has to lift and press again before it counts.
    Input::Press(1, {3, 3});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    Input::Reset();
    Input::Press(0, {1, 1});
    Input::Press(1, {2, 2});
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 2);
    // Switching off takes effect for readers at once, with no BeginFrame between: the second touch
    // is hidden from the count and from GetTouch.
    Input::multiTouchEnabled = false;
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, Touch{}.fingerId);
}

TEST_F(InputTest, BackIsDownForOneFrame) {
    Input::PressBack();
    // The key press is queued like a touch and becomes visible with the next frame.
    EXPECT_FALSE(Input::backKeyDown());
    Input::BeginFrame();
    EXPECT_TRUE(Input::backKeyDown());
    Input::BeginFrame();
    EXPECT_FALSE(Input::backKeyDown());
}

// These queries include events not yet applied, so a caller can pick a free finger id right after
// queuing a press. Likewise a queued release frees finger 0 before any frame shows it as ended.
TEST_F(InputTest, IsDownCountsQueuedEvents) {
    EXPECT_FALSE(Input::IsDown(0));
    Input::Press(0, {});
    EXPECT_TRUE(Input::IsDown(0));
    EXPECT_EQ(Input::LowestFreeFinger(), 1);
    Input::BeginFrame();
    Input::Release(0);
    EXPECT_FALSE(Input::IsDown(0));
    EXPECT_EQ(Input::LowestFreeFinger(), 0);
}

}  // namespace
}  // namespace tw::test

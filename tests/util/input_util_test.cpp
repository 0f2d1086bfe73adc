/*
 * Checks that touch input can be read as a single mouse. The tests queue touches with Press, Move
 * and Release, and BeginFrame then turns them into the state InputUtil reports for that frame, so
 * an expectation only makes sense after a BeginFrame. Input is static state shared between tests,
 * which is why the fixture resets it before and after each one.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "util/input_util.h"

namespace tw {
namespace {

class InputUtilTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputUtilTest, NoTouchReadsAsNothingAtTheOrigin) {
    Input::BeginFrame();
    EXPECT_FALSE(InputUtil::MousePressed());
    EXPECT_FALSE(InputUtil::MouseReleased());
    EXPECT_FALSE(InputUtil::MouseDrag());
    EXPECT_EQ(InputUtil::MousePosition(), Vector2(0, 0));
}

TEST_F(InputUtilTest, FollowsTheFirstTouchThroughItsPhases) {
    Input::Press(0, {10, 20});
    Input::BeginFrame();
    EXPECT_TRUE(InputUtil::MousePressed());
    EXPECT_EQ(InputUtil::MousePosition(), Vector2(10, 20));
    Input::BeginFrame();  // held still
    // A press is reported for one frame only; a finger that stays down counts as neither pressed
    // nor released.
    EXPECT_FALSE(InputUtil::MousePressed());
    EXPECT_FALSE(InputUtil::MouseReleased());
    Input::Move(0, {15, 20});
    Input::BeginFrame();
    EXPECT_TRUE(InputUtil::MouseDrag());
    EXPECT_EQ(InputUtil::MousePosition(), Vector2(15, 20));
    Input::Release(0);
    Input::BeginFrame();
    EXPECT_TRUE(InputUtil::MouseReleased());
    Input::BeginFrame();
    // The release lasts one frame as well, and with no touch left the position falls back to the
    // origin.
    EXPECT_FALSE(InputUtil::MouseReleased());
    EXPECT_EQ(InputUtil::MousePosition(), Vector2(0, 0));
}

TEST_F(InputUtilTest, ACancelledTouchCountsAsReleased) {
    Input::Press(0, {1, 1});
    Input::BeginFrame();
    // Passing true ends the touch as cancelled instead of lifted.
    Input::Release(0, true);
    Input::BeginFrame();
    EXPECT_TRUE(InputUtil::MouseReleased());
}

TEST_F(InputUtilTest, OnlyTheFirstTouchCounts) {
    Input::Press(0, {1, 1});
    Input::BeginFrame();
    Input::Press(1, {50, 50});
    Input::BeginFrame();  // finger 1 begins while finger 0 is held
    EXPECT_FALSE(InputUtil::MousePressed());
    EXPECT_EQ(InputUtil::MousePosition(), Vector2(1, 1));
    Input::Release(1);
    Input::BeginFrame();
    EXPECT_FALSE(InputUtil::MouseReleased());
    Input::Release(0);
    Input::BeginFrame();
    EXPECT_TRUE(InputUtil::MouseReleased());
}

}  // namespace
}  // namespace tw

// The focus's steps between buttons laid out on a screen (pixels, y up).
#include "platform/gui/focus_navigator.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw::test {
namespace {

// A menu: a title button on top, two side by side below it, one wide at the bottom, and one
// far off to the right, lower than the pair.
const std::vector<Rect> kMenu = {
    {180, 800, 140, 80},  // 0 top
    {60, 500, 160, 100},  // 1 left
    {320, 500, 160, 100}, // 2 right
    {100, 120, 300, 120}, // 3 bottom
    {470, 300, 60, 60},   // 4 corner
};

TEST(FocusNavigatorTest, StepsGoToTheNearestButtonThatWay) {
    struct Case {
        int from;
        PadButton d;
        int to;
    };
    const Case cases[] = {
        {0, PadButton::Down, 1},   // both below; the left one is nearer the line
        {1, PadButton::Right, 2},  // same row
        {2, PadButton::Left, 1},
        {1, PadButton::Up, 0},
        {2, PadButton::Down, 4},   // the corner is nearer below than the wide bottom one
        {1, PadButton::Down, 3},
        {3, PadButton::Up, 1},
        {4, PadButton::Up, 2},
        {0, PadButton::Up, 0},     // nothing above: the focus stays
        {3, PadButton::Down, 3},
        {4, PadButton::Right, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(FocusNavigator::Step(kMenu, c.from, c.d), c.to) << c.from;
}

TEST(FocusNavigatorTest, TheFocusStartsAtTheTopLeftAndAnUnknownStartGoesThere) {
    EXPECT_EQ(FocusNavigator::First(kMenu), 0);
    const std::vector<Rect> row = {{300, 100, 50, 50}, {100, 100, 50, 50}, {200, 100, 50, 50}};
    EXPECT_EQ(FocusNavigator::First(row), 1);
    EXPECT_EQ(FocusNavigator::Step(row, -1, PadButton::Right), 1);
    EXPECT_EQ(FocusNavigator::First({}), -1);
    EXPECT_EQ(FocusNavigator::Step({}, -1, PadButton::Down), -1);
}

}  // namespace
}  // namespace tw::test

// Where the carousel's row rests: which character is centred at a row position, where a step
// goes, how big the cells are drawn, for odd and even numbers of characters.
#include <gtest/gtest.h>

#include "characters/character_select.h"

namespace tw::test {
namespace {

constexpr float kSpacing = 200.0f;

TEST(CarouselRow, TheCentredCharacterIsTheOneWithinHalfASpacing) {
    const struct {
        int count;
        float x;
        int centred;
    } cases[] = {
        // Five: the middle one (2) sits at x 0, the first at +400, the last at -400.
        {5, 0, 2}, {5, 400, 0}, {5, -400, 4}, {5, 99, 2}, {5, 100, 2}, {5, 101, 1}, {5, -100, 3},
        {5, 499, 0}, {5, 501, -1}, {5, -501, -1},
        // Four: x 0 is between the two middle ones; their centres are at +-100, the ends at +-300.
        {4, 100, 1}, {4, -100, 2}, {4, 300, 0}, {4, -300, 3}, {4, 0, 2}, {4, 1, 1}, {4, 401, -1},
        // One: it is always centred until the row leaves it.
        {1, 0, 0}, {1, 99, 0}, {1, -99, 0}, {1, 100, 0}, {1, -100, -1}, {1, 101, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CharacterSelect::CentredIndex(c.x, c.count, kSpacing), c.centred)
            << c.count << " characters at x " << c.x;
    for (int count : {1, 2, 5, 6, 83})
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(CharacterSelect::CentredIndex(CharacterSelect::CentredX(i, count, kSpacing), count, kSpacing), i)
                << count << " characters, index " << i;
}

// A step goes to the neighbour of the character nearest the centre, from rest or mid-drag, and
// stays within the row. Even rows rest half a spacing off the grid; every step lands on a centre.
TEST(CarouselRow, AStepLandsOnTheNextCharactersCentreForOddAndEvenRows) {
    const struct {
        int count;
        float from;
        int dir;
        float to;
    } cases[] = {
        {5, 0, +1, -200}, {5, 0, -1, 200}, {5, -200, +1, -400}, {5, -400, +1, -400} /* the last stays */,
        {5, 400, -1, 400} /* the first stays */, {5, 60, +1, -200} /* mid-drag, nearest is the middle */,
        {5, -130, +1, -400} /* nearest is 3 */, {5, 900, +1, 200} /* dragged past the start */,
        {4, 100, +1, -100}, {4, -100, +1, -300}, {4, -300, +1, -300}, {4, 300, -1, 300}, {4, -100, -1, 100},
        {4, 300, +1, 100}, {4, 0, +1, -300} /* between 1 and 2 rounds up to 2 */, {4, 140, +1, -100},
        {6, 500, +1, 300}, {6, -500, -1, -300}, {6, -300, +1, -500},
    };
    for (const auto& c : cases) {
        const float to = CharacterSelect::StepTarget(c.from, c.dir, c.count, kSpacing);
        EXPECT_FLOAT_EQ(to, c.to) << c.count << " characters, from " << c.from << " step " << c.dir;
        EXPECT_GE(CharacterSelect::CentredIndex(to, c.count, kSpacing), 0);
    }
    // Stepping through a whole row visits every character once, in order, for odd and even rows.
    for (int count : {5, 6}) {
        float x = CharacterSelect::CentredX(0, count, kSpacing);
        for (int i = 1; i < count; ++i) {
            x = CharacterSelect::StepTarget(x, +1, count, kSpacing);
            EXPECT_EQ(CharacterSelect::CentredIndex(x, count, kSpacing), i) << count;
        }
    }
}

TEST(CarouselRow, CellsShrinkWithDistanceFromTheCentreDownToTheSmallest) {
    const struct {
        float x;
        int index;
        float scale;
    } cases[] = {{0, 2, 1.0f}, {100, 2, 0.5f}, {-50, 2, 0.75f}, {200, 2, 0.4f}, {0, 1, 0.4f}, {-200, 3, 1.0f},
                 {-150, 3, 0.75f}, {1000, 4, 0.4f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(CharacterSelect::CellScale(c.index, c.x, 5, kSpacing), c.scale) << c.x << " " << c.index;
}

}  // namespace
}  // namespace tw::test

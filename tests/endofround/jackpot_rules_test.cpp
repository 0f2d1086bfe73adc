// The jackpot's rules as tables: the multiplier drawn for a roll, the rarity walk of a purchase
// and the rows the wheel's side windows may show.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "endofround/end_of_round.h"
#include "endofround/jackpot.h"
#include "platform/base/random.h"

namespace tw::test {
namespace {

std::vector<JackPotVars> Table(std::initializer_list<std::pair<float, float>> rows) {
    std::vector<JackPotVars> out;
    for (auto [m, c] : rows) out.push_back({m, c});
    return out;
}

TEST(JackpotDraw, TheFirstRowWhoseThresholdIsAboveTheRollGivesTheMultiplier) {
    const auto full = Table({{2, 60}, {3, 90}, {5, 100}});
    const auto shortTable = Table({{2, 60}, {3, 90}});
    const struct {
        const std::vector<JackPotVars>* table;
        int roll;
        float expected;
    } cases[] = {
        {&full, 0, 2}, {&full, 59, 2}, {&full, 60, 3}, {&full, 89, 3}, {&full, 90, 5}, {&full, 99, 5},
        // A table whose last threshold is below 100 gives 1 for the rolls left over.
        {&shortTable, 89, 3}, {&shortTable, 90, 1}, {&shortTable, 99, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Jackpot::MultiplierForRoll(*c.table, c.roll), c.expected) << "roll " << c.roll;
    EXPECT_EQ(Jackpot::MultiplierForRoll({}, 0), 1.0f) << "no table: the coins stay as they are";
}

TEST(JackpotDraw, WithoutALiveTableEverySpinKeepsTheCoins) {
    ASSERT_EQ(Jackpot::instance, nullptr);
    Random::InitState(4);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Jackpot::JackPot(), 1.0f);
}

TEST(RarityWalk, ARarityIsRolledOnlyOnceEnoughPurchasesAllowIt) {
    const std::vector<int> gates{0, 3, 8};
    const std::vector<int> chance{70, 92, 101};
    const struct {
        int roll, unlocks, expected;
    } cases[] = {
        {0, 0, 0},   {69, 0, 0},  {69, 8, 0},
        // Rolled rare, not allowed yet: falls back to common with a roll that passes it.
        {70, 0, 0},  {91, 2, 0},
        {70, 3, 1},  {91, 7, 1},
        // Rolled legendary: falls back one rarity at a time to the first one allowed.
        {92, 0, 0},  {100, 2, 0}, {92, 3, 1}, {100, 7, 1},
        {92, 8, 2},  {100, 50, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EndOfRound::RarityReached(c.roll, c.unlocks, gates, chance), c.expected)
            << "roll " << c.roll << " after " << c.unlocks << " purchases";
}

TEST(RarityWalk, TuningThatLeavesRollsUncoveredUnlocksNothingInsteadOfReadingPastTheTables) {
    const struct {
        std::vector<int> gates, chance;
        int roll, unlocks, expected;
    } cases[] = {
        {{0, 3, 8}, {70, 92, 100}, 100, 9, -1},  // the last threshold does not exceed 100
        {{1, 3, 8}, {70, 92, 101}, 10, 0, -1},   // even the first rarity is gated: nothing to fall back to
        {{0}, {70, 92, 101}, 95, 0, 2},          // gates missing for the higher rarities count as open
        {{0, 3, 8}, {}, 0, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EndOfRound::RarityReached(c.roll, c.unlocks, c.gates, c.chance), c.expected) << "roll " << c.roll;
}

TEST(WheelWindows, SideWindowsNeverShowTheWonRowAndNeverOneRowTwice) {
    // The value 2 appears twice: only its first row is the won one.
    const auto table = Table({{2, 40}, {3, 70}, {2.2f, 80}, {5, 95}, {10, 100}});
    const struct {
        int won, firstRow;
    } cases[] = {{2, 0}, {3, 1}, {5, 3}, {10, 4}};
    Random::InitState(11);
    for (const auto& c : cases) {
        std::set<int> seenLeft, seenRight;
        for (int i = 0; i < 300; ++i) {
            const auto [left, right] = EndOfRound::SideWindowRows(table, c.won);
            ASSERT_GE(left, 0);
            ASSERT_GE(right, 0);
            EXPECT_NE(left, c.firstRow) << "won " << c.won;
            EXPECT_NE(right, c.firstRow) << "won " << c.won;
            EXPECT_NE(left, right) << "won " << c.won;
            seenLeft.insert(left);
            seenRight.insert(right);
        }
        // Every other row turns up on each side.
        EXPECT_EQ(seenLeft.size(), table.size() - 1) << "won " << c.won;
        EXPECT_EQ(seenRight.size(), table.size() - 1) << "won " << c.won;
    }
    // The second row holding 2 is a fair side window when 2 was won.
    bool secondTwoShown = false;
    for (int i = 0; i < 200; ++i) {
        const auto [left, right] = EndOfRound::SideWindowRows(table, 2);
        secondTwoShown = secondTwoShown || left == 2 || right == 2;
    }
    EXPECT_TRUE(secondTwoShown);
}

TEST(WheelWindows, ATableTooShortLeavesTheMissingWindowsEmpty) {
    const auto two = Table({{2, 50}, {3, 100}});
    const auto [left, right] = EndOfRound::SideWindowRows(two, 2);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, -1);
    EXPECT_EQ(EndOfRound::SideWindowRows(Table({{2, 100}}), 2), std::make_pair(-1, -1));
}

TEST(JackpotCountdown, EachClosingCountsOneRoundAndNeverGoesBelowZeroOrAboveTheSpan) {
    const struct {
        int until, expected;
    } cases[] = {{11, 10}, {10, 9}, {2, 1}, {1, 0}, {0, 0}, {25, 10}, {-3, 0}};
    for (const auto& c : cases) EXPECT_EQ(EndOfRound::AfterClosing(c.until, 10), c.expected) << c.until;
}

}  // namespace
}  // namespace tw::test

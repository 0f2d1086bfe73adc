/*
 * Checks a weighted list of items whose weights are meant to add up to 100. Items, weights and the
 * count are separate public fields, and the editing methods must keep them in step. The picking
 * methods walk the weights with a random draw and return either an index or an item along with its
 * index. The random seed is fixed, so the statistical tests see the same draws on each run.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "platform/base/random.h"
#include "util/probability_set.h"

namespace tw {
namespace {

using Set = ProbabilitySet<std::string>;

class ProbabilitySetTest : public ::testing::Test {
protected:
    void SetUp() override { Random::InitState(42); }
    // A set with the given items and weights, as an editor would leave it.
    static Set Make(std::vector<std::string> items, std::vector<float> weights) {
        // The first item is read before the vector is moved away, so the list must not be empty.
        // The weights are stored as given, without being scaled to 100, which lets tests start
        // from sums that are off.
        Set s(items[0]);
        s.objects = std::move(items);
        s.weightings = std::move(weights);
        // The count does not follow the vectors by itself and has to be set along with them.
        s.count = static_cast<int>(s.objects.size());
        return s;
    }
    static float Sum(const Set& s) { return std::accumulate(s.weightings.begin(), s.weightings.end(), 0.0f); }
};

TEST_F(ProbabilitySetTest, StartsWithOneItemAtFullWeight) {
    Set s("only");
    EXPECT_EQ(s.objects, std::vector<std::string>{"only"});
    EXPECT_EQ(s.weightings, std::vector<float>{100});
    EXPECT_EQ(s.count, 1);
    EXPECT_EQ(s.forcedOption, -1);
}

TEST_F(ProbabilitySetTest, AddedItemsStartAtZeroWeight) {
    Set s("a");
    s.Add("b");
    s.Add("c");
    EXPECT_EQ(s.objects, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(s.weightings, (std::vector<float>{100, 0, 0}));
    EXPECT_EQ(s.count, 3);
}

TEST_F(ProbabilitySetTest, AddTrimsListsLongerThanTheCount) {
    Set s = Make({"a", "b", "c"}, {50, 50, 0});
    s.count = 1;  // only the first in use
    // The count goes from 1 to 2 and the lists are then cut to that length. Position two is
    // already taken by "b", so "b" stays with its 50 and "d" does not get in.
    s.Add("d");
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(s.objects, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(s.weightings, (std::vector<float>{50, 50}));
}

TEST_F(ProbabilitySetTest, RemoveGivesTheLastWeightToTheFirst) {
    Set s = Make({"a", "b"}, {60, 40});
    // The removed item's 40 is added to the 60 of the first item, which keeps the sum at 100.
    s.Remove();
    EXPECT_EQ(s.objects, std::vector<std::string>{"a"});
    EXPECT_EQ(s.weightings, std::vector<float>{100});
}

TEST_F(ProbabilitySetTest, RemoveAtRescalesTheRest) {
    Set s = Make({"a", "b", "c"}, {50, 30, 20});
    // The remaining 30 and 20 add up to 50, so both are doubled to bring the sum back to 100.
    s.RemoveAt(0);
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(s.objects, (std::vector<std::string>{"b", "c"}));
    ASSERT_EQ(s.weightings.size(), 2u);
    EXPECT_FLOAT_EQ(s.weightings[0], 60);
    EXPECT_FLOAT_EQ(s.weightings[1], 40);
    // With two items left, -1 lies below the range, 2 is one past its end and 5 is well beyond;
    // all three leave the set unchanged.
    for (int bad : {-1, 2, 5}) {
        s.RemoveAt(bad);
        EXPECT_EQ(s.count, 2) << bad;
    }
}

TEST_F(ProbabilitySetTest, ValidateKeepsProportions) {
    Set s = Make({"a", "b", "c"}, {10, 30, 10});
    // The weights add up to 50, so each is multiplied by 100 / 50 = 2.
    s.ValidateWeightings();
    EXPECT_FLOAT_EQ(s.weightings[0], 20);
    EXPECT_FLOAT_EQ(s.weightings[1], 60);
    EXPECT_FLOAT_EQ(s.weightings[2], 20);
    EXPECT_FLOAT_EQ(Sum(s), 100);
}

TEST_F(ProbabilitySetTest, EvenlyDistribute) {
    Set s = Make({"a", "b", "c", "d"}, {100, 0, 0, 0});
    s.EvenlyDistribute();
    EXPECT_EQ(s.weightings, (std::vector<float>{25, 25, 25, 25}));
}

TEST_F(ProbabilitySetTest, AForcedOptionWinsUnlessIgnored) {
    Set s = Make({"a", "b", "c"}, {100, 0, 0});
    s.forcedOption = 2;
    // Starts at a value that no pick returns, which shows that the call writes the index.
    int index = -5;
    EXPECT_EQ(s.GetRandom(), 2);
    EXPECT_EQ(s.GetRandom(index), "c");
    EXPECT_EQ(index, 2);
    // The forced option also holds when an ignore list is passed that names another item.
    EXPECT_EQ(s.GetRandom(index, false, {0}), "c");
    EXPECT_EQ(index, 2);
    // With the forced option ignored, the weights decide again, and "a" holds all 100.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(s.GetRandom(true), 0);
        EXPECT_EQ(s.GetRandom(index, true), "a");
        EXPECT_EQ(index, 0);
    }
}

TEST_F(ProbabilitySetTest, PicksFollowTheWeightsAndSkipZeroes) {
    Set s = Make({"a", "b", "c"}, {20, 0, 80});
    std::vector<int> byIndex(3), byItem(3);
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        // The index form and the item form are counted apart, since each makes its own draw and
        // both must follow the weights.
        ++byIndex[static_cast<size_t>(s.GetRandom())];
        int index = -1;
        const std::string& item = s.GetRandom(index);
        ASSERT_GE(index, 0);
        EXPECT_EQ(item, s.objects[static_cast<size_t>(index)]);
        ++byItem[static_cast<size_t>(index)];
    }
    for (const auto& hits : {byIndex, byItem}) {
        // The tolerance is 400 hits, about seven standard deviations for 20000 draws at 20
        // percent.
        EXPECT_NEAR(hits[0], n * 0.2, n * 0.02);
        EXPECT_EQ(hits[1], 0);
        EXPECT_NEAR(hits[2], n * 0.8, n * 0.02);
    }
}

TEST_F(ProbabilitySetTest, AWalkThatFindsNothingFallsBackToTheFirstItem) {
    // Weights short of 100 leave draws that no item covers: the index form answers 0, the item
    // form the first item with index -1.
    Set s = Make({"a", "b"}, {0, 10});
    int zeroes = 0, fallbacks = 0;
    for (int i = 0; i < 2000; ++i) {
        // Only 10 of the 100 points are covered, all by "b". About nine draws in ten find nothing,
        // or 1800 of 2000.
        const int picked = s.GetRandom();
        EXPECT_TRUE(picked == 0 || picked == 1) << picked;
        zeroes += picked == 0;
        int index = 0;
        const std::string& item = s.GetRandom(index);
        // Index -1 is the only sign of a fallback, because the returned item looks like a normal
        // pick of "a".
        if (index == -1) {
            ++fallbacks;
            EXPECT_EQ(item, "a");
        } else {
            EXPECT_EQ(index, 1);
        }
    }
    EXPECT_NEAR(zeroes, 1800, 100);
    EXPECT_NEAR(fallbacks, 1800, 100);
}

TEST_F(ProbabilitySetTest, IgnoredItemsAreNeverPickedAndTheDrawShrinks) {
    Set s = Make({"a", "b", "c"}, {50, 25, 25});
    std::vector<int> hits(3);
    int misses = 0;
    for (int i = 0; i < 20000; ++i) {
        int index = -1;
        // Ignoring "a" takes its 50 out of the draw range, leaving 25 each for "b" and "c".
        s.GetRandom(index, false, {0});
        if (index < 0) ++misses;
        else ++hits[static_cast<size_t>(index)];
    }
    EXPECT_EQ(hits[0], 0);
    // Drawn from [0, 50]: b and c share it; a draw over the full 100 would miss half the time.
    EXPECT_LE(misses, 2);
    EXPECT_NEAR(hits[1], 10000, 400);
    EXPECT_NEAR(hits[2], 10000, 400);
}

TEST_F(ProbabilitySetTest, IgnoringAllTheWeightLeavesNothingToFind) {
    // The draw range shrinks to [0, 0]; the zero-weight item left over does not cover it.
    Set s = Make({"a", "b", "c"}, {70, 30, 0});
    int index = 0;
    // With 70 and 30 ignored, only "c" is left, and its weight is 0.
    EXPECT_EQ(s.GetRandom(index, false, {0, 1}), "a");
    EXPECT_EQ(index, -1);
}

}  // namespace
}  // namespace tw

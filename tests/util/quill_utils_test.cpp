/*
 * Checks the stateless helpers of QuillUtils and MarlUtils: weighted picks, shuffles, list and
 * text edits, formatting, colours, vectors and layers. Most tests compare a call with a worked
 * value. The random ones run many draws from a fixed seed and compare counts within a tolerance,
 * or check a property that must hold for every draw. Only the screen and layer tests touch wider
 * state, through the Screen statics and a local scene.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/curve.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/input/input.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "util/marl_utils.h"
#include "util/quill_utils.h"

namespace tw {
namespace {

enum class Shade { Light, Dark };
TW_ENUM(Shade, Light, Dark)

class QuillUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { Random::InitState(1234); }
};

// ---- weighted picks -----------------------------------------------------------------------------

TEST_F(QuillUtilsTest, WeightedIndexNeverPicksZeroWeightsBeforeTheLast) {
    // A draw landing exactly on 0 must not select a leading zero weight.
    for (int i = 0; i < 2000; ++i) EXPECT_EQ(QuillUtils::GetWeightedRandomIndex({0, 0, 5}), 2);
    // Zero weights in the middle are skipped too.
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(QuillUtils::GetWeightedRandomIndex({1, 0, 1}));
    EXPECT_EQ(seen, (std::set<int>{0, 2}));
}

TEST_F(QuillUtilsTest, WeightedIndexOnAllZeroWeightsIsTheLastIndex) {
    // No running total can exceed the draw when the sum is 0, so the walk runs out and ends on the
    // last index.
    EXPECT_EQ(QuillUtils::GetWeightedRandomIndex({0, 0, 0, 0}), 3);
    EXPECT_EQ(QuillUtils::GetWeightedRandomIndex({0}), 0);
}

TEST_F(QuillUtilsTest, WeightedIndexFollowsTheWeights) {
    std::vector<int> hits(3);
    const int n = 30000;
    // The weights add up to 10, giving shares of 10, 20 and 70 percent. The tolerance of 450 hits
    // is more than five standard deviations for each.
    for (int i = 0; i < n; ++i) ++hits[static_cast<size_t>(QuillUtils::GetWeightedRandomIndex({1, 2, 7}))];
    EXPECT_NEAR(hits[0], n * 0.1, n * 0.015);
    EXPECT_NEAR(hits[1], n * 0.2, n * 0.015);
    EXPECT_NEAR(hits[2], n * 0.7, n * 0.015);
}

TEST_F(QuillUtilsTest, PercentageIndex) {
    struct Case {
        std::vector<float> weights;
        float t;
        int expected;
    };
    const Case cases[] = {
        {{0.2f, 0.3f, 0.5f}, 0.0f, 0},
        {{0.2f, 0.3f, 0.5f}, 0.25f, 1},
        {{0.25f, 0.25f, 0.5f}, 0.25f, 1},  // a running total equal to t does not exceed it
        {{0.2f, 0.3f, 0.5f}, 0.99f, 2},
        {{0.2f, 0.3f, 0.5f}, 5.0f, 2},     // past the sum: the last index
        {{0.0f, 0.0f, 1.0f}, 0.0f, 2},
    };
    // The result is the first index whose running total exceeds t. For 0.25 the totals are 0.2 and
    // 0.5, so index 1 is chosen; for weights 0, 0, 1 and t = 0 only the third total is greater
    // than t.
    for (const auto& c : cases) EXPECT_EQ(QuillUtils::GetPercentageIndex(c.weights, c.t), c.expected) << c.t;
}

TEST_F(QuillUtilsTest, InsertProbabilityScalesTheOthersToMakeRoom) {
    std::vector<float> w{2, 6};  // any sum: they are scaled to 1 - newValue in their proportions
    // The new 0.2 leaves 0.8 for the others. They add up to 8, so each is divided by 10: 2 becomes
    // 0.2 and 6 becomes 0.6. The new value goes in at index 1, between them.
    QuillUtils::InsertProbabilityAndScaleOthers(w, 1, 0.2f);
    ASSERT_EQ(w.size(), 3u);
    EXPECT_FLOAT_EQ(w[0], 0.2f);
    EXPECT_FLOAT_EQ(w[1], 0.2f);
    EXPECT_FLOAT_EQ(w[2], 0.6f);
}

TEST_F(QuillUtilsTest, WeightedShuffleTakesEachPositiveWeightOnce) {
    for (int i = 0; i < 200; ++i) {
        std::vector<int> order = QuillUtils::WeightedShuffledIndicies({1, 5, 2, 3});
        // Sorting removes the random order, leaving a check that each index occurs exactly once.
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    }
}

TEST_F(QuillUtilsTest, WeightedItemUsesTheWeightedIndex) {
    const std::vector<std::string> items{"never", "always"};
    // The item with weight 0 must not appear in any of the draws.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(QuillUtils::GetWeightedRandomItem(items, {0, 3}), "always");
}

// ---- shuffles -----------------------------------------------------------------------------------

TEST_F(QuillUtilsTest, ShuffledIndicesOfEmptyAndSingleLists) {
    EXPECT_TRUE(QuillUtils::ShuffledIndicies(std::vector<int>{}).empty());
    EXPECT_EQ(QuillUtils::ShuffledIndicies(std::vector<char>{'x'}), std::vector<int>{0});
}

TEST_F(QuillUtilsTest, ShuffledIndicesIsAPermutation) {
    for (int i = 0; i < 100; ++i) {
        // Only the length of the list matters here; the result holds positions, not elements.
        std::vector<int> order = QuillUtils::ShuffledIndicies(std::vector<int>(7));
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    }
}

// Swapping every position with any position makes 27 equally likely walks over 6 orders: three
// orders come out 5 times in 27, three 4 times. A uniform shuffle would give each 1 in 6.
TEST_F(QuillUtilsTest, ShuffleUsesTheSwapWithAnyPositionWalk) {
    const std::map<std::vector<int>, int> outOf27 = {
        {{0, 1, 2}, 4}, {{0, 2, 1}, 5}, {{1, 0, 2}, 5}, {{1, 2, 0}, 5}, {{2, 0, 1}, 4}, {{2, 1, 0}, 4},
    };
    const int n = 27000;
    std::map<std::vector<int>, int> indices, items;
    // There are 1000 rounds for each of the 27 walks, so the orders are expected 4000 or 5000
    // times. A uniform shuffle would give 4500 for each, which the tolerance of 300 rules out on
    // both sides. An order that never came up is read from the map as 0 and fails.
    for (int i = 0; i < n; ++i) {
        ++indices[QuillUtils::ShuffledIndicies(3)];
        ++items[QuillUtils::Shuffled(std::vector<int>{0, 1, 2})];
    }
    for (const auto& [order, share] : outOf27) {
        EXPECT_NEAR(indices[order], n / 27 * share, 300) << order[0] << order[1] << order[2];
        EXPECT_NEAR(items[order], n / 27 * share, 300) << order[0] << order[1] << order[2];
    }
}

// ---- other random helpers -----------------------------------------------------------------------

TEST_F(QuillUtilsTest, RollIsTrueBelowTheChance) {
    int zero = 0, one = 0, quarter = 0;
    for (int i = 0; i < 20000; ++i) {
        // Roll returns a bool, which adds 1 to the sum when true.
        zero += QuillUtils::Roll(0.0f);
        one += QuillUtils::Roll(1.0f);
        quarter += QuillUtils::Roll(0.25f);
    }
    EXPECT_EQ(zero, 0);  // the draw can be 0, and 0 < 0 is false
    EXPECT_GE(one, 19999);  // only a draw of exactly 1 fails
    EXPECT_NEAR(quarter, 5000, 300);
}

TEST_F(QuillUtilsTest, RandomXZStaysInTheRectangleAroundItsPosition) {
    // The rectangle's position is the centre of the spread, not its corner.
    const Rect r(10, 20, 4, 2);
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (int i = 0; i < 5000; ++i) {
        // The rectangle's y and height become z. Around the position (10, 20), a width of 4 gives
        // x from 8 to 12 and a height of 2 gives z from 19 to 21.
        Vector3 p = QuillUtils::GetRandomXZ(r);
        EXPECT_EQ(p.y, 0.0f);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    EXPECT_GE(minX, 8.0f);
    EXPECT_LE(maxX, 12.0f);
    EXPECT_GE(minZ, 19.0f);
    EXPECT_LE(maxZ, 21.0f);
    // These four bounds check that the points come close to every edge, so a spread that is too
    // narrow fails as well.
    EXPECT_LT(minX, 8.1f);
    EXPECT_GT(maxX, 11.9f);
    EXPECT_LT(minZ, 19.1f);
    EXPECT_GT(maxZ, 20.9f);
}

TEST_F(QuillUtilsTest, GetRandomReachesEveryElement) {
    const std::vector<std::string> items{"a", "b", "c"};
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) seen.insert(QuillUtils::GetRandom(items));
    EXPECT_EQ(seen.size(), 3u);
}

// ---- lists --------------------------------------------------------------------------------------

TEST_F(QuillUtilsTest, FindGivesTheFirstMatchOrNothing) {
    std::vector<int> v{3, 8, 10, 12};
    int* even = QuillUtils::Find(v, [](int x) { return x % 2 == 0; });
    ASSERT_NE(even, nullptr);
    // The result points into the vector itself, so it stays valid only as long as the vector and
    // its storage do.
    EXPECT_EQ(even, &v[1]);
    EXPECT_EQ(QuillUtils::Find(v, [](int x) { return x > 100; }), nullptr);
    EXPECT_EQ(QuillUtils::Find(std::vector<int>{}, [](int) { return true; }), nullptr);
}

TEST_F(QuillUtilsTest, ListEdits) {
    std::vector<int> v{1, 2, 3, 4};
    EXPECT_EQ(QuillUtils::Last(v), 4);
    EXPECT_EQ(QuillUtils::SecondLast(v), 3);
    EXPECT_EQ(MarlUtils::Pop(v), 4);
    // The second argument is an index, not a value to look for.
    EXPECT_EQ(MarlUtils::GetAndRemove(v, 0), 1);
    EXPECT_EQ(v, (std::vector<int>{2, 3}));  // order of the rest kept
    QuillUtils::RemoveLast(v);
    EXPECT_EQ(v, std::vector<int>{2});

    std::vector<int> u{1, 2};
    // Only values not yet present are appended, in their given order; the repeated 3 goes in once.
    QuillUtils::UnionWith(u, {2, 3, 3, 1, 4});
    EXPECT_EQ(u, (std::vector<int>{1, 2, 3, 4}));

    EXPECT_EQ(QuillUtils::Permutations(std::vector<int>{1, 2, 3}).size(), 6u);
    // The last argument is an exclusive end: the first three elements, 1 + 2 + 3, are added.
    EXPECT_EQ(QuillUtils::SumTo(std::vector<int>{1, 2, 3, 4}, 3), 6);
    EXPECT_EQ(QuillUtils::Product(std::vector<int>{2, 3, 4}), 24);
    // The first argument is the value sought, the others are the candidates.
    EXPECT_TRUE(QuillUtils::EqualsAnyOf(3, 1, 2, 3));
    EXPECT_FALSE(QuillUtils::EqualsAnyOf(5, 1, 2, 3));
}

TEST_F(QuillUtilsTest, FlagCounts) {
    const std::vector<bool> mixed{true, false, true}, none{};
    EXPECT_EQ(QuillUtils::SumTrue(mixed), 2);
    EXPECT_EQ(QuillUtils::SumFalse(mixed), 1);
    EXPECT_FALSE(QuillUtils::AllTrue(mixed));
    EXPECT_TRUE(QuillUtils::AnyFalse(mixed));
    // For an empty list both "all" checks hold and the "any" check does not, so callers that need
    // at least one flag must test for it themselves.
    EXPECT_TRUE(QuillUtils::AllTrue(none));
    EXPECT_TRUE(QuillUtils::AllFalse(none));
    EXPECT_FALSE(QuillUtils::AnyTrue(none));
}

TEST_F(QuillUtilsTest, ToEnumByMemberName) {
    EXPECT_EQ(QuillUtils::ToEnum<Shade>("Dark"), Shade::Dark);
    // Names are compared with case, and an unknown name gives an empty optional instead of a
    // default member.
    EXPECT_EQ(QuillUtils::ToEnum<Shade>("dark"), std::nullopt);
}

// ---- numbers, text, colours ---------------------------------------------------------------------

TEST_F(QuillUtilsTest, Levenshtein) {
    struct Case {
        const char* source;
        const char* target;
        int expected;
    };
    const Case cases[] = {
        {"", "", 0}, {"", "abc", 3}, {"abcd", "", 4}, {"kitten", "sitting", 3},
        {"flaw", "lawn", 2}, {"abc", "abc", 0}, {"ab", "ba", 2},
    };
    // Insertions, deletions and replacements each cost 1. From "kitten" to "sitting" takes two
    // replacements and one insertion. Swapping neighbours is not a single edit, so "ab" to "ba"
    // costs 2.
    for (const auto& c : cases) EXPECT_EQ(QuillUtils::Levenshtein(c.source, c.target), c.expected) << c.source;
}

TEST_F(QuillUtilsTest, FormatsDurations) {
    EXPECT_EQ(QuillUtils::FormatSecondsToTime(0), "00:00:00");
    // 3725 = 1 * 3600 + 2 * 60 + 5.
    EXPECT_EQ(QuillUtils::FormatSecondsToTime(3725), "01:02:05");
    EXPECT_EQ(QuillUtils::FormatSecondsToTime(86399), "23:59:59");
    // From a full day on, the day count goes in front with a dot, and the hours start again at 00.
    EXPECT_EQ(QuillUtils::FormatSecondsToTime(86400), "1.00:00:00");
    EXPECT_EQ(QuillUtils::FormatSecondsToTime(2 * 86400 + 3661), "2.01:01:01");
    EXPECT_EQ(QuillUtils::FormatSecondsToTime(59.99f), "00:00:59");  // truncated, not rounded
    EXPECT_EQ(QuillUtils::FormatHoursToTime(1.5f), "01:30:00");
    // 25 hours are one day and one hour.
    EXPECT_EQ(QuillUtils::FormatHoursToTime(25.0f), "1.01:00:00");
}

TEST_F(QuillUtilsTest, SmallMaths) {
    // Both curves are parabolas over 0 to 1 with their turning point at 0.5. The convex one fits
    // (2x - 1)^2 and the concave one fits 1 minus that, so 0.25 gives 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(QuillUtils::ParabConvex(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(QuillUtils::ParabConvex(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(QuillUtils::ParabConcave(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(QuillUtils::ParabConcave(0.25f), 0.75f);
    // Maps 0..1 to -1..1 by 2 * 0.25 - 1 = -0.5; the next call is the inverse.
    EXPECT_FLOAT_EQ(QuillUtils::NormToOneRange(0.25f), -0.5f);
    EXPECT_FLOAT_EQ(QuillUtils::OneRangeToNorm(-0.5f), 0.25f);
}

TEST_F(QuillUtilsTest, CurveDurationIsTheLastKeysTime) {
    AnimationCurve jump({{0.0f, 0.0f}, {0.4f, 2.0f}, {1.5f, 0.0f}});
    // The time of the last key counts, not its value, and a curve without keys has duration 0.
    EXPECT_FLOAT_EQ(QuillUtils::Duration(jump), 1.5f);
    EXPECT_FLOAT_EQ(QuillUtils::Duration(AnimationCurve()), 0.0f);
    // The curve turns 0.5 into 0.5, so the result is halfway between 10 and 20.
    EXPECT_FLOAT_EQ(QuillUtils::LerpAs(10, 20, 0.5f, AnimationCurve::Linear(0, 0, 1, 1)), 15.0f);
}

TEST_F(QuillUtilsTest, TextEdits) {
    // Only digits survive. The minus sign and the decimal point go too, so this does not preserve
    // the value of a signed or fractional number.
    EXPECT_EQ(QuillUtils::StripNonNumeric("a1-b2.3 c"), "123");
    EXPECT_EQ(QuillUtils::SetChar("cat", 1, 'u'), "cut");
    // An index past the end returns the text unchanged.
    EXPECT_EQ(QuillUtils::SetChar("cat", 9, 'u'), "cat");
    EXPECT_EQ(QuillUtils::SetLastChar("cat", 'r'), "car");
}

TEST_F(QuillUtilsTest, HexColours) {
    // 0.5 * 255 = 127.5 is rounded up to 128, which is 80 in hex. The alpha channel is not
    // written.
    EXPECT_EQ(QuillUtils::ToHexString(Color(1, 0, 0.5f)), "FF0080");
    // The leading # is optional. A fourth pair of digits sets alpha, which is 1 when the pair is
    // absent.
    auto c = QuillUtils::HexToColor("#0A14FF80");
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(*c, Color::FromBytes(10, 20, 255, 128));
    EXPECT_EQ(QuillUtils::HexToColor("0A14FF")->a, 1.0f);
    // Five digits, or a character that is not a hex digit, give an empty optional.
    EXPECT_EQ(QuillUtils::HexToColor("0A14F"), std::nullopt);
    EXPECT_EQ(QuillUtils::HexToColor("0A14FG"), std::nullopt);
    EXPECT_EQ(QuillUtils::ToHexString(*QuillUtils::HexToColor("12AB9F")), "12AB9F");
}

TEST_F(QuillUtilsTest, ColourIsEmptyOnlyWhenEveryChannelIsZero) {
    EXPECT_TRUE(MarlUtils::IsEmpty(Color(0, 0, 0, 0)));
    // Black has all colour channels at 0, but its alpha keeps it from counting as empty.
    EXPECT_FALSE(MarlUtils::IsEmpty(Color::black()));  // alpha 1
    EXPECT_FALSE(MarlUtils::IsEmpty(Color(0, 0, 0.001f, 0)));
}

TEST_F(QuillUtilsTest, ScreenSizes) {
    // The Screen fields are static, so their values are saved here and put back at the end. The
    // checks in between are all EXPECT, which do not leave the test early, so the restore is
    // reached when one fails.
    const int w = Screen::width, h = Screen::height;
    const float dpi = Screen::dpi;
    Screen::width = 300, Screen::height = 400, Screen::dpi = 100;
    // The diagonal of 300 by 400 pixels is 500, and 500 / 100 dpi = 5 inches. DpiFromResolution
    // below turns this round: 500 / 5 = 100.
    EXPECT_FLOAT_EQ(QuillUtils::PhysicalScreenSize(), 5.0f);
    // The same physical screen at its own dpi is the screen itself.
    Vector2 r = QuillUtils::DpiToResolution(100);
    EXPECT_NEAR(r.x, 300, 1e-3);
    EXPECT_NEAR(r.y, 400, 1e-3);
    EXPECT_FLOAT_EQ(QuillUtils::DpiFromResolution({300, 400}, 5), 100.0f);
    Screen::width = w, Screen::height = h, Screen::dpi = dpi;
}

// ---- vectors ------------------------------------------------------------------------------------

TEST_F(QuillUtilsTest, VectorEdits) {
    const Vector3 v(1, 2, 3);
    EXPECT_EQ(QuillUtils::SetX(v, 9), Vector3(9, 2, 3));
    EXPECT_EQ(QuillUtils::SetX(Vector2(1, 2), 9), Vector2(9, 2));
    EXPECT_EQ(QuillUtils::AddX(v, 1), Vector3(2, 2, 3));
    EXPECT_EQ(QuillUtils::AddY(v, 1), Vector3(1, 3, 3));
    EXPECT_EQ(QuillUtils::ClampX(Vector3(5, 0, 0), 0, 2), Vector3(2, 0, 0));
    // The mean is taken for each component: x is (0 + 2 + 4) / 3, y is (0 + 4 + 2) / 3 and z is (0
    // + 6 + 0) / 3.
    EXPECT_EQ(QuillUtils::Average({{0, 0, 0}, {2, 4, 6}, {4, 2, 0}}), Vector3(2, 2, 2));
    EXPECT_EQ(MarlUtils::xy(v), Vector2(1, 2));
    EXPECT_EQ(MarlUtils::xz(v), Vector2(1, 3));
    EXPECT_EQ(MarlUtils::yz(v), Vector2(2, 3));
    EXPECT_EQ(MarlUtils::asVec3(Vector2(1, 2), 7), Vector3(1, 2, 7));
    // Multiplies component by component: 1 * 2, 2 * 0 and 3 * -1.
    EXPECT_EQ(MarlUtils::ScaleVec(v, Vector3(2, 0, -1)), Vector3(2, 0, -3));
}

TEST_F(QuillUtilsTest, EnvironmentDisplayOrder) {
    // Declared locally with the values 0 to 3 in this order, while the ranks asked for below put
    // JUNGLE before ARCTIC.
    enum class Environments { NONE, SAVANNAH, ARCTIC, JUNGLE };
    struct Case {
        Environments env;
        int rank;
    };
    const Case cases[] = {
        {Environments::SAVANNAH, 0}, {Environments::JUNGLE, 1}, {Environments::ARCTIC, 2}, {Environments::NONE, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(MarlUtils::OrderIndex(c.env), c.rank) << static_cast<int>(c.env);
    // A value outside the enum gets rank 0, the same as NONE and SAVANNAH, so a rank of 0 does not
    // identify one environment.
    EXPECT_EQ(MarlUtils::OrderIndex(42), 0);
}

// ---- scene objects ------------------------------------------------------------------------------

TEST_F(QuillUtilsTest, SetLayerRecursiveReachesEveryDescendant) {
    Scene scene;
    GameObject* root = scene.CreateGameObject("Root");
    GameObject* child = scene.CreateGameObject("Child", root->transform());
    GameObject* grandchild = scene.CreateGameObject("Grandchild", child->transform());
    // Has no parent, so it must keep layer 0 when the tree under root is changed.
    GameObject* outside = scene.CreateGameObject("Outside");

    EXPECT_TRUE(QuillUtils::SetLayerRecursive(root, "Water"));
    const int water = Layers::NameToLayer("Water");
    for (GameObject* g : {root, child, grandchild}) EXPECT_EQ(g->layer(), water) << g->name();
    EXPECT_EQ(outside->layer(), 0);
    EXPECT_TRUE(QuillUtils::IsInLayerMask(grandchild, LayerMask::GetMask({"Water"})));

    const uint64_t before = LogSystem::LastSeq();
    // An unknown layer name returns false and logs one error, and the object keeps the layer it
    // had.
    EXPECT_FALSE(QuillUtils::SetLayerRecursive(root, "NoSuchLayer"));
    EXPECT_EQ(root->layer(), water);
    EXPECT_EQ(LogSystem::Since(before, LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace tw

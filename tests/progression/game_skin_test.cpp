/*
 * Checks how one character's saved progress behaves: ownership, age, food, growth, and the
 * animator and model that go with an age. The tests build a GameSkin by name, change it through
 * its setters or by writing Prefs directly, then read back the getters, the store and what the
 * fixture's hooks recorded. Progress lives in Prefs under keys ending in the character's name, so
 * store and skin must agree at each step. Food requirements come from the hooks' table (10, 25, 0
 * for ages 0 to 2), which the numbers below rely on. The last test runs without hooks and
 * therefore does its own setup and cleanup.
 */
#include <gtest/gtest.h>

#include "platform/store/prefs.h"
#include "progression/game_skin.h"
#include "recording_hooks.h"

namespace tw::test {
namespace {

using GameSkinTest = ProgressionFixture;

TEST_F(GameSkinTest, ProgressIsStoredUnderThePrefixAndTheBareName) {
    GameSkin s = Skin("Sol");
    s.SetIsUnlocked(true);
    s.SetCurrentAge(2);
    EXPECT_EQ(Prefs::GetInt("IsUnlockedSol", -1), 1);
    EXPECT_EQ(Prefs::GetInt("CurrentAgeSol", -1), 2);
    Prefs::SetInt("FoodEatenSol", 0);
    s.SetIsUnlocked(false);
    EXPECT_EQ(Prefs::GetInt("IsUnlockedSol", -1), 0);
    EXPECT_EQ(s.CurrentAge(), 2);
}

// Ownership needs the stored value to be exactly 1 unless the character starts unlocked: a stored
// 2 is not owned, while a stored 0 cannot take away an initial unlock.
TEST_F(GameSkinTest, OwnedWhenInitiallyUnlockedOrStoredAsExactlyOne) {
    struct Case {
        bool initially;
        int stored;  // -1: absent
        bool owned;
    } cases[] = {{true, 0, true}, {true, -1, true}, {false, -1, false}, {false, 0, false},
                 {false, 1, true}, {false, 2, false}};
    for (const auto& c : cases) {
        Prefs::DeleteAll();
        GameSkin s = Skin("Amber");
        s.initiallyUnlocked = c.initially;
        // The -1 rows write nothing, so after DeleteAll the key is really missing and the default
        // path is taken.
        if (c.stored >= 0) Prefs::SetInt("IsUnlockedAmber", c.stored);
        EXPECT_EQ(s.IsUnlocked(), c.owned) << "initially " << c.initially << " stored " << c.stored;
    }
}

TEST_F(GameSkinTest, FoodIsClampedToTheRequirementOfTheAgeAndShown) {
    struct Case {
        int age, set, stored;
    } cases[] = {{0, -5, 0}, {0, 0, 0}, {0, 7, 7}, {0, 10, 10}, {0, 999, 10}, {1, 24, 24}, {1, 26, 25},
                 {2, 5, 0}, {2, -1, 0}};
    for (const auto& c : cases) {
        // The hooks live for the whole test, so the record is emptied per case; exactly one entry
        // afterwards shows that setting the age and the food together publish once.
        hooks.published.clear();
        GameSkin s = Skin("Julio");
        s.SetCurrentAge(c.age);
        s.SetFoodEaten(c.set);
        EXPECT_EQ(s.FoodEaten(), c.stored) << "age " << c.age << " set " << c.set;
        ASSERT_EQ(hooks.published.size(), 1u);
        EXPECT_EQ(hooks.published[0].eaten, c.stored);
        EXPECT_EQ(hooks.published[0].needed, hooks.food[static_cast<size_t>(c.age)]);
    }
}

// With nothing required, progress is 1 instead of a division by zero. The published canLevelUp is
// true here although CanLevel() is false at age 2, so the two must not be used for each other.
TEST_F(GameSkinTest, FoodDisplayOfAFullyGrownCharacterIsFull) {
    GameSkin s = Skin("Ox");
    s.SetCurrentAge(2);
    s.UpdateFoodDisplay();
    ASSERT_EQ(hooks.published.size(), 1u);
    EXPECT_EQ(hooks.published[0].needed, 0);
    EXPECT_FLOAT_EQ(hooks.published[0].progress, 1.0f);
    EXPECT_TRUE(hooks.published[0].canLevelUp);

    s.SetCurrentAge(0);
    // The argument is shown in place of stored food: 4 of the 10 needed at age 0 gives 0.4.
    s.UpdateFoodDisplay(4);
    EXPECT_FLOAT_EQ(hooks.published[1].progress, 0.4f);
    EXPECT_FALSE(hooks.published[1].canLevelUp);
}

TEST_F(GameSkinTest, GrowsTwiceThenNeverAgain) {
    GameSkin s = Skin("Lana", 7);
    s.SetFoodEaten(10);
    ASSERT_TRUE(s.CanLevel());
    ASSERT_TRUE(s.TryUpgrade());
    EXPECT_EQ(s.CurrentAge(), 1);
    // Growing uses up the food, so the next age starts from 0 of 25 and the second upgrade is
    // refused.
    EXPECT_EQ(s.FoodEaten(), 0);
    EXPECT_FALSE(s.CanLevel());
    EXPECT_FALSE(s.TryUpgrade());

    s.SetFoodEaten(25);
    ASSERT_TRUE(s.TryUpgrade());
    EXPECT_EQ(s.CurrentAge(), 2);
    EXPECT_EQ(hooks.refreshed, (std::vector<int>{7, 7}));
    ASSERT_EQ(hooks.events.size(), 2u);
    EXPECT_EQ(hooks.events[1].first, "character_leveledup");
    EXPECT_EQ(hooks.events[1].second, (std::vector<std::pair<std::string, std::string>>{{"name", "Lana"}, {"level", "2"}}));

    // Fully grown: food cannot make it grow, and a refused upgrade changes nothing.
    hooks.food = {10, 25, 0};
    // Written straight to the store because SetFoodEaten would clamp to the 0 required at age 2,
    // and the refusal has to hold with food present.
    Prefs::SetInt("FoodEatenLana", 50);
    int writes = hooks.coinWrites;
    EXPECT_FALSE(s.CanLevel());
    EXPECT_FALSE(s.TryUpgrade());
    EXPECT_EQ(s.CurrentAge(), 2);
    EXPECT_EQ(s.FoodEaten(), 50);
    EXPECT_EQ(hooks.coinWrites, writes);
    EXPECT_EQ(hooks.events.size(), 2u);
}

TEST_F(GameSkinTest, AnimatorFallsBackToTheCommonSetForAgesWithoutOne) {
    GameSkin s = Skin("Luke");
    // Age 1 has a blank entry and age 2 has none, so both ways of lacking an animator are covered.
    s.levelAnimators = {"luke_cub", ""};
    const char* expected[] = {"luke_cub", "common1", "common2"};
    for (int age = 0; age < 3; ++age) {
        s.SetCurrentAge(age);
        EXPECT_EQ(s.CurrentAnimator(), expected[age]) << "age " << age;
    }
}

TEST_F(GameSkinTest, ModelFollowsTheAge) {
    GameSkin s = Skin("Sol");
    s.levelModels = {"a", "b", "c"};
    s.SetCurrentAge(1);
    EXPECT_EQ(s.CurrentModel(), "b");
    // Age 1 now points past the only model left, which must give an empty name, not a read outside
    // the list.
    s.levelModels.resize(1);
    EXPECT_EQ(s.CurrentModel(), "");
}

TEST(GameSkinDefaults, WithoutTheOtherSubsystemsEverythingHasASaneAnswer) {
    // No fixture here: without installed hooks the answers come from the ProgressionHooks
    // defaults.
    ProgressionHooks::Install(nullptr);
    Prefs::DeleteAll();
    GameSkin s;
    s.name = "Basho";
    s.environmentFoundIn = Environments::JUNGLE;
    EXPECT_EQ(s.FoodRequiredForLevel(), ProgressionHooks::kDefaultFood[0]);
    EXPECT_FALSE(s.IsHabitatFull());
    EXPECT_EQ(s.CurrentAnimator(), "player");
    EXPECT_FLOAT_EQ(s.WallJumpHeight(), ProgressionHooks::kDefaultWallJump[0]);
    s.SetCurrentAge(2);
    EXPECT_EQ(s.FoodRequiredForLevel(), 0);
    EXPECT_FLOAT_EQ(s.WallJumpHeight(), ProgressionHooks::kDefaultWallJump[2]);
    // Growing spends coins through the stored balance.
    s.SetCurrentAge(0);
    Prefs::SetInt("Coins", 40);
    // The 100 is cut to the requirement for age 0, which is exactly enough for the upgrade.
    s.SetFoodEaten(100);
    EXPECT_TRUE(s.TryUpgrade());
    EXPECT_EQ(Prefs::GetInt("Coins"), 40);
    EXPECT_EQ(s.CurrentAge(), 1);
    Prefs::DeleteAll();
}

}  // namespace
}  // namespace tw::test

// What the details show for a character, by whether it is owned, its habitat full, its age and
// food, and whether it is the one being played.
#include <gtest/gtest.h>

#include "characters/ui_character_details.h"
#include "progression/game_skin.h"
#include "progression/recording_hooks.h"

namespace tw::test {
namespace {

using CharacterDetailsTest = ProgressionFixture;

TEST_F(CharacterDetailsTest, TheElementsFollowOwnershipRoomAgeAndFood) {
    // Food to grow from each age: 10, then 25, then fully grown.
    const struct {
        const char* what;
        bool owned, full, played;
        int age, food;
        // The level shown is the age plus one: age 0 gives 1 and age 2 gives 3. The food needed
        // depends on the age alone and is 0 once fully grown.
        int level, needed;
        // Exactly one of the first four holds in each row. A full habitat counts only while the
        // character is locked, and being played decides between the two equipped flags. Growing
        // needs at least the required food, so 25 of 25 passes and 24 does not; a grown character
        // is maxed instead.
        bool notOwned, habitatFull, notEquipped, equipped, canLevel, maxed;
        // Eaten over needed: 4 of 10 is 0.4 and 24 of 25 is 0.96. The adult needs 0 and must still
        // read 1, so that case cannot be a plain division.
        float progress;
    } cases[] = {
        {"locked, room in its habitat", false, false, false, 0, 0, 1, 10, true, false, false, false, false, false, 0},
        {"locked, its habitat full", false, true, false, 0, 0, 1, 10, false, true, false, false, false, false, 0},
        {"owned, not played", true, false, false, 0, 4, 1, 10, false, false, true, false, false, false, 0.4f},
        {"owned and played", true, false, true, 0, 4, 1, 10, false, false, false, true, false, false, 0.4f},
        {"owned, a full habitat does not matter", true, true, false, 0, 4, 1, 10, false, false, true, false, false,
         false, 0.4f},
        {"enough food to grow", true, false, false, 0, 10, 1, 10, false, false, true, false, true, false, 1},
        {"teen with enough food", true, false, true, 1, 25, 2, 25, false, false, false, true, true, false, 1},
        {"teen short of food", true, false, true, 1, 24, 2, 25, false, false, false, true, false, false, 0.96f},
        {"adult: grown, nothing to eat", true, false, false, 2, 0, 3, 0, false, false, true, false, false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from an empty store, so nothing saved for Sol by the row before can
        // carry over.
        Prefs::DeleteAll();
        GameSkin skin = Skin("Sol");
        skin.environmentFoundIn = Environments::JUNGLE;
        skin.rarity = RarityLevel::RARE;
        skin.Cost = 2;
        skin.SetIsUnlocked(c.owned);
        skin.SetCurrentAge(c.age);
        // Food is not an argument of Describe; it has to come from this stored key, which ends in
        // the skin's name.
        Prefs::SetInt("FoodEatenSol", c.food);
        // The played character is matched by name, so "Donny" stands for anyone but Sol. The 40 is
        // the income, expected back unchanged.
        const auto shown = UICharacterDetails::Describe(skin, c.full, c.played ? "Sol" : "Donny", 40);
        EXPECT_EQ(shown.level, c.level);
        EXPECT_EQ(shown.eatenFood, c.food);
        EXPECT_EQ(shown.foodNeeded, c.needed);
        EXPECT_EQ(shown.notOwned, c.notOwned);
        EXPECT_EQ(shown.habitatFull, c.habitatFull);
        EXPECT_EQ(shown.notEquipped, c.notEquipped);
        EXPECT_EQ(shown.equipped, c.equipped);
        EXPECT_EQ(shown.canLevelUp, c.canLevel);
        EXPECT_EQ(shown.maxed, c.maxed);
        EXPECT_FLOAT_EQ(shown.foodProgress, c.progress);
        EXPECT_EQ(shown.income, 40);
        EXPECT_FLOAT_EQ(shown.cost, 2.0f);
        EXPECT_TRUE(shown.rare && !shown.common && !shown.legendary);
        EXPECT_TRUE(shown.jungle && !shown.savannah && !shown.arctic);
    }
}

}  // namespace
}  // namespace tw::test

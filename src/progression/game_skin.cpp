/*
 * Turns a character's catalogue record and its stored progress into answers about ownership, age,
 * food and growth. Progress is read through StoredKeys under the character's name at each call, so
 * the object holds no copy of it and even the setters can be const. Age drives much of the rest:
 * it picks the model and animator and, through ProgressionHooks, the food needed. TryUpgrade ties
 * these together by spending food and then raising the age.
 */
#include "progression/game_skin.h"

#include <algorithm>

#include "progression/progression_hooks.h"
#include "util/stored_keys.h"

namespace tw {

void GameSkin::Fields(FieldVisitor& v) {
    v("name", name);
    v("nameLoc", nameLoc);
    v("animalType", animalType);
    v("description", description);
    v("levelModels", levelModels);
    v("levelAnimators", levelAnimators);
    v("eats", eats);
    v("puffColors", puffColors);
    v("explodyBitsColors", explodyBitsColors);
    v("playerTrail", playerTrail);
    v("Cost", Cost);
    v("rarity", rarity);
    v("environmentFoundIn", environmentFoundIn);
    v("initiallyUnlocked", initiallyUnlocked);
    v("death", death);
    v("jump", jump);
    v("exert", exert);
    v("land", land);
    v("impact", impact);
    v("pain", pain);
    v("select", select);
}

bool GameSkin::IsUnlocked() const {
    // The record's flag wins over the stored one, so SetIsUnlocked(false) cannot lock a character
    // that starts unlocked.
    return initiallyUnlocked || StoredKeys::ReadFlag(StoredKeys::IsUnlocked(name));
}

void GameSkin::SetIsUnlocked(bool unlocked) const {
    StoredKeys::WriteInt(StoredKeys::IsUnlocked(name), unlocked ? 1 : 0);
}

int GameSkin::CurrentAge() const { return StoredKeys::ReadInt(StoredKeys::CurrentAge(name)); }

void GameSkin::SetCurrentAge(int age) const { StoredKeys::WriteInt(StoredKeys::CurrentAge(name), age); }

int GameSkin::FoodEaten() const { return StoredKeys::ReadInt(StoredKeys::FoodEaten(name)); }

void GameSkin::SetFoodEaten(int food) const {
    // Surplus food is dropped: at age 0 with the default need of 10, setting 14 stores 10. The
    // inner max keeps the upper bound from falling below 0, which std::clamp requires.
    int clamped = std::clamp(food, 0, std::max(0, FoodRequiredForLevel()));
    StoredKeys::WriteInt(StoredKeys::FoodEaten(name), clamped);
    UpdateFoodDisplay(clamped);
}

int GameSkin::FoodRequiredForLevel() const {
    return ProgressionHooks::Current().FoodRequiredForLevel(CurrentAge());
}

bool GameSkin::CanLevel() const {
    // The age test is what stops a fully grown character, whose need of 0 would pass the food
    // test.
    return CurrentAge() <= 1 && FoodEaten() >= FoodRequiredForLevel() &&
           ProgressionHooks::Current().Coins() >= CoinsRequiredForLevel();
}

float GameSkin::WallJumpHeight() const { return ProgressionHooks::Current().WallJumpHeight(CurrentAge()); }

bool GameSkin::IsHabitatFull() const { return ProgressionHooks::Current().IsHabitatFull(environmentFoundIn); }

float GameSkin::FoodProgress() const {
    return static_cast<float>(FoodEaten()) / static_cast<float>(FoodRequiredForLevel());
}

std::string GameSkin::CurrentModel() const {
    int age = CurrentAge();
    return age >= 0 && age < static_cast<int>(levelModels.size()) ? levelModels[static_cast<size_t>(age)]
                                                                   : std::string();
}

std::string GameSkin::CurrentAnimator() const {
    int age = CurrentAge();
    if (age >= 0 && age < static_cast<int>(levelAnimators.size()) && !levelAnimators[static_cast<size_t>(age)].empty())
        return levelAnimators[static_cast<size_t>(age)];
    return ProgressionHooks::Current().CommonAnimator(age);
}

void GameSkin::UpdateFoodDisplay() const { UpdateFoodDisplay(FoodEaten()); }

void GameSkin::UpdateFoodDisplay(int foodEaten) const {
    FoodDisplay d;
    d.eaten = foodEaten;
    d.needed = FoodRequiredForLevel();
    // A need of 0 counts as a full bar, which also avoids dividing by zero.
    d.progress = d.needed == 0 ? 1.0f : static_cast<float>(foodEaten) / static_cast<float>(d.needed);
    d.canLevelUp = foodEaten >= d.needed;
    ProgressionHooks::Current().PublishFood(d);
}

bool GameSkin::TryUpgrade() const {
    if (!CanLevel()) return false;
    auto& hooks = ProgressionHooks::Current();
    // Food must be spent before the age changes, because the requirement depends on the current
    // age. With the defaults, 10 food at age 0 becomes 0, then age 1 asks for 25.
    SetFoodEaten(FoodEaten() - FoodRequiredForLevel());
    hooks.SetCoins(hooks.Coins() - CoinsRequiredForLevel());
    SetCurrentAge(CurrentAge() + 1);
    hooks.RefreshCharacterDetails(index_);
    hooks.Analytics("character_leveledup", {{"name", name}, {"level", std::to_string(CurrentAge())}});
    return true;
}

}  // namespace tw

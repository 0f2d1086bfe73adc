#pragma once
// One playable character of the catalogue (data/content/characters.json): its strings, models
// per age, food, particle colours, sounds and rarity, and the progress kept for it in the
// settings store under keys suffixed with its name (owned, age 0..2, food towards the next age).
// Everything derived is computed on demand; what belongs to other subsystems is read through
// ProgressionHooks.
#include <string>
#include <vector>

#include "localisation/loc_ids.h"
#include "platform/base/color.h"
#include "platform/scene/fields.h"
#include "progression/environments.h"
#include "progression/food_type.h"
#include "progression/rarity_level.h"

namespace tw {

struct GameSkin {
    static constexpr int kAges = 3;  // cub, teen, adult
    static constexpr int kMaxAge = kAges - 1;

    std::string name;  // unique; the suffix of its stored keys and the entry of the owned list
    LocIDs nameLoc = LocIDs::None;
    LocIDs animalType = LocIDs::None;
    LocIDs description = LocIDs::None;
    std::vector<std::string> levelModels;     // model names (content/models), one per age
    std::vector<std::string> levelAnimators;  // animation controllers per age; "" or missing: the common one
    FoodType eats = FoodType::Steak;
    std::vector<Color> puffColors;         // two
    std::vector<Color> explodyBitsColors;  // two
    std::string playerTrail;               // trail template, optional
    float Cost = 1.0f;
    RarityLevel rarity = RarityLevel::COMMON;
    Environments environmentFoundIn = Environments::SAVANNAH;
    bool initiallyUnlocked = false;
    std::string death = "VO_Death";
    std::string jump = "Jump";
    std::string exert = "VO_Exert";
    std::string land = "Land";
    std::string impact = "Impact";
    std::string pain = "VO_Pain";
    std::string select;

    void Fields(FieldVisitor& v);

    // Position in the arranged catalogue (SkinCatalogue::Arrange); not content.
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    bool IsUnlocked() const;
    void SetIsUnlocked(bool unlocked) const;
    int CurrentAge() const;
    void SetCurrentAge(int age) const;
    int FoodEaten() const;
    // Clamped to 0..FoodRequiredForLevel, stored, then shown (UpdateFoodDisplay).
    void SetFoodEaten(int food) const;

    int FoodRequiredForLevel() const;  // 0: fully grown
    int CoinsRequiredForLevel() const { return 0; }
    bool CanLevel() const;
    float WallJumpHeight() const;
    bool IsHabitatFull() const;
    float FoodProgress() const;  // callers guard the fully grown case
    // The model for the current age; empty when the record has none for it.
    std::string CurrentModel() const;
    std::string CurrentAnimator() const;

    // Publishes this character's food state to the food bar and level-up button.
    void UpdateFoodDisplay() const;
    void UpdateFoodDisplay(int foodEaten) const;
    // Grows the character one age when it can; false (and nothing changed) otherwise.
    bool TryUpgrade() const;

private:
    int index_ = -1;
};

}  // namespace tw

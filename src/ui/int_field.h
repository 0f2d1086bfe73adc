/*
 * Declares the integer keys and the label component bound to one of them. The enum and the TW_ENUM
 * list under it work as a pair: code uses the members, while lookups by text go through the names.
 * The component remembers what it last drew, so UpdateField can return early when the value and
 * language are the same.
 */
#pragma once
// A label showing a published integer: prefix + value + suffix, the prefix and suffix taken from
// the string table when their ids are set.
#include <string>

#include "localisation/loc_ids.h"
#include "platform/gui/text_label.h"
#include "ui/ui_hookup.h"

namespace tw {

enum class IntFieldDataField : int {
    SelectedCharLevel,
    SelectedCharEatenFood,
    SelectedCharFoodNeeded,
    SavannahHabitatLevel,
    JungleHabitatLevel,
    ArcticHabitatLevel,
    CurrentHabitatUpdateCost,
    CurrentHabitatRevenue,
    CurrentCharEatenFood,
    CurrentCharFoodNeeded,
    SelectedCharCoinsNeeded,
    ClaimCoins,
    ClaimDoubledCoins,
    CurrentHabitatAnimals,
    CurrentHabitatMaxAnimals,
    CurrentCharLevel,
    CurrentCharNextLevel,
    HighScore,
    HabitatUpgradeAnimalsCurrent,
    HabitatUpgradeCapacityCurrent,
    HabitatUpgradeAnimalsNext,
    HabitatUpgradeCapacityNext,
    CurrentHabitatLevel,
    CurrentHabitatNextLevel,
    SelectedCharNextLevel,
    SelectedCharIncome,
    SelectedCharNextIncome,
};
// Name lookups such as the one in FieldQuery go through this list, so a new member belongs in both
// places.
TW_ENUM(IntFieldDataField, SelectedCharLevel, SelectedCharEatenFood, SelectedCharFoodNeeded, SavannahHabitatLevel,
        JungleHabitatLevel, ArcticHabitatLevel, CurrentHabitatUpdateCost, CurrentHabitatRevenue, CurrentCharEatenFood,
        CurrentCharFoodNeeded, SelectedCharCoinsNeeded, ClaimCoins, ClaimDoubledCoins, CurrentHabitatAnimals,
        CurrentHabitatMaxAnimals, CurrentCharLevel, CurrentCharNextLevel, HighScore, HabitatUpgradeAnimalsCurrent,
        HabitatUpgradeCapacityCurrent, HabitatUpgradeAnimalsNext, HabitatUpgradeCapacityNext, CurrentHabitatLevel,
        CurrentHabitatNextLevel, SelectedCharNextLevel, SelectedCharIncome, SelectedCharNextIncome)

class IntField : public UiHookup<IntFieldDataField, Text, int> {
public:
    using DataField = IntFieldDataField;

    // Plain text used when the matching id is None; with an id set, UpdateField replaces it from
    // the string table.
    std::string prefix, suffix;
    LocIDs prefixLocID = LocIDs::None;
    LocIDs suffixLocID = LocIDs::None;
    Ref<Text> fieldText;

    void OnEnable() override;
    void UpdateField(const int& value) override;
    void HideField() override;
    void ShowField() override;
    void Fields(FieldVisitor& v) override;

private:
    bool shown_ = false;  // the label shows shownValue_ with prefix and suffix in shownLanguage_
    int shownValue_ = 0;
    // -1 when the text was drawn without the string table.
    int shownLanguage_ = -1;
};

}  // namespace tw

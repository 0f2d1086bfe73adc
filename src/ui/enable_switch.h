/*
 * Declares the keys for yes-or-no values and the component that reacts to them. A published value
 * arrives in UpdateField, which hands it straight to SetEnabledState; content can call that same
 * method by name, so both routes have the same effect. EnableSwitchNotifier is a publishing end
 * that uses the same keys.
 */
#pragma once
// Switches objects and components on or off by a published yes or no: the enabled-state lists
// follow the value, the disabled-state objects the opposite.
#include <vector>

#include "platform/scene/game_object.h"
#include "ui/ui_hookup.h"

namespace tw {

// The numbers follow from the order, starting at 0, so a key inserted in the middle shifts all
// those after it. A zero-initialised key, as in EnableSwitchNotifier, is SelectedCharCommon.
enum class EnableSwitchDataField : int {
    SelectedCharCommon,
    SelectedCharRare,
    SelectedCharLegendary,
    SelectedCharNotOwned,
    SelectedCharNotEquipped,
    SelectedCharEquipped,
    SelectedCharCanLevelUp,
    CurrentCharCanLevelUp,
    SavannahSelected,
    JungleSelected,
    ArcticSelected,
    Mute,
    OfferNoAds,
    OfferRescueContinue,
    OfferFPP,
    SelectedCharHabitatFull,
    OfferBitbox,
    CanAffordBitbox,
    NewCharacter,
    OfferJackpot,
    CurrentCharMaxed,
    ShowHighScoreInDistanceBar,
    ShowPlayPointer,
    SelectedCharMaxed,
    SelectedCharIsSavannah,
    SelectedCharIsJungle,
    SelectedCharIsArctic,
};
// Repeats the keys in the same order as the enum; a new key has to be added to both lists.
TW_ENUM(EnableSwitchDataField, SelectedCharCommon, SelectedCharRare, SelectedCharLegendary, SelectedCharNotOwned,
        SelectedCharNotEquipped, SelectedCharEquipped, SelectedCharCanLevelUp, CurrentCharCanLevelUp, SavannahSelected,
        JungleSelected, ArcticSelected, Mute, OfferNoAds, OfferRescueContinue, OfferFPP, SelectedCharHabitatFull,
        OfferBitbox, CanAffordBitbox, NewCharacter, OfferJackpot, CurrentCharMaxed, ShowHighScoreInDistanceBar,
        ShowPlayPointer, SelectedCharMaxed, SelectedCharIsSavannah, SelectedCharIsJungle, SelectedCharIsArctic)

class EnableSwitch : public UiHookup<EnableSwitchDataField, GameObject, bool> {
public:
    using DataField = EnableSwitchDataField;

    std::vector<Ref<GameObject>> enabledStateObjects;
    // Switches single components, leaving the object they sit on active.
    std::vector<Ref<Behaviour>> enabledStateComponents;
    std::vector<Ref<GameObject>> disabledStateObjects;

    // Lets other code read whether OnEnable has already registered this switch.
    bool registered() const { return registered_; }
    // "SetEnabled" to content; named apart from Behaviour::SetEnabled, which switches this component.
    void SetEnabledState(bool enable);

    void OnEnable() override;
    void UpdateField(const bool& value) override { SetEnabledState(value); }
    void HideField() override;
    void ShowField() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
};

}  // namespace tw

/*
 * Publishes the current habitat's level, animal space and coin capacity, each beside its value
 * after the upgrade, when the popup is enabled. Confirming clears the popup controller's pending
 * confirm action and then leaves the purchase to UIMainMenu::TryPurchase, so no price is checked
 * here.
 */
#include "characters/popup_upgrade.h"

#include <algorithm>

#include "sanctuary/habitat.h"
#include "sanctuary/sanctuary_manager.h"
#include "sanctuary/ui_main_menu.h"
#include "ui/int_field.h"
#include "ui/panel_manager.h"
#include "ui/popup_message_base.h"
#include "ui/text_field.h"

namespace tw {

void PopupUpgrade::Methods(MethodTable& m) { m.Add("ButtonPress", &PopupUpgrade::ButtonPress); }

void PopupUpgrade::OnEnable() {
    SanctuaryManager* sanctuary = SanctuaryManager::instance;
    const Habitat* habitat = sanctuary ? sanctuary->CurrentHabitat() : nullptr;
    if (!habitat) return;
    using IF = IntField::DataField;
    const int level = habitat->CurrentLevel();
    int animalsNow = habitat->CollectibleSpaceForAnimals();
    int animalsNext = habitat->NextCollectibleSpaceForAnimals();
    // Habitat 2, the ARCTIC entry of kNames below, shows at most 20 animals: a space of 24 would
    // read 20. Only the displayed numbers are limited, not the habitat's own.
    if (habitat->HabitatIndex == 2) {
        animalsNow = std::clamp(animalsNow, 0, 20);
        animalsNext = std::clamp(animalsNext, 0, 20);
    }
    // Levels count from 0 inside and from 1 on screen, so level 0 shows as 1 with 2 as the next.
    IntField::UpdateUiElement(IF::CurrentHabitatLevel, level + 1);
    IntField::UpdateUiElement(IF::CurrentHabitatNextLevel, level + 2);
    IntField::UpdateUiElement(IF::HabitatUpgradeAnimalsCurrent, animalsNow);
    IntField::UpdateUiElement(IF::HabitatUpgradeCapacityCurrent, habitat->MaxCoins());
    IntField::UpdateUiElement(IF::HabitatUpgradeAnimalsNext, animalsNext);
    IntField::UpdateUiElement(IF::HabitatUpgradeCapacityNext, habitat->NextMaxCoins());
    static constexpr LocIDs kNames[] = {LocIDs::SAVANNAH, LocIDs::JUNGLE, LocIDs::ARCTIC};
    // kNames is indexed by HabitatIndex, so its order matters; an index outside its three entries
    // leaves the name field as it was.
    if (habitat->HabitatIndex >= 0 && habitat->HabitatIndex < 3)
        TextField::UpdateUiElement(TextField::DataField::CurrentHabitat, kNames[habitat->HabitatIndex]);
}

void PopupUpgrade::ButtonPress() {
    // This confirm is the purchase: a request that brought the same purchase as its confirm action
    // would upgrade twice when the popup closes.
    if (PanelManager* panels = PanelManager::Instance)
        if (PopupMessageBase* popups = panels->popupController.get()) popups->ConfirmCallback = nullptr;
    if (UIMainMenu* menu = UIMainMenu::instance) menu->TryPurchase();
}

}  // namespace tw

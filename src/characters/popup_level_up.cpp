/*
 * Fills the level-up popup from the selected skin and carries out the growth once it is confirmed.
 * The selection comes from UICharacterDetails::SelectedSkinIndex, while the habitat and the model
 * to replace arrive in the statics habitatIndex and charT, which UICharacterDetails::LevelUp sets
 * before it queues the popup. Grow upgrades the skin first, then swaps the model, sets the
 * character, republishes its details and saves.
 */
#include "characters/popup_level_up.h"

#include "characters/ui_character_details.h"
#include "core/player_controller.h"
#include "core/round_hooks.h"
#include "platform/audio/audio.h"
#include "platform/store/prefs.h"
#include "progression/game_skin.h"
#include "sanctuary/habitat.h"
#include "sanctuary/sanctuary_camera_manager.h"
#include "sanctuary/sanctuary_manager.h"
#include "sanctuary/ui_main_menu.h"
#include "ui/int_field.h"
#include "ui/text_field.h"
#include "util/stored_keys.h"

namespace tw {

namespace {

// Points into the roster's own skinInfo, so an upgrade made through it changes the roster itself.
// Null without a roster or for an index outside it.
GameSkin* Selected() {
    PlayerController* roster = PlayerController::instance;
    const int i = UICharacterDetails::SelectedSkinIndex;
    if (!roster || i < 0 || i >= static_cast<int>(roster->skinInfo.size())) return nullptr;
    return &roster->skinInfo[static_cast<size_t>(i)];
}

// The grown model takes the old one's place in its habitat (same spot, same facing), and the
// camera follows it there.
void SwapHabitatModel(const GameSkin& skin, int habitat, GameObject* old) {
    SanctuaryManager* sanctuary = SanctuaryManager::instance;
    // No animal to replace (grown from elsewhere): the habitat shows the new age when it is set up next.
    if (!old || !sanctuary || habitat < 0 || habitat >= static_cast<int>(sanctuary->habitats.size())) return;
    Habitat* home = sanctuary->habitats[static_cast<size_t>(habitat)].get();
    if (!home) return;
    GameObject* grown = home->SpawnCharacter(skin, old);
    if (!grown) return;
    SanctuaryCameraManager::Focus(grown->transform(), 1.5f);
    sanctuary->SnappingTransform = Ref<GameObject>(grown);
    // Both references have to move on to the grown model: Grow passes habitatCharT to SelectSkin
    // next, and charT is what a further Grow would replace.
    UICharacterDetails::habitatCharT = Ref<GameObject>(grown);
    PopupLevelUp::charT = Ref<GameObject>(grown);
}

// The main menu's own flash.
void FlashMainMenu() {
    if (UIMainMenu* menu = UIMainMenu::instance)
        if (Animator* flash = menu->flashAnim.get(); flash && flash->isActiveAndEnabled()) flash->Play("Flash", -1, 0.0f);
}

}  // namespace

void PopupLevelUp::Methods(MethodTable& m) { m.Add("ButtonPressed", &PopupLevelUp::ButtonPressed); }

void PopupLevelUp::Awake() {
    if (!instance) instance = this;
}

void PopupLevelUp::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PopupLevelUp::OnEnable() {
    const GameSkin* skin = Selected();
    if (!skin) return;
    const int age = skin->CurrentAge();
    // Ages count from 0 and shown levels from 1, so age 0 is level 1 and its next level is 2.
    IntField::UpdateUiElement(IntField::DataField::SelectedCharNextLevel, age + 2);
    IntField::UpdateUiElement(IntField::DataField::SelectedCharIncome, UICharacterDetails::IncomePerHour(age));
    // IncomePerHour gives 0 for an age beyond its table, so the last age shows a next income of 0.
    IntField::UpdateUiElement(IntField::DataField::SelectedCharNextIncome, UICharacterDetails::IncomePerHour(age + 1));
    TextField::UpdateUiElement(TextField::DataField::SelectedCharName, skin->nameLoc);
}

bool PopupLevelUp::Grow() {
    GameSkin* skin = Selected();
    // Nothing has been changed up to here, and a refused upgrade skips every step below.
    if (!skin || !skin->TryUpgrade()) return false;
    const int i = skin->Index() >= 0 ? skin->Index() : UICharacterDetails::SelectedSkinIndex;
    if (UICharacterDetails::instance) UICharacterDetails::instance->PlayFlash();
    SwapHabitatModel(*skin, habitatIndex, charT.get());
    FlashMainMenu();
    if (PlayerController* roster = PlayerController::instance) roster->SetSkin(false, i);
    // Comes after the swap so that it hands on the grown model; if the swap returned early,
    // habitatCharT is still the earlier reference.
    UICharacterDetails::SelectSkin(i, UICharacterDetails::habitatCharT.get());
    StoredKeys::WriteInt(StoredKeys::LastCharacter, i);
    Audio::Play("Select");
    Prefs::Save();
    if (AnalyticsHook::instance) AnalyticsHook::instance->Event("LevelUp:" + skin->name, nlohmann::ordered_json::object());
    return true;
}

}  // namespace tw

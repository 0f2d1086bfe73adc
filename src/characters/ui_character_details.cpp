/*
 * Turns the selected skin into display values, sends them to the bound fields and answers the
 * panel's buttons. SelectSkin is the centre: it stores the selection in statics, has Describe work
 * out a Shown, and publishes that; RefreshDetails leads to it too, on the next frame when there is
 * a panel manager. Select and LevelUp then act on the stored selection, so they rely on SelectSkin
 * having run for the right character. The instance also installs itself as CharacterDetailsHook,
 * through which callers can reach it without naming this class.
 */
#include "characters/ui_character_details.h"

#include "characters/character_select.h"
#include "characters/popup_level_up.h"
#include "core/player_controller.h"
#include "platform/audio/audio.h"
#include "platform/scene/game_object.h"
#include "platform/store/prefs.h"
#include "progression/game_skin.h"
#include "sanctuary/sanctuary_camera_manager.h"
#include "sanctuary/sanctuary_manager.h"
#include "ui/enable_switch.h"
#include "ui/float_field.h"
#include "ui/int_field.h"
#include "ui/panel_manager.h"
#include "ui/popup_message_base.h"
#include "ui/slider_field.h"
#include "ui/text_field.h"
#include "util/stored_keys.h"

namespace tw {

namespace {

// A missing roster or an index outside it reads as null, which EquippedName turns into an empty
// name and SelectSkin and Select into doing nothing.
const GameSkin* SkinAt(int index) {
    PlayerController* roster = PlayerController::instance;
    if (!roster || index < 0 || index >= static_cast<int>(roster->skinInfo.size())) return nullptr;
    return &roster->skinInfo[static_cast<size_t>(index)];
}

// The played character: the main runner's.
std::string EquippedName() {
    const GameSkin* skin = SkinAt(PlayerController::currentSkin2);
    return skin ? skin->name : std::string();
}

// The sanctuary camera stops following the animal the panel was opened for.
void ReleaseSanctuaryCamera() {
    if (SanctuaryCameraManager* camera = SanctuaryCameraManager::Inst) camera->ResetTargets();
    if (SanctuaryManager* sanctuary = SanctuaryManager::instance) sanctuary->SnappingTransform = {};
}

}  // namespace

void UICharacterDetails::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("flashAnim", flashAnim);
}

void UICharacterDetails::Methods(MethodTable& m) {
    m.Add("Select", &UICharacterDetails::Select);
    m.Add("LevelUp", &UICharacterDetails::LevelUp);
    m.Add("Back", &UICharacterDetails::Back);
    m.Add("PlayFlash", &UICharacterDetails::PlayFlash);
}

void UICharacterDetails::Awake() {
    // A second copy leaves the first in charge, and the matching check in OnDestroy keeps that
    // copy from clearing the pointers.
    if (instance && instance != this) return;
    instance = this;
    CharacterDetailsHook::instance = this;
}

void UICharacterDetails::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    // Cleared only while it still points here, so a hook installed since Awake stays in place.
    if (CharacterDetailsHook::instance == this) CharacterDetailsHook::instance = nullptr;
}

int UICharacterDetails::IncomePerHour(int age) {
    const SanctuaryManager* sanctuary = SanctuaryManager::instance;
    // Ages outside the table earn 0, which lets callers ask for age + 1 without checking for the
    // last age. The cast below drops any fraction.
    if (!sanctuary || age < 0 || age >= static_cast<int>(sanctuary->incomePerHourPerAge.size())) return 0;
    return static_cast<int>(sanctuary->incomePerHourPerAge[static_cast<size_t>(age)]);
}

UICharacterDetails::Shown UICharacterDetails::Describe(const GameSkin& skin, bool habitatFull,
                                                       const std::string& equippedName, int income) {
    Shown s;
    const bool owned = skin.IsUnlocked();
    const int needed = skin.FoodRequiredForLevel();
    s.level = skin.CurrentAge() + 1;
    s.eatenFood = skin.FoodEaten();
    s.foodNeeded = needed;
    s.coinsNeeded = skin.CoinsRequiredForLevel();
    s.income = income;
    s.cost = skin.Cost;
    s.common = skin.rarity == RarityLevel::COMMON;
    s.rare = skin.rarity == RarityLevel::RARE;
    s.legendary = skin.rarity == RarityLevel::LEGENDARY;
    // An owned character sets neither of these flags; an unowned one sets exactly one, and a full
    // habitat takes precedence over "not owned".
    s.habitatFull = !owned && habitatFull;
    s.notOwned = !owned && !habitatFull;
    // Compared by name, not index. notEquipped also asks for ownership, so an unowned character
    // whose name differs sets neither flag.
    s.equipped = skin.name == equippedName;
    s.notEquipped = owned && !s.equipped;
    s.canLevelUp = skin.CanLevel();
    s.maxed = needed == 0;
    s.savannah = skin.environmentFoundIn == Environments::SAVANNAH;
    s.jungle = skin.environmentFoundIn == Environments::JUNGLE;
    s.arctic = skin.environmentFoundIn == Environments::ARCTIC;
    // Needing no food means fully grown: the bar is full and the division by zero is avoided.
    // Otherwise 3 eaten of 12 gives 0.25; the casts matter, since whole-number division would give
    // 0.
    s.foodProgress = needed == 0 ? 1.0f : static_cast<float>(s.eatenFood) / static_cast<float>(needed);
    return s;
}

void UICharacterDetails::SelectSkin(int index, GameObject* charT) {
    const GameSkin* skin = SkinAt(index);
    if (!skin) return;
    // Stored only once the skin is known to exist, so a bad index leaves the earlier selection and
    // everything on display as they were.
    SelectedSkinIndex = index;
    // Replaced even by null, so that LevelUp cannot hand on the model of the animal selected
    // before.
    habitatCharT = Ref<GameObject>(charT);
    const Shown s = Describe(*skin, skin->IsHabitatFull(), EquippedName(), IncomePerHour(skin->CurrentAge()));
    using TF = TextField::DataField;
    using IF = IntField::DataField;
    using ES = EnableSwitch::DataField;
    TextField::UpdateUiElement(TF::SelectedCharName, skin->nameLoc);
    TextField::UpdateUiElement(TF::SelectedCharType, skin->animalType);
    TextField::UpdateUiElement(TF::SelectedCharDescription, skin->description);
    IntField::UpdateUiElement(IF::SelectedCharIncome, s.income);
    IntField::UpdateUiElement(IF::SelectedCharLevel, s.level);
    IntField::UpdateUiElement(IF::SelectedCharEatenFood, s.eatenFood);
    IntField::UpdateUiElement(IF::SelectedCharFoodNeeded, s.foodNeeded);
    IntField::UpdateUiElement(IF::SelectedCharCoinsNeeded, s.coinsNeeded);
    FloatField::UpdateUiElement(FloatField::DataField::SelectedCharCost, s.cost);
    EnableSwitch::UpdateUiElement(ES::SelectedCharCommon, s.common);
    EnableSwitch::UpdateUiElement(ES::SelectedCharRare, s.rare);
    EnableSwitch::UpdateUiElement(ES::SelectedCharLegendary, s.legendary);
    EnableSwitch::UpdateUiElement(ES::SelectedCharHabitatFull, s.habitatFull);
    EnableSwitch::UpdateUiElement(ES::SelectedCharNotOwned, s.notOwned);
    EnableSwitch::UpdateUiElement(ES::SelectedCharNotEquipped, s.notEquipped);
    EnableSwitch::UpdateUiElement(ES::SelectedCharEquipped, s.equipped);
    EnableSwitch::UpdateUiElement(ES::SelectedCharCanLevelUp, s.canLevelUp);
    EnableSwitch::UpdateUiElement(ES::SelectedCharMaxed, s.maxed);
    EnableSwitch::UpdateUiElement(ES::SelectedCharIsSavannah, s.savannah);
    EnableSwitch::UpdateUiElement(ES::SelectedCharIsJungle, s.jungle);
    EnableSwitch::UpdateUiElement(ES::SelectedCharIsArctic, s.arctic);
    SliderField::UpdateUiElement(SliderField::DataField::SelectedCharFoodProgress, s.foodProgress);
    // Also heard when RefreshDetails or PopupLevelUp::Grow selects the character again, not just
    // on a tap.
    if (!skin->select.empty()) Audio::Play(skin->select);
}

void UICharacterDetails::Select() {
    PlayerController* roster = PlayerController::instance;
    const int i = SelectedSkinIndex;
    if (!roster || !SkinAt(i)) return;
    // One call for each of the pair; PopupLevelUp::Grow makes only the call with false.
    roster->SetSkin(true, i);
    roster->SetSkin(false, i);
    // The index was copied into i above, so what is stored below does not depend on the selection
    // staying the same while the panel closes.
    Back();
    StoredKeys::WriteInt(StoredKeys::LastCharacter, i);
    Audio::Play("Select");
    Prefs::Save();
}

void UICharacterDetails::LevelUp(int habitatIndex) {
    // Both are set before the popup is queued, because Grow takes no arguments and reads them when
    // the player confirms, which may be well after this call.
    PopupLevelUp::habitatIndex = habitatIndex;
    PopupLevelUp::charT = habitatCharT;
    PanelManager* panels = PanelManager::Instance;
    if (PopupMessageBase* popups = panels ? panels->popupController.get() : nullptr)
        popups->PopupOrQueue(PopupWindowContainer::PopupIDs::Level_up);
}

void UICharacterDetails::Back() {
    ReleaseSanctuaryCamera();
    if (PanelManager* panels = PanelManager::Instance) panels->NavigateBack();
}

void UICharacterDetails::PlayFlash() {
    if (flashAnim) flashAnim->Play("Flash", -1, 0.0f);
}

void UICharacterDetails::RefreshDetails(int characterIndex) {
    if (PanelManager* panels = PanelManager::Instance)
        panels->CallOnNextFrame([characterIndex] { SelectSkin(characterIndex, nullptr); });
    else
        SelectSkin(characterIndex, nullptr);
}

void UICharacterDetails::ShowNewCharacter() {
    // Only switches the field on; nothing in this class switches it off again.
    EnableSwitch::UpdateUiElement(EnableSwitch::DataField::NewCharacter, true);
}

}  // namespace tw

/*
 * Guides a new player with panels over the sanctuary, keeping progress in stored flags.
 * EnteredSanctuary chooses what a visit shows, ShowPanel puts up one panel alone, and FinishPanel3
 * closes them and pays the gift. A first unlock made away from the main menu is held in panel5Due_
 * until a later visit. The ShouldShow queries derive the pointing hands from the same flags.
 */
#include "ftue/ui_ftue_manager.h"

#include "core/game_controller.h"
#include "platform/scene/game_object.h"
#include "platform/store/prefs.h"
#include "sanctuary/ui_main_menu.h"
#include "util/coroutine_target.h"
#include "services/analytics_manager.h"
#include "services/first_push_notification.h"
#include "ui/panel_manager.h"
#include "util/stored_keys.h"

namespace tw {

void UIFTUEManager::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("panel1", panel1);
    v("panel2", panel2);
    v("panel3", panel3);
    v("panel4", panel4);
    v("panel5", panel5);
    v("panel6", panel6);
    v("panel7", panel7);
}

void UIFTUEManager::Methods(MethodTable& m) {
    m.Add("Open", &UIFTUEManager::Open);
    m.Add("EnteredSanctuary", &UIFTUEManager::EnteredSanctuary);
    m.Add("ShowPanel3", &UIFTUEManager::ShowPanel3);
    m.Add("FinishPanel3", &UIFTUEManager::FinishPanel3);
    m.Add("BitBoxPressed", &UIFTUEManager::BitBoxPressed);
    m.Add("FirstCharacterUnlocked", &UIFTUEManager::FirstCharacterUnlocked);
    m.Add("SwipedHabitat", &UIFTUEManager::SwipedHabitat);
}

void UIFTUEManager::Init() {
    instance = this;
    FtueHook::instance = this;
}

void UIFTUEManager::Awake() {
    Init();
    // The main menu opens with the scene, before this layer wakes: that first visit is caught on
    // the always-active host once the layer has settled into its hidden state.
    if (UIMainMenu* menu = UIMainMenu::instance; menu && menu->isActiveAndEnabled() && CoroutineTarget::Inst)
        CoroutineTarget::Inst->StartCoroutine(EnterAfterStartUp(Ref<UIFTUEManager>(this)));
}

void UIFTUEManager::Update() {
    // The panels explain the sanctuary: leaving it for a round or a level closes them.
    if (GameController::currentState == GameStates::MAIN_MENU || ShownPanel() == 0) return;
    Open();
    // Open hides the panels but not their layer, so the layer is switched off too. ShownPanel then
    // gives 0 and later frames return early.
    if (PanelManager* panels = PanelManager::Instance) panels->DisableScreen(PanelID::FTUE);
}

// Runs on another object's coroutine, so it holds a Ref and looks it up again after the two
// frames, when the manager may be gone. The state is also tested late, in case the player has
// already left the menu.
Sequence UIFTUEManager::EnterAfterStartUp(Ref<UIFTUEManager> self) {
    co_await WaitNextFrame{};
    co_await WaitNextFrame{};
    if (UIFTUEManager* f = self.get(); f && GameController::currentState == GameStates::MAIN_MENU) f->EnteredSanctuary();
}

// Each pointer is cleared only if it still names this object, so a newer manager that has taken
// over stays in place.
void UIFTUEManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (FtueHook::instance == this) FtueHook::instance = nullptr;
}

// Slot i holds panel i + 1; an unset panel is a null entry that callers must test.
std::array<GameObject*, 7> UIFTUEManager::Panels() const {
    return {panel1.get(), panel2.get(), panel3.get(), panel4.get(), panel5.get(), panel6.get(), panel7.get()};
}

// Hides the panels, whatever its name suggests.
void UIFTUEManager::Open() {
    for (GameObject* p : Panels())
        if (p) p->SetActive(false);
}

int UIFTUEManager::ShownPanel() const {
    // The newest one shown is drawn on top (panel 3 opens over panel 2).
    const auto panels = Panels();
    // Counts down from the last slot: with panels 2 and 3 both active, index 2 is met first and
    // the result is 3.
    for (size_t i = panels.size(); i-- > 0;)
        if (panels[i] && panels[i]->activeSelf()) return static_cast<int>(i) + 1;
    return 0;
}

// The number must be 1 to 7, as it indexes the array unchecked; 3 reads slot 2. Hiding the others
// first leaves one panel up.
void UIFTUEManager::ShowPanel(int number) {
    if (PanelManager* panels = PanelManager::Instance) panels->EnableScreen(PanelID::FTUE);
    Open();
    if (GameObject* p = Panels()[static_cast<size_t>(number - 1)]) p->SetActive(true);
}

void UIFTUEManager::EnteredSanctuary() {
    bool shown = false;
    if (!StoredKeys::ReadFlag(StoredKeys::FTUEPanel1Acknowledged)) {
        ShowPanel(1);
        shown = true;
        // Marked when shown, not when closed, so quitting with the panel up does not bring it
        // back.
        StoredKeys::WriteFlag(StoredKeys::FTUEPanel1Acknowledged, true);
        Prefs::Save();
        AnalyticsManager::SendGameAnalyticEvent("Tutorial:Step1");
    }
    // The flag is not cleared here, so panel 2 returns on each visit until FinishPanel3 clears it.
    if (StoredKeys::ReadFlag(StoredKeys::ShouldShowFTUEPanel2)) {
        ShowPanel(2);
        shown = true;
    }
    // Waits for a visit on which neither panel above was shown, as showing panel 5 would hide it.
    if (panel5Due_ && !shown) {
        FirstCharacterUnlocked();
        shown = true;
    }
    // Once the tutorial is behind the player (its run, its gift and the first rescue), the next
    // quiet visit asks, once, whether reminders are welcome.
    if (!shown && StoredKeys::ReadFlag(StoredKeys::FtueLevelPlayed) && StoredKeys::ReadFlag(StoredKeys::FTUEPanel4Acknowledged))
        if (FirstPushNotification* ask = FirstPushNotification::Inst) ask->Offer();
}

// Does not go through ShowPanel, which would hide panel 2 underneath; the FTUE layer must
// therefore already be enabled.
void UIFTUEManager::ShowPanel3() {
    if (GameObject* p = panel3.get()) p->SetActive(true);
}

void UIFTUEManager::FinishPanel3() {
    Open();
    // Clearing this stops panel 2 and also ends both the upgrade hand and the end-of-round
    // sanctuary hand.
    StoredKeys::WriteFlag(StoredKeys::ShouldShowFTUEPanel2, false);
    Prefs::Save();
    if (GameController* game = GameController::instance) game->SetCoinParam(game->CoinParam() + kGiftCoins);
    AnalyticsManager::SendGameAnalyticEvent("Tutorial:Step3");
}

// True on the press that brings up panel 4, false once it has been acknowledged.
bool UIFTUEManager::BitBoxPressed() {
    if (StoredKeys::ReadFlag(StoredKeys::FTUEPanel4Acknowledged)) return false;
    ShowPanel(4);
    StoredKeys::WriteFlag(StoredKeys::FTUEPanel4Acknowledged, true);
    Prefs::Save();
    return true;
}

void UIFTUEManager::FirstCharacterUnlocked() {
    if (StoredKeys::ReadFlag(StoredKeys::FTUEPanel5Acknowledged)) return;
    // The first animal is given on the end-of-round screen; its panel waits for the sanctuary.
    if (PanelManager* panels = PanelManager::Instance; panels && !panels->IsPanelShown("MainMenu")) {
        // Only a manager that reports the main menu as not shown defers the panel; with no manager
        // it is shown at once.
        panel5Due_ = true;
        return;
    }
    panel5Due_ = false;
    ShowPanel(5);
    StoredKeys::WriteFlag(StoredKeys::FTUEPanel5Acknowledged, true);
    Prefs::Save();
}

// The first call ends the swipe hand; later ones return without another save.
void UIFTUEManager::SwipedHabitat() {
    if (StoredKeys::ReadFlag(StoredKeys::JungleVisited)) return;
    StoredKeys::WriteFlag(StoredKeys::JungleVisited, true);
    Prefs::Save();
}

bool UIFTUEManager::ShouldShowUpgradeHand() const {
    return StoredKeys::ReadFlag(StoredKeys::FTUEPanel1Acknowledged) && StoredKeys::ReadFlag(StoredKeys::ShouldShowFTUEPanel2) &&
           !StoredKeys::ReadFlag(StoredKeys::FTUEPanel7Acknowledged);
}

// The same span as the upgrade hand but without its panel 7 condition.
bool UIFTUEManager::ShouldShowEORSanctuaryHand() const {
    return StoredKeys::ReadFlag(StoredKeys::FTUEPanel1Acknowledged) && StoredKeys::ReadFlag(StoredKeys::ShouldShowFTUEPanel2);
}

// Holds from the appearance of panel 4 until the first SwipedHabitat call.
bool UIFTUEManager::ShouldShowSwipeHand() const {
    return StoredKeys::ReadFlag(StoredKeys::FTUEPanel4Acknowledged) && !StoredKeys::ReadFlag(StoredKeys::JungleVisited);
}

}  // namespace tw

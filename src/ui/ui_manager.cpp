/*
 * Makes one UIManager reachable as both the interface hub and the rate-me hook, and carries out
 * two commands: the return to the main menu and the opening of the rate-me popup. Both commands
 * move the screens through PanelManager and pass over that step while there is none.
 */
#include "ui/ui_manager.h"

#include "core/game_controller.h"
#include "core/round_hooks.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "ui/panel_manager.h"
#include "ui/popup_window_ui.h"

namespace tw {

void UIManager::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("uiCamera", uiCamera);
    v("uiMainMenu", uiMainMenu);
    v("uiHUD", uiHUD);
    v("uiCurrency", uiCurrency);
    v("rewardMeshSpawner", rewardMeshSpawner);
    v("FTUEManager", FTUEManager);
    v("characterDetails", characterDetails);
    v("popupWindowUI", popupWindowUI);
}

void UIManager::Methods(MethodTable& m) {
    m.Add("GoToSanctuary", &UIManager::GoToSanctuary);
    m.Add("RateMePopup", &UIManager::RateMePopup);
}

void UIManager::Awake() {
    if (instance && instance != this) return;  // the first one stays
    instance = this;
    RateMeHook::instance = this;
    owner_ = true;
}

void UIManager::OnDestroy() {
    // An instance that found the place taken in Awake never became owner, so its destruction
    // leaves both pointers to the first one.
    if (!owner_) return;
    if (instance == this) instance = nullptr;
    if (RateMeHook::instance == this) RateMeHook::instance = nullptr;
}

void UIManager::GoToSanctuary() {
    GameController::currentState = GameStates::MAIN_MENU;
    if (PanelManager* manager = PanelManager::Instance) {
        manager->SwitchToScreen(PanelID::Nav, PanelID::MainMenu);
        manager->Transition(PanelID::Currency, "On");
    }
    if (auto* sanctuary = SanctuaryHook::instance) sanctuary->Init();
}

void UIManager::RateMePopup() {
    PanelManager* manager = PanelManager::Instance;
    if (manager) manager->Transition(PanelID::Popups, "On");
    PopupWindowUI* popups = popupWindowUI.get();
    if (!popups) return;
    // Has to precede the SetActive below, since clearing the layer afterwards could put the
    // rate-me popup out again.
    popups->DisableAll();
    if (GameObject* rate = popups->rateMePopup.get()) {
        rate->SetActive(true);
    } else {
        Debug::LogWarning("UIManager.RateMePopup: the popup layer has no rate-me popup to show");
    }
}

}  // namespace tw

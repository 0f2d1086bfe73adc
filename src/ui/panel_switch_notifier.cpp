/*
 * Moves from one panel to another through the shared PanelManager when a scene button is pressed.
 */
#include "ui/panel_switch_notifier.h"

#include "platform/scene/game_object.h"
#include "ui/panel.h"
#include "ui/panel_manager.h"
#include "ui/panel_notifier.h"

namespace tw {

void PanelSwitchNotifier::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("PanelToSwitchTo", PanelToSwitchTo);
    v("PanelToSwitchFrom", PanelToSwitchFrom);
}

void PanelSwitchNotifier::Methods(MethodTable& m) {
    m.Add("Switch", &PanelSwitchNotifier::Switch);
    // BackButtonPressed is overloaded, so the cast is needed to pick the form without arguments.
    m.Add("BackButtonPressed", static_cast<void (PanelSwitchNotifier::*)()>(&PanelSwitchNotifier::BackButtonPressed));
}

void PanelSwitchNotifier::Awake() {
    // The enclosing panel replaces whatever PanelToSwitchFrom held. With no panel above, the error
    // is logged and the field keeps its value.
    if (Panel* panel = EnclosingPanel(gameObject())) PanelToSwitchFrom = panel->id;
}

void PanelSwitchNotifier::Switch() {
    PanelManager* manager = PanelManager::Instance;
    if (!manager) return;
    manager->DisableScreen(PanelToSwitchFrom);
    manager->EnableScreen(PanelToSwitchTo);
}

void PanelSwitchNotifier::BackButtonPressed() { Switch(); }

void PanelSwitchNotifier::BackButtonPressed(GameObject* panelToDismiss) {
    if (panelToDismiss) panelToDismiss->SetActive(false);
}

}  // namespace tw

/*
 * Lets scene buttons change panels through the shared PanelManager, either from two lists set in
 * content or by leaving the enclosing panel, and does nothing while no manager exists.
 */
#include "ui/panel_notifier.h"

#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "ui/panel.h"
#include "ui/panel_manager.h"

namespace tw {

Panel* EnclosingPanel(GameObject* object) {
    Panel* found = object->GetComponentInParent<Panel>(true);
    if (!found) Debug::LogError("Can't find Panel component anywhere above '" + object->name() + "' in the hierarchy");
    return found;
}

void PanelNotifier::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("panelToSwitchTo", panelToSwitchTo);
    v("panelsToEnable", panelsToEnable);
    v("panelsToDisable", panelsToDisable);
}

void PanelNotifier::Methods(MethodTable& m) {
    m.Add("TransitionAll", &PanelNotifier::TransitionAll);
    m.Add("Switch", &PanelNotifier::Switch);
}

void PanelNotifier::TransitionAll() {
    PanelManager* manager = PanelManager::Instance;
    if (!manager) return;
    // Enables go first, so a panel named in both lists gets its disable call last.
    for (PanelID id : panelsToEnable) manager->EnableScreen(id);
    for (PanelID id : panelsToDisable) manager->DisableScreen(id);
}

void PanelNotifier::Switch() {
    // The lookup waits for the first press and a found panel is kept. A failed one leaves the
    // reference empty, so the next press searches and logs again.
    if (!parentPanel) parentPanel = EnclosingPanel(gameObject());
    PanelManager* manager = PanelManager::Instance;
    if (!parentPanel || !manager) return;
    manager->DisableScreen(parentPanel->id);
    manager->EnableScreen(panelToSwitchTo);
}

}  // namespace tw

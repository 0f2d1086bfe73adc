/*
 * Ties the panel, navigation and popup component types to the names content uses, and gives the
 * automation harness two reports on the interface. One lists the enabled panels and the navigation
 * history, the other describes the popup on display and counts those in the queue. Both look up
 * PanelManager::Instance on each call, so they follow whichever manager is current and add nothing
 * to the state while there is none.
 */
#include "ui/register_ui_panels.h"

#include "platform/automation/harness.h"
#include "platform/scene/component_type.h"
#include "platform/scene/game_object.h"
#include "ui/android_back.h"
#include "ui/input_blocker.h"
#include "ui/panel.h"
#include "ui/panel_manager.h"
#include "ui/panel_notifier.h"
#include "ui/panel_switch_notifier.h"
#include "ui/popup_fade_out.h"
#include "ui/popup_window_container.h"
#include "ui/popup_window_notifier.h"
#include "ui/popup_window_ui.h"
#include "ui/settings_back_button_controller.h"
#include "ui/ui_handler.h"
#include "ui/ui_manager.h"
#include "ui/ui_nav.h"
#include "ui/ui_popup.h"

namespace tw {

namespace {
// Reads a label as the player sees it: a missing label, one on an inactive object and one without
// a Text beside it all come back as an empty string.
std::string Shown(const Ref<UILocTextLabel>& label) {
    if (!label || !label->gameObject()->activeInHierarchy()) return {};
    const Text* text = label->GetComponent<Text>();
    return text ? text->text : std::string();
}

void PanelsState(nlohmann::ordered_json& state) {
    const PanelManager* manager = PanelManager::Instance;
    if (!manager) return;
    nlohmann::ordered_json active = nlohmann::ordered_json::array();
    // Tries each id from 0 to kPanelCount - 1, so the panels come out in enum order, whatever
    // order they were opened in; the history below keeps the manager's own order.
    for (int i = 0; i < kPanelCount; ++i)
        if (manager->IsScreenEnabled(static_cast<PanelID>(i)))
            active.push_back(std::string(PanelName(static_cast<PanelID>(i))));
    nlohmann::ordered_json history = nlohmann::ordered_json::array();
    for (PanelID id : manager->navHistory()) history.push_back(std::string(PanelName(id)));
    state["panels"] = std::move(active);
    state["history"] = std::move(history);
}

// The cast yields a result only when the manager's controller is a PopupWindowUI. With another
// kind, or none, the "popup" key is left out altogether.
void PopupState(nlohmann::ordered_json& state) {
    const PanelManager* manager = PanelManager::Instance;
    auto* popups = manager ? dynamic_cast<PopupWindowUI*>(manager->popupController.get()) : nullptr;
    if (!popups) return;
    nlohmann::ordered_json popup;
    PopupWindowContainer* shown = popups->ShownContainer();
    // With no popup shown the id is JSON null and the four text keys are absent, while "waiting"
    // is still written.
    popup["id"] = shown ? nlohmann::ordered_json(std::string(PopupIdName(shown->popupId))) : nlohmann::ordered_json();
    if (shown) {
        popup["title"] = Shown(shown->titleText);
        popup["message"] = Shown(shown->messageText);
        popup["confirm"] = Shown(shown->confirmButtonText);
        popup["cancel"] = Shown(shown->cancelButtonText);
    }
    popup["waiting"] = popups->PopupQueue.size();
    state["popup"] = std::move(popup);
}
}  // namespace

void RegisterUiPanelsComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<Panel>("Panel");
    registry.Register<PanelManager>("PanelManager");
    registry.Register<PanelNotifier>("PanelNotifier");
    registry.Register<PanelSwitchNotifier>("PanelSwitchNotifier");
    registry.Register<AndroidBack>("AndroidBack");
    registry.Register<SettingsBackButtonController>("SettingsBackButtonController");
    registry.Register<InputBlocker>("InputBlocker");
    registry.Register<UINav>("UINav");
    registry.Register<UIHandler>("UIHandler");
    registry.Register<UIManager>("UIManager");
    registry.Register<PopupWindowContainer>("PopupWindowContainer");
    registry.Register<PopupWindowUI>("PopupWindowUI");
    registry.Register<PopupWindowNotifier>("PopupWindowNotifier");
    registry.Register<PopupWindowNotifierWithPopulate>("PopupWindowNotifierWithPopulate");
    registry.Register<UIPopup>("UIPopup");
    registry.Register<PopupFadeOut>("PopupFadeOut");

    Harness::AddStateProvider("panels", PanelsState);
    Harness::AddStateProvider("popup", PopupState);
}

}  // namespace tw

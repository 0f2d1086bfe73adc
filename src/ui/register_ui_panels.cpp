#include "ui/register_ui_panels.h"

#include "platform/automation/harness.h"
#include "platform/scene/component_type.h"
#include "ui/panel.h"
#include "ui/panel_manager.h"

namespace tw {

void RegisterUiPanelsComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<Panel>("Panel");
    registry.Register<PanelManager>("PanelManager");

    Harness::AddStateProvider("panels", [](nlohmann::ordered_json& state) {
        const PanelManager* manager = PanelManager::Instance;
        if (!manager) return;
        nlohmann::ordered_json active = nlohmann::ordered_json::array();
        for (int i = 0; i < kPanelCount; ++i)
            if (manager->IsScreenEnabled(static_cast<PanelID>(i)))
                active.push_back(std::string(PanelName(static_cast<PanelID>(i))));
        nlohmann::ordered_json history = nlohmann::ordered_json::array();
        for (PanelID id : manager->navHistory()) history.push_back(std::string(PanelName(id)));
        state["panels"] = std::move(active);
        state["history"] = std::move(history);
    });
}

}  // namespace tw

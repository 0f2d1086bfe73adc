#include "ftue/register_ftue.h"

#include "core/game_ui_controller.h"
#include "ftue/ui_ftue_manager.h"
#include "ftue/ui_ftue_notifier.h"
#include "platform/automation/harness.h"
#include "platform/scene/component_type.h"
#include "platform/scene/game_object.h"
#include "ui/panel_manager.h"

namespace tw {

namespace {
// The in-run hint on screen, by the command that shows it, or null.
nlohmann::ordered_json RunHint() {
    const GameUIController* hud = GameUIController::Inst;
    if (!hud || !hud->FTUEHierarchy || !hud->FTUEHierarchy->activeInHierarchy()) return nullptr;
    const struct {
        const Ref<GameObject>* hint;
        const char* name;
    } hints[] = {{&hud->FTUESingleTap, "ShowSingleTap"},
                 {&hud->FTUERapidTap, "ShowRapidTap"},
                 {&hud->FTUEText, "ShowText"},
                 {&hud->FTUEText02, "ShowText02"}};
    for (const auto& h : hints)
        if (*h.hint && (*h.hint)->activeInHierarchy()) return h.name;
    return nullptr;
}
}  // namespace

void RegisterFtueComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<UIFTUEManager>();
    registry.Register<UIFTUENotifier>();
    // "panel": the sanctuary panel on screen (1 to 7, 0 for none); "hint": the tutorial run's hint.
    Harness::AddStateProvider("ftue", [](nlohmann::ordered_json& state) {
        const UIFTUEManager* f = UIFTUEManager::instance;
        const bool layer = PanelManager::Instance && PanelManager::Instance->IsPanelShown("FTUE");
        state["ftue"] = {{"panel", f && layer ? f->ShownPanel() : 0}, {"hint", RunHint()}};
    });
}

}  // namespace tw

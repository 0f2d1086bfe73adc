/*
 * Registers the progression components under their content names and adds a "progression" entry to
 * the harness state.
 */
#include "progression/register_progression.h"

#include "platform/automation/harness.h"
#include "platform/scene/component_type.h"
#include "progression/player_level_controller.h"
#include "progression/sanctuary_skin_link.h"
#include "progression/skin_manager.h"

namespace tw {

void RegisterProgressionComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<SkinManager>("SkinManager");
    registry.Register<PlayerLevelController>("PlayerLevelController");
    registry.Register<SanctuarySkinLink>("SanctuarySkinLink");
    // The lambda captures nothing and reads static members, so it reports the owned names and row
    // count as they are when asked, even without a live component.
    Harness::AddStateProvider("progression", [](nlohmann::ordered_json& state) {
        state["owned"] = SkinManager::unlockedCharacters;
        state["levelRows"] = PlayerLevelController::allLevels.size();
    });
}

}  // namespace tw

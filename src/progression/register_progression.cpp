/*
 * Ties three component classes to string names in the one shared registry; content refers to the
 * strings, so renaming a class must leave its string unchanged.
 */
#include "progression/register_progression.h"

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
}

}  // namespace tw

/*
 * Makes the two ghost components known by name and reports the runner's state to the harness.
 */
#include "ghost/register_ghost.h"

#include "ghost/ghost_runner.h"
#include "ghost/ghost_switch.h"
#include "platform/automation/harness.h"
#include "platform/scene/component_type.h"

namespace tw {

void RegisterGhostComponents() {
    auto& registry = ComponentRegistry::Get();
    // The runner is reached through one static pointer, hence no second one on the same object.
    registry.Register<GhostRunner>("GhostRunner").disallowMultiple = true;
    registry.Register<GhostSwitch>("GhostSwitch");
    Harness::AddStateProvider("ghost", [](nlohmann::ordered_json& state) {
        const GhostRunner* runner = GhostRunner::instance;
        // Without a runner the "ghost" entry is left out altogether, not filled with zeros.
        if (!runner) return;
        nlohmann::ordered_json g;
        g["enabled"] = GhostRunner::Enabled();
        g["shown"] = runner->shown();
        const Vector2 p = runner->position();
        g["x"] = p.x;
        g["y"] = p.y;
        g["recorded"] = runner->recordedSteps();
        state["ghost"] = std::move(g);
    });
}

}  // namespace tw

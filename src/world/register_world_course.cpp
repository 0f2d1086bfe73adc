/*
 * Enters four course components in the component registry and adds a "course" provider to the
 * harness state. The provider reads the current GroundSpawner and PoolManager each time it runs,
 * so its answer reflects that moment.
 */
#include "world/register_world_course.h"

#include <string>

#include "platform/automation/harness.h"
#include "platform/scene/component_type.h"
#include "util/pool_manager.h"
#include "world/ground_spawner.h"
#include "world/kit.h"
#include "world/platform_distance_deleter.h"
#include "world/platform_switcher.h"

namespace tw {

void RegisterWorldCourseComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<GroundSpawner>("GroundSpawner");
    registry.Register<Kit>("Kit");
    registry.Register<PlatformSwitcher>("PlatformSwitcher");
    registry.Register<PlatformDistanceDeleter>("PlatformDistanceDeleter");

    // "kits": the pieces on the course, left to right. "pools": the spawner's idle pools and
    // registries, and the game-wide pools, by name with their sizes.
    Harness::AddStateProvider("course", [](nlohmann::ordered_json& state) {
        GroundSpawner* g = GroundSpawner::Inst;
        // Without a ground spawner neither "kits" nor "pools" is written, and the PoolManager
        // counts are left out too.
        if (!g) return;
        // Made an array up front, so a course with no pieces reports [] and not null.
        auto names = nlohmann::ordered_json::array();
        for (GameObject* piece : g->ActivePieces()) names.push_back(piece->name());
        state["kits"] = std::move(names);
        nlohmann::ordered_json pools;
        pools["activeSpeedPlatformStack"] = g->activeSpeedPlatformStack.Count();
        pools["activeTransitionStack"] = g->activeTransitionStack.Count();
        for (size_t i = 0; i < g->speedPlatformStack.size(); ++i)
            pools["speedPlatformStack/" + std::to_string(i)] = g->speedPlatformStack[i].Count();
        // The key carries both indices: transitionPlatformStack[1][0] is reported as
        // "transitionPlatformStack/1/0".
        for (size_t i = 0; i < g->transitionPlatformStack.size(); ++i)
            for (size_t j = 0; j < g->transitionPlatformStack[i].size(); ++j)
                pools["transitionPlatformStack/" + std::to_string(i) + "/" + std::to_string(j)] =
                    g->transitionPlatformStack[i][j].Count();
        // These share one object with the spawner's counts, so a pool named like an earlier key
        // would replace that entry.
        for (const auto& [name, stack] : PoolManager::stacks()) pools[name] = stack.Count();
        state["pools"] = std::move(pools);
    });
}

}  // namespace tw

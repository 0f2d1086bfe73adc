#include "world/kit.h"

#include "platform/scene/game_object.h"
#include "util/pool_manager.h"
#include "world/obstacle_spawner.h"
#include "world/obstacle_trigger_spawner.h"
#include "world/platform_switcher.h"

namespace tw {

namespace {
template <class T>
void Collect(const GameObject* root, std::vector<Ref<T>>& out) {
    out.clear();
    for (T* c : root->GetComponentsInChildren<T>(false)) out.emplace_back(c);
}
}  // namespace

void Kit::Methods(MethodTable& m) { m.Add("SwitchPlatforms", &Kit::SwitchPlatforms); }

void Kit::Awake() {
    // Only what is active when the kit is made takes part; parts switched on later do not.
    Collect(gameObject(), platformSwitchers);
    Collect(gameObject(), obstacleSpawners);
    Collect(gameObject(), obstacleTriggerSpawners);
}

void Kit::OnEnable() {
    // Positions are set before activation, so obstacles land where the kit now stands.
    for (const auto& spawner : obstacleSpawners)
        if (ObstacleSpawner* s = spawner.get()) s->SpawnObjectIfNotTrigger();
    SwitchPlatforms();
}

void Kit::OnDisable() {
    for (const auto& spawner : obstacleSpawners)
        if (ObstacleSpawner* s = spawner.get())
            if (GameObject* obstacle = s->GetCurrentObstacle()) PoolManager::Recycle(obstacle);
    for (const auto& trigger : obstacleTriggerSpawners)
        if (ObstacleTriggerSpawner* t = trigger.get()) t->triggered = false;
}

void Kit::SwitchPlatforms() {
    for (const auto& switcher : platformSwitchers)
        if (PlatformSwitcher* s = switcher.get()) s->Switch();
}

}  // namespace tw

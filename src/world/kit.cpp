/*
 * Takes a course segment through its active and idle periods. Awake gathers the parts once into
 * four lists; each activation then restores the scored platforms, places obstacles and switches
 * the art, and each deactivation hands the obstacles back and re-arms the triggers. Prepare only
 * reserves memory, so that the first activation need not grow these lists.
 */
#include "world/kit.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "util/pool_manager.h"
#include "world/coin_spline.h"
#include "world/ground_scorer.h"
#include "world/obstacle_spawner.h"
#include "world/obstacle_trigger_spawner.h"
#include "world/platform_switcher.h"

namespace tw {

namespace {
template <class T>
void Collect(const GameObject* root, std::vector<Ref<T>>& out) {
    // clear() keeps the vector's capacity, so space that Prepare reserved beforehand is still
    // there to fill.
    out.clear();
    root->ForEachComponentInChildren<T>(false, [&out](T* c) { out.emplace_back(c); });
}
}  // namespace

void Kit::Methods(MethodTable& m) { m.Add("SwitchPlatforms", &Kit::SwitchPlatforms); }

void Kit::Awake() {
    // Only what is active when the kit is made takes part; parts switched on later do not.
    Collect(gameObject(), platformSwitchers);
    Collect(gameObject(), obstacleSpawners);
    Collect(gameObject(), obstacleTriggerSpawners);
    Collect(gameObject(), groundScorers);
}

void Kit::OnEnable() {
    // A reused kit comes back whole, whatever its scored platforms' clean-up took away.
    for (const auto& scorer : groundScorers)
        if (GroundScorer* g = scorer.get()) g->Restore();
    // Positions are set before activation, so obstacles land where the kit now stands.
    for (const auto& spawner : obstacleSpawners)
        if (ObstacleSpawner* s = spawner.get()) s->SpawnObjectIfNotTrigger();
    SwitchPlatforms();
}

void Kit::OnDisable() {
    // GetCurrentObstacle also empties the spawner's reference; otherwise SpawnObject would return
    // early at the next activation and place nothing new.
    for (const auto& spawner : obstacleSpawners)
        if (ObstacleSpawner* s = spawner.get())
            if (GameObject* obstacle = s->GetCurrentObstacle()) PoolManager::Recycle(obstacle);
    for (const auto& trigger : obstacleTriggerSpawners)
        if (ObstacleTriggerSpawner* t = trigger.get()) t->triggered = false;
}

void Kit::Prepare() {
    const GameObject* root = gameObject();
    auto room = [root]<class T>(std::vector<Ref<T>>& list) {
        size_t n = 0;
        // Inactive parts are counted too, while Awake collects only active ones, so the reserve
        // may be larger than needed.
        root->ForEachComponentInChildren<T>(true, [&n](T*) { ++n; });
        list.reserve(n);
    };
    room(platformSwitchers);
    room(obstacleSpawners);
    room(obstacleTriggerSpawners);
    room(groundScorers);
    root->ForEachComponentInChildren<ObstacleSpawner>(true, [](ObstacleSpawner* s) {
        // One extra place is enough, since a spawner owns at most one obstacle at a time.
        s->transform()->ReserveChildren(s->transform()->children().size() + 1);
    });
    // Listed first: preparing adds components.
    for (GroundScorer* g : root->GetComponentsInChildren<GroundScorer>(true)) g->Prepare();
    root->ForEachComponentInChildren<CoinSpline>(true, [](CoinSpline* path) {
        const auto coins = static_cast<size_t>(std::max(path->coinsToSpawnOnSpline, CoinSpline::kMinCoins));
        path->myCoins.reserve(coins);
        path->transform()->ReserveChildren(path->transform()->children().size() + coins);
        // Two or fewer control points count as one segment. With 4 points and smoothness 10 the
        // reserve is 3 * 11 = 33 samples; a smoothness below 1 is taken as 1, giving 2 per
        // segment.
        const size_t segments = path->controlPoints.size() <= 2 ? 1 : path->controlPoints.size() - 1;
        path->pts.reserve(segments * static_cast<size_t>(std::max(path->smoothness, 1) + 1));
    });
}

void Kit::SwitchPlatforms() {
    for (const auto& switcher : platformSwitchers)
        if (PlatformSwitcher* s = switcher.get()) s->Switch();
}

}  // namespace tw

/*
 * Binds component classes to string names in the shared ComponentRegistry, the same registry that
 * ObstacleSpawner searches by name for its warning arrow.
 */
#include "world/register_world_pickups.h"

#include "platform/scene/component_type.h"
#include "world/coin.h"
#include "world/coin_spline.h"
#include "world/food.h"
#include "world/ftue_control.h"
#include "world/ground_scorer.h"
#include "world/obstacle_art.h"
#include "world/obstacle_manager.h"
#include "world/obstacle_spawner.h"
#include "world/obstacle_trigger_spawner.h"
#include "world/rescue_cage.h"

namespace tw {

// The string is the key that name lookups use, independent of the C++ class name, so a renamed
// class must keep its string here for existing names to resolve.
void RegisterWorldPickupsComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<ObstacleManager>("ObstacleManager");
    registry.Register<ObstacleSpawner>("ObstacleSpawner");
    registry.Register<ObstacleTriggerSpawner>("ObstacleTriggerSpawner");
    registry.Register<ObstacleArt>("ObstacleArt");
    registry.Register<Coin>("Coin");
    registry.Register<Food>("Food");
    registry.Register<RescueCage>("RescueCage");
    registry.Register<CoinSpline>("CoinSpline");
    registry.Register<GroundScorer>("GroundScorer");
    registry.Register<FTUEControl>("FTUEControl");
}

}  // namespace tw

/*
 * Adds the animal hazard component types, and the kill timer, to the shared ComponentRegistry,
 * each under a string equal to its class name.
 */
#include "hazards/register_hazards_animals.h"

#include "hazards/crocodile_animation_timer.h"
#include "hazards/fish_controller.h"
#include "hazards/flying_dragon.h"
#include "hazards/jumping_enemy.h"
#include "hazards/jungle_croc_snapping.h"
#include "hazards/jungle_croc_snapping_notifier.h"
#include "hazards/jungle_snake.h"
#include "hazards/jungle_snake_notifier.h"
#include "hazards/kill_player_after_timer.h"
#include "hazards/spider_death.h"
#include "platform/scene/component_type.h"

namespace tw {

void RegisterHazardsAnimalsComponents() {
    auto& registry = ComponentRegistry::Get();
    // The compiler doesn't compare the string with the class, so renaming a class means deciding
    // separately whether its registered name changes too. A new type needs its header included
    // above as well as a line here.
    registry.Register<JumpingEnemy>("JumpingEnemy");
    registry.Register<JungleCrocSnapping>("JungleCrocSnapping");
    registry.Register<JungleCrocSnappingNotifier>("JungleCrocSnappingNotifier");
    registry.Register<CrocodileAnimationTimer>("CrocodileAnimationTimer");
    registry.Register<JungleSnake>("JungleSnake");
    registry.Register<JungleSnakeNotifier>("JungleSnakeNotifier");
    registry.Register<FishController>("FishController");
    registry.Register<FlyingDragon>("FlyingDragon");
    registry.Register<SpiderDeath>("SpiderDeath");
    registry.Register<KillPlayerAfterTimer>("KillPlayerAfterTimer");
}

}  // namespace tw

#include "world/obstacle_trigger_spawner.h"

#include "platform/physics/collider2d.h"
#include "platform/scene/game_object.h"
#include "world/obstacle_spawner.h"

namespace tw {

void ObstacleTriggerSpawner::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("obstacleSpawners", obstacleSpawners);
    v("triggered", triggered);
}

void ObstacleTriggerSpawner::Methods(MethodTable& m) {
    m.Add("ResetTriggeredState", &ObstacleTriggerSpawner::ResetTriggeredState);
}

void ObstacleTriggerSpawner::OnTriggerEnter2D(Collider2D& other) {
    if (triggered || other.gameObject()->layer() != Layers::NameToLayer("Player")) return;
    // Fired spawners use their own kind: the random pickup decision is made only on activation.
    for (const auto& spawner : obstacleSpawners)
        if (spawner) spawner->SpawnObject();
    triggered = true;
}

}  // namespace tw

/*
 * Keeps a map from challenge type to the reward display that serves it, filled in Awake and
 * cleared in OnDestroy.
 */
#include "sanctuary/advent_reward_mesh_spawner.h"

#include "core/game_controller.h"

namespace tw {

void AdventRewardMeshSpawner::Fields(FieldVisitor& v) {
    RewardMeshSpawner::Fields(v);
    v("myType", myType);
    v("okayButton", okayButton);
}

void AdventRewardMeshSpawner::Awake() {
    auto it = instances.find(myType);
    // A live holder keeps its place; an entry whose object is gone is taken over.
    if (it == instances.end() || !it->second) instances[myType] = Ref<AdventRewardMeshSpawner>(this);
    RewardMeshSpawner::Awake();
    if (okayButton)
        okayButton->onClick.AddListener([] {
            if (GameController* round = GameController::instance) round->Die();
        });
}

void AdventRewardMeshSpawner::OnDestroy() {
    auto it = instances.find(myType);
    // A duplicate that never got the place must not remove the holder's entry.
    if (it != instances.end() && it->second.get() == this) instances.erase(it);
    RewardMeshSpawner::OnDestroy();
}

AdventRewardMeshSpawner* AdventRewardMeshSpawner::For(int challengeType) {
    auto it = instances.find(challengeType);
    return it != instances.end() ? it->second.get() : nullptr;
}

}  // namespace tw

#pragma once
// The reward display of a challenge series: one per series, found by its type; its okay button
// starts a new round.
#include <map>

#include "sanctuary/reward_mesh_spawner.h"

namespace tw {

class AdventRewardMeshSpawner : public RewardMeshSpawner {
public:
    static inline std::map<int, Ref<AdventRewardMeshSpawner>> instances;  // by challenge type

    int myType = 1;  // FloorIsLava
    Ref<Button> okayButton;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    static AdventRewardMeshSpawner* For(int challengeType);
};

}  // namespace tw

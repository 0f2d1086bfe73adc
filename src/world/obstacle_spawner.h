#pragma once
// A marker inside a kit that places one obstacle from the ObstacleManager's catalogue: on kit
// activation, or when an ObstacleTriggerSpawner fires it. The random pickup kind decides on
// activation whether it becomes a rescue cage, food or a coin. Copies come from PoolManager
// and the kit gives them back (GetCurrentObstacle) when it is deactivated.
#include <optional>

#include "platform/anim/curve.h"
#include "platform/base/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "world/obstacles.h"

namespace tw {

class BezierCurve;

class ObstacleSpawner : public Behaviour {
public:
    static constexpr Vector3 Zero{0, 0, 0};
    static constexpr Vector3 One{1, 1, 1};

    // Editor data.
    Obstacles obstacle = Obstacles::Snake;
    bool spawnFromTrigger = false;
    AnimationCurve jumpAnimCurve;
    bool flipOnDescent = false;
    float jumpInterval = 1.0f;
    float initialJumpTimeOffset = 0.25f;
    Vector3 waypointOne, waypointTwo;
    Ref<BezierCurve> curve;
    float dragonLength = 7.0f;
    float dragonWaveHeight = 2.0f;
    float dragonWaveLength = 2.0f;
    int dragonLineSmoothess = 10;
    float dragonFlyingSpeed = 10.0f;

    // Run-time state.
    std::optional<Obstacles> randomSelection;  // the random pickup decision; overrides `obstacle`
    Ref<GameObject> currentObstacle;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    // The kit calls this for each of its spawners whenever it becomes active.
    void SpawnObjectIfNotTrigger();
    // Places the obstacle unless this spawner still owns one.
    void SpawnObject();
    // Hands the owned obstacle to the caller (null when none, or destroyed) and forgets it.
    GameObject* GetCurrentObstacle();

    // The kind SpawnObject places now.
    Obstacles KindToPlace() const { return randomSelection.value_or(obstacle); }

private:
    void SetUp(Obstacles kind, GameObject* copy);
    bool reportedNoManager_ = false;
};

}  // namespace tw

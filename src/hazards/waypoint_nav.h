#pragma once
// A patrolling animal (the porcupine) that walks back and forth between waypoints placed around
// where it starts; when a player body comes within `playerRadius` it turns on it at a faster
// pace, and one that gets close enough is killed. It moves along its own -x axis, so its art faces
// that way.
#include <vector>

#include "platform/base/vector.h"
#include "core/animal_reach.h"
#include "platform/scene/component.h"

namespace tw {

class WaypointNav : public AnimalReach {
public:
    static constexpr const char* kKillCause = "Eaten by swimming fish";

    // Editor data.
    std::vector<Ref<Transform>> waypoints;
    float moveSpeed = 3.0f;
    float frenzyMoveSpeedBoost = 1.5f;
    float playerRadius = 5.0f;
    bool waitForInit = false;  // the spawner hands it its waypoints

    // Run-time state.
    std::vector<Vector3> targetPositions;  // the waypoints' local positions
    Vector3 startPos;
    Vector2 velocity;
    int curWaypoint = 0;
    Vector3 direction;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;  // it moves (or times) what can kill: in steps, at any frame rate

    void Init(const std::vector<Ref<Transform>>& _waypoints);
    // The same with the waypoints' local positions given directly.
    void Init(const std::vector<Vector3>& localPositions);

    // It turns on a body within playerRadius of itself.
    Vector3 ReachCentre() const override;
    float ReachRadius() const override { return playerRadius; }
};

}  // namespace tw

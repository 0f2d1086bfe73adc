#pragma once
// A fish swimming a round of waypoints. A player body that comes within playerRadius makes it
// swim faster; one inside its chase area is chased, and eaten when the fish reaches it.
#include <vector>

#include "platform/base/vector.h"
#include "platform/scene/component.h"

namespace tw {

class FishController : public Behaviour {
public:
    // Editor data.
    std::vector<Ref<Transform>> waypoints;
    float moveSpeed = 3.0f;
    float frenzyMoveSpeedBoost = 1.5f;
    float playerRadius = 5.0f;
    Ref<Transform> topLeft, bottomRight;  // corners of the chase area, relative to the start

    // Run-time state.
    std::vector<Vector3> targetPositions;  // the waypoints' local positions, taken when created
    Vector3 startPos;
    Vector2 velocity;
    int curWaypoint = 0;
    Vector3 direction;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;  // it moves (or times) what can kill: in steps, at any frame rate

    // Inside the chase area (bounds exclusive).
    bool IsWithinMovementBounds(Vector3 position) const;

private:
    bool WithinBounds(float x, float y) const { return IsWithinMovementBounds({x, y, 0}); }
    Vector3 topLeftLocal_, bottomRightLocal_;
};

}  // namespace tw

/*
 * Steers an animal each fixed step towards a player body in range or, failing that, its current
 * waypoint. Waypoints are kept as offsets from startPos, which is taken afresh on every enable.
 * FixedUpdate computes direction as pointing away from the target and turns the object's right
 * side to it, so that moving along local -x brings it closer.
 */
#include "hazards/waypoint_nav.h"

#include "core/player_controller.h"
#include "hazards/animal_facing.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/scene/time.h"

namespace tw {

void WaypointNav::Fields(FieldVisitor& v) {
    AnimalReach::Fields(v);
    v("waypoints", waypoints);
    v("moveSpeed", moveSpeed);
    v("frenzyMoveSpeedBoost", frenzyMoveSpeedBoost);
    v("playerRadius", playerRadius);
    v("waitForInit", waitForInit);
    v("targetPositions", targetPositions);
    v("startPos", startPos);
    v("velocity", velocity);
    v("curWaypoint", curWaypoint);
    v("direction", direction);
}

Vector3 WaypointNav::ReachCentre() const { return transform()->position(); }

void WaypointNav::Awake() {
    if (!waitForInit) Init(waypoints);
}

void WaypointNav::Init(const std::vector<Ref<Transform>>& _waypoints) {
    std::vector<Vector3> local;
    local.reserve(_waypoints.size());
    // Empty references are skipped, so an index into targetPositions need not match one into the
    // waypoints.
    for (const auto& w : _waypoints)
        if (Transform* t = w.get()) local.push_back(t->localPosition());
    Init(local);
}

void WaypointNav::Init(const std::vector<Vector3>& localPositions) {
    startPos = transform()->position();
    curWaypoint = 0;
    targetPositions = localPositions;
}

void WaypointNav::OnEnable() {
    startPos = transform()->position();
    curWaypoint = 0;
}

// Going back to the start lets the next OnEnable read the same position. Otherwise the whole
// patrol would shift to wherever the animal had stopped.
void WaypointNav::OnDisable() { transform()->SetPosition(startPos); }

void WaypointNav::FixedUpdate() {
    const Vector3 own = transform()->position();
    bool chasing = false;
    if (Collider2D* body = Physics2D::OverlapCircle({own.x, own.y}, playerRadius, LayerMask::GetMask({"Player"}))) {
        chasing = true;
        const Vector3 at = body->transform()->position();
        if ((own - at).sqrMagnitude() < playerRadius * 0.25f) {
            if (PlayerController* roster = PlayerController::instance) roster->KillBothPlayers(kKillCause);
        }
        direction = own - at;
    } else if (!targetPositions.empty()) {
        // Brings the index into range before the lookup; the list is known not to be empty here,
        // so the divisor is not zero.
        curWaypoint %= static_cast<int>(targetPositions.size());
        // Arrival is within 0.1 units, compared as a square. The index wraps, so with 3 waypoints
        // 2 is followed by 0.
        if ((own - (startPos + targetPositions[static_cast<size_t>(curWaypoint)])).sqrMagnitude() < 0.01f)
            curWaypoint = (curWaypoint + 1) % static_cast<int>(targetPositions.size());
        direction = own - (startPos + targetPositions[static_cast<size_t>(curWaypoint)]);
    } else {
        return;  // nowhere to go
    }
    direction.z = 0;
    direction = direction.normalized();
    hazards::SetRight(transform(), direction);
    // From (0, 0) this gives (-1, 0) and stays there; a start of (0, 1) becomes about (-0.71,
    // 0.71) and bends further towards -x each step.
    velocity = (velocity + Vector2{-1, 0}).normalized();
    const float speed = moveSpeed * (chasing ? frenzyMoveSpeedBoost : 1.0f) * Time::deltaTime;
    transform()->Translate(Vector3{velocity.x, velocity.y, 0} * speed);
}

}  // namespace tw

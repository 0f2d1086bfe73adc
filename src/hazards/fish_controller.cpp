#include "hazards/fish_controller.h"

#include "core/player_controller.h"
#include "hazards/animal_facing.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace tw {

void FishController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("waypoints", waypoints);
    v("moveSpeed", moveSpeed);
    v("frenzyMoveSpeedBoost", frenzyMoveSpeedBoost);
    v("playerRadius", playerRadius);
    v("topLeft", topLeft);
    v("bottomRight", bottomRight);
    v("startPos", startPos);
    v("velocity", velocity);
    v("curWaypoint", curWaypoint);
    v("direction", direction);
}

// Callers by name reach the overload-like helper that takes x and y, which builds the vector with
// z = 0.
void FishController::Methods(MethodTable& m) { m.Add("IsWithinMovementBounds", &FishController::WithinBounds); }

void FishController::Awake() {
    startPos = transform()->position();
    targetPositions.clear();
    // Unset waypoints are skipped, so curWaypoint indexes targetPositions and not the editor list.
    for (const Ref<Transform>& w : waypoints)
        if (w) targetPositions.push_back(w->localPosition());
    if (topLeft) topLeftLocal_ = topLeft->localPosition();
    if (bottomRight) bottomRightLocal_ = bottomRight->localPosition();
}

void FishController::OnEnable() { startPos = transform()->position(); }

// Going back to the start keeps the next OnEnable from recording a spot halfway along the route as
// the new origin.
void FishController::OnDisable() { transform()->SetPosition(startPos); }

bool FishController::IsWithinMovementBounds(Vector3 p) const {
    return p.x > startPos.x + topLeftLocal_.x && p.x < startPos.x + bottomRightLocal_.x &&
           p.y < startPos.y + topLeftLocal_.y && p.y > startPos.y + bottomRightLocal_.y;
}

void FishController::FixedUpdate() {
    const Vector3 here = transform()->position();
    Collider2D* near = Physics2D::OverlapCircle(here.xy(), playerRadius, LayerMask::GetMask({"Player"}));
    Vector3 body;
    bool chasing = false;
    if (near) {
        body = near->transform()->position();
        chasing = IsWithinMovementBounds(body);
    }
    if (chasing) {
        if ((here - body).sqrMagnitude() < playerRadius * 0.25f && PlayerController::instance)
            PlayerController::instance->KillBothPlayers("Eaten by swimming fish");
        direction = here - body;
        direction.z = 0;
        direction = direction.normalized();
    } else if (!targetPositions.empty()) {
        if (curWaypoint < 0 || curWaypoint >= static_cast<int>(targetPositions.size())) curWaypoint = 0;
        const Vector3 target = startPos + targetPositions[static_cast<size_t>(curWaypoint)];
        if ((here - target).sqrMagnitude() < playerRadius)
            curWaypoint = (curWaypoint + 1) % static_cast<int>(targetPositions.size());
        direction = here - target;
        direction.z = 0;
        direction = direction.normalized();
    }
    // The fish faces away from where it goes and swims backwards along its own axes.
    hazards::SetRight(transform(), direction);
    velocity = (velocity + Vector2(-1, 0)).normalized();
    const float boost = near ? frenzyMoveSpeedBoost : 1.0f;
    transform()->Translate(Vector3(velocity) * (moveSpeed * boost * Time::deltaTime));
}

}  // namespace tw

#include "hazards/finish_line.h"

#include "core/player_controller.h"
#include "core/round_hooks.h"
#include "platform/physics/collision2d.h"

namespace tw {

void FinishLine::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("hasCollidedWithPlayer1", hasCollidedWithPlayer1);
    v("hasCollidedWithPlayer2", hasCollidedWithPlayer2);
}

// A restarted level re-activates its objects: the finish is untouched again.
void FinishLine::OnEnable() {
    hasCollidedWithPlayer1 = false;
    hasCollidedWithPlayer2 = false;
}

void FinishLine::OnCollisionEnter2D(Collision2D& collision) {
    if (collision.contacts.empty()) return;
    const float ny = collision.contacts.front().normal.y;
    if (!(ny > 0.5f || ny < -0.5f)) return;
    GameObject* other = collision.gameObject.get();
    if (!other || other->layer() != Layers::NameToLayer("Player")) return;
    PlayerController* roster = PlayerController::instance;
    if (!roster) return;
    // The body is the object with the physics body (its collider may sit on a child).
    GameObject* body = collision.rigidbody ? collision.rigidbody->gameObject() : other;
    auto is = [&](int slot) {
        GameObject* b = roster->Body(slot);
        return b && (b == body || b == other);
    };
    if (is(PlayerController::kMainRunner)) hasCollidedWithPlayer1 = true;
    else if (is(PlayerController::kRescueBody)) hasCollidedWithPlayer2 = true;
    // A level played by the runner alone (the rescue body is out of play) is won by the runner.
    GameObject* rescue = roster->Body(PlayerController::kRescueBody);
    const bool rescueThere = hasCollidedWithPlayer2 || !rescue || !rescue->activeInHierarchy();
    if (hasCollidedWithPlayer1 && rescueThere && ChallengeHook::instance && ChallengeHook::instance->LevelLive())
        ChallengeHook::instance->Win();
}

}  // namespace tw

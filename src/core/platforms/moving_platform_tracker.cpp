/*
 * Collision callbacks collect the bodies standing on the platform in players, and the fixed step
 * decides from their number whether it moves. A moving step places the platform first, then shifts
 * the riders by the distance it covered since lastPos. Riders found no longer touching wait in
 * clearList and are dropped at the start of the next step, unless a contact from above adds them
 * again first. Disabling puts the platform back at its start and forgets riders and trigger.
 */
#include "core/platforms/moving_platform_tracker.h"

#include <algorithm>

#include "core/player_controller.h"
#include "core/player_object.h"
#include "platform/anim/animator.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"

namespace tw {

void MovingPlatformTracker::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("charsNeededForMovement", charsNeededForMovement);
    v("platformMovementAxis", platformMovementAxis);
    v("platformMovementCurve", platformMovementCurve);
    v("m_anim", m_anim);
}

Vector2 MovingPlatformTracker::Position() const {
    const Vector3 p = transform()->position();
    return {p.x, p.y};
}

void MovingPlatformTracker::SetPosition(Vector2 p) {
    const Vector3 old = transform()->position();
    transform()->SetPosition({p.x, p.y, old.z});
}

void MovingPlatformTracker::Awake() {
    lastPos = startPos = Position();
    if (Animator* anim = m_anim.get()) anim->SetEnabled(false);  // stepped by hand in the fixed step
    m_col = GetComponent<Collider2D>();
}

void MovingPlatformTracker::OnEnable() { lastPos = startPos = Position(); }

// Clears the latched trigger and the timer too, so after re-enabling the platform waits for its
// riders again and runs the curve from 0.
void MovingPlatformTracker::OnDisable() {
    SetPosition(startPos);
    lastPos = startPos;
    movementTimer = 0.0f;
    players.clear();
    triggerMovement = false;
}

// ---- who stands on it -------------------------------------------------------------------------

PlayerObject* MovingPlatformTracker::BodyOf(Collision2D& collision) {
    GameObject* other = collision.gameObject.get();
    return other ? other->GetComponentInParent<PlayerObject>(true) : nullptr;
}

// Only the first contact counts. A normal of (0, -1) gives 1 and passes, a side hit of (1, 0)
// gives 0 and fails, and so does a collision without contacts.
bool MovingPlatformTracker::FromAbove(const Collision2D& collision) {
    return !collision.contacts.empty() && Vector2::Dot(collision.contacts.front().normal, up) > 0.5f;
}

bool MovingPlatformTracker::Contains(const std::vector<Ref<PlayerObject>>& list, const PlayerObject* body) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<PlayerObject>& r) { return r.get() == body; });
}

// Also drops references whose body no longer exists, whichever body was asked for.
void MovingPlatformTracker::Remove(std::vector<Ref<PlayerObject>>& list, const PlayerObject* body) {
    std::erase_if(list, [&](const Ref<PlayerObject>& r) { return r.get() == body || !r; });
}

// Enter and stay both report the same body, so duplicates are refused; a second entry would count
// as another rider and be carried twice. A renewed contact also cancels a pending removal.
void MovingPlatformTracker::Add(PlayerObject* body) {
    if (!Contains(players, body)) players.emplace_back(body);
    Remove(clearList, body);
}

void MovingPlatformTracker::OnCollisionEnter2D(Collision2D& collision) {
    PlayerObject* body = BodyOf(collision);
    if (body && FromAbove(collision)) Add(body);
}

void MovingPlatformTracker::OnCollisionStay2D(Collision2D& collision) {
    PlayerObject* body = BodyOf(collision);
    if (body && FromAbove(collision)) Add(body);
}

void MovingPlatformTracker::OnCollisionExit2D(Collision2D& collision) {
    PlayerObject* body = BodyOf(collision);
    if (!body) return;
    // Leaving the platform keeps its last vertical move, so the body does not sink into it.
    posDiff.x = 0.0f;
    body->MoveTransformWithLastPos({0.0f, posDiff.y, 0.0f});
    Remove(players, body);
}

// ---- moving -----------------------------------------------------------------------------------

bool MovingPlatformTracker::ShouldMove() {
    const size_t standing = players.size();
    const bool fewerThanTwoPlaying = PlayerController::numCharacters < 2;
    switch (charsNeededForMovement) {
        case CharsNeededForMovement::None:
            triggerMovement = true;
            break;
        case CharsNeededForMovement::One:
            if (!triggerMovement && standing > 0) triggerMovement = true;
            break;
        case CharsNeededForMovement::Two:
            if (!triggerMovement && (standing >= 2 || fewerThanTwoPlaying)) triggerMovement = true;
            break;
        case CharsNeededForMovement::OneHold:
            triggerMovement = standing > 0;
            break;
        case CharsNeededForMovement::TwoHold:
            triggerMovement = standing >= 2 || fewerThanTwoPlaying;
            break;
    }
    return triggerMovement;
}

void MovingPlatformTracker::FixedUpdate() {
    // Removals come before ShouldMove, which counts the entries in players.
    for (const Ref<PlayerObject>& gone : clearList) Remove(players, gone.get());
    clearList.clear();
    std::erase_if(players, [](const Ref<PlayerObject>& r) { return !r; });

    if (!ShouldMove()) return;

    const float dt = Time::fixedDeltaTime;
    if (platformMovementAxis.x != zero.x || platformMovementAxis.y != zero.y) {
        // The timer advances only in steps that move, so a held platform resumes the curve where
        // it stopped.
        movementTimer += dt;
        // The offset is taken from startPos, not added to the last position: start (2, 1), axis
        // (0, 3) and a curve value of 0.5 give (2, 2.5).
        SetPosition(startPos + platformMovementAxis * platformMovementCurve.Evaluate(movementTimer));
    } else if (Animator* anim = m_anim.get()) {
        anim->Update(dt);
    }

    const Vector2 now = Position();
    // Measured from the transform, so curve and animator movement are carried alike.
    posDiff = now - lastPos;
    const Collider2D* own = m_col.get();
    for (size_t i = 0; i < players.size() && i < 2; ++i) {
        PlayerObject* body = players[i].get();
        if (!body) continue;
        body->MoveTransformWithLastPos({posDiff.x, posDiff.y, 0.0f});
        const Collider2D* theirs = body->Collider();
        // The touch test follows the carry, so a body that has just left still gets this step's
        // move.
        if (!own || !theirs || !own->IsTouching(theirs)) clearList.emplace_back(body);
    }
    lastPos = now;
}

}  // namespace tw

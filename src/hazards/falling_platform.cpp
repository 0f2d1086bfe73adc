#include "hazards/falling_platform.h"

#include "platform/anim/animator.h"
#include "platform/physics/collision2d.h"
#include "platform/scene/time.h"
#include "util/quill_utils.h"

namespace tw {

void FallingPlatform::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("mainTransform", mainTransform);
    v("delay", delay);
    v("gravity", gravity);
    v("animator", animator);
    v("animTriggerName", animTriggerName);
    v("initPos", initPos);
    v("falling", falling);
    v("fallSpeed", fallSpeed);
}

void FallingPlatform::Awake() {
    // Taken in Awake because OnEnable already writes this position back; recorded later, it could
    // be that of a platform that has dropped.
    if (Transform* t = mainTransform.get()) initPos = t->localPosition();
}

void FallingPlatform::OnEnable() {
    if (Transform* t = mainTransform.get()) t->SetLocalPosition(initPos);
    fallSpeed = 0.0f;
    falling = false;
    fallPending_ = false;
}

void FallingPlatform::OnDisable() {
    // A trigger still waiting to be used would otherwise be able to play the fall animation after
    // the platform is enabled again.
    if (Animator* a = animator.get(); a && !animTriggerName.empty()) a->ResetTrigger(animTriggerName);
}

void FallingPlatform::OnCollisionEnter2D(Collision2D& collision) {
    GameObject* other = collision.gameObject.get();
    if (!other || other->layer() != Layers::NameToLayer("Player")) return;
    // Only the first touch counts: a second one before the drop changes nothing.
    if (fallPending_ || falling) return;
    fallPending_ = true;
    fallIn_ = delay;  // counted down in the steps, so it drops at the same moment at any frame rate
}

void FallingPlatform::StartFalling() {
    falling = true;
    fallPending_ = false;
    if (Animator* a = animator.get(); a && !animTriggerName.empty()) a->SetTrigger(animTriggerName);
}

void FallingPlatform::FixedUpdate() {
    if (fallPending_ && !falling) {
        fallIn_ -= Time::fixedDeltaTime;
        if (fallIn_ > 0.0f) return;
        StartFalling();
    }
    if (!falling) return;
    const float dt = Time::deltaTime;
    fallSpeed += gravity * dt;
    if (Transform* t = mainTransform.get()) t->Translate(Vector3::down() * (fallSpeed * dt), true);
}

}  // namespace tw

#include "hazards/falling_rock.h"

#include "hazards/falling_rock_notifier.h"
#include "hazards/rotator.h"
#include "platform/audio/audio.h"
#include "platform/scene/time.h"

namespace tw {

void FallingRock::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("fallTime", fallTime);
    v("fallSpeed", fallSpeed);
    v("rotator", rotator);
    v("noti", noti);
    v("timeTracker", timeTracker);
    v("state", state);
}

void FallingRock::Methods(MethodTable& m) {
    m.Add("ResetObject", &FallingRock::ResetObject);
    m.Add("SetStateActive", &FallingRock::SetStateActive);
}

void FallingRock::ResetObject() {
    // The old notifier lets go first, so one that the search below no longer finds cannot still
    // drop this rock.
    if (FallingRockNotifier* old = noti.get()) old->SetFallingRock(nullptr);
    noti = nullptr;
    timeTracker = fallTime;
    state = State::Idle;
    transform()->SetLocalPosition(Vector3::zero());
    if (Rotator* r = rotator.get()) {
        r->transform()->SetLocalRotation(Quaternion::identity());
        r->SetEnabled(false);
    }
    // The search starts at the parent, so the notifier may be a sibling. A rock without a parent
    // stays unlinked.
    Transform* parent = transform()->parent();
    if (!parent) return;
    if (auto* found = parent->gameObject()->GetComponentInChildren<FallingRockNotifier>(true)) {
        noti = found;
        found->SetFallingRock(this);
    }
}

void FallingRock::SetStateActive() {
    state = State::Falling;
    if (Rotator* r = rotator.get()) r->SetEnabled(true);
    Audio::Play("Cave_Shake");
}

void FallingRock::FixedUpdate() {
    if (state != State::Falling) return;
    const float dt = Time::deltaTime;
    timeTracker -= dt;
    if (timeTracker < 0.0f) {
        state = State::Idle;  // it stays where it is
        return;
    }
    transform()->Translate(Vector3::down() * (fallSpeed * dt));
}

void FallingRock::ResetAllIn(GameObject* root) {
    if (!root) return;
    for (FallingRock* r : root->GetComponentsInChildren<FallingRock>(true)) r->ResetObject();
}

}  // namespace tw

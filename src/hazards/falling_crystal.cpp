#include "hazards/falling_crystal.h"

#include "hazards/crystal_notifier.h"
#include "platform/audio/audio.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/layer_field.h"
#include "platform/render/particle_system.h"
#include "platform/scene/time.h"
#include "util/pool_manager.h"

namespace tw {

void FallingCrystal::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("fallSpeed", fallSpeed);
    v("m_collider", m_collider);
    v("container", container);
    v("pfxPrefab", pfxPrefab);
    v("audioToPlay", audioToPlay);
    VisitLayerMask(v, "layer", layer);
    v("currentTimeTracker", currentTimeTracker);
    v("triggerTimer", triggerTimer);
}

void FallingCrystal::Methods(MethodTable& m) { m.Add("ResetObject", &FallingCrystal::ResetObject); }

void FallingCrystal::FixedUpdate() {
    const float dt = Time::deltaTime;
    transform()->Translate(Vector3::down() * (fallSpeed * dt));
    if (triggerTimer) {
        // Landed: it sinks on a little, then stops.
        currentTimeTracker -= dt;
        if (currentTimeTracker < 0.0f) {
            triggerTimer = false;
            SetEnabled(false);
        }
        return;
    }
    const Vector3 p = transform()->position();
    if (Physics2D::Raycast({p.x, p.y}, Vector2::down(), kRayLength, layer)) Land();
}

void FallingCrystal::Land() {
    const Vector3 p = transform()->position();
    if (GameObject* prefab = pfxPrefab.get()) {
        Transform* parent = container ? container->transform() : nullptr;
        // The effect appears at the far end of the ray, close to the surface when the hit comes at
        // full length.
        if (GameObject* fx = PoolManager::Get(prefab, Vector3{p.x, p.y - kRayLength, p.z}, parent)) {
            // A reused effect has played before: start it again.
            if (auto* ps = fx->GetComponent<ParticleSystem>()) ps->Play();
        }
    }
    if (Collider2D* c = m_collider.get()) c->SetEnabled(false);
    if (!audioToPlay.empty()) Audio::Play(audioToPlay);
    triggerTimer = true;
}

void FallingCrystal::ResetObject() {
    triggerTimer = false;
    currentTimeTracker = kSinkTime;
    transform()->SetLocalPosition(Vector3::zero());
    if (Collider2D* c = m_collider.get()) c->SetEnabled(true);
    // A pooled copy may come back mid-fall or with its notifier spent: it waits again.
    SetEnabled(false);
    // The search starts at the parent so that notifiers placed beside the crystal are found too.
    // It includes inactive ones.
    Transform* around = transform()->parent() ? transform()->parent() : transform();
    // Several crystals may share that parent, so only notifiers that point at this one are
    // rearmed.
    for (CrystalNotifier* n : around->gameObject()->GetComponentsInChildren<CrystalNotifier>(true))
        if (n->fallingCrystal.get() == this) n->SetEnabled(true);
}

void FallingCrystal::ResetAllIn(GameObject* root) {
    if (!root) return;
    for (FallingCrystal* c : root->GetComponentsInChildren<FallingCrystal>(true)) c->ResetObject();
}

}  // namespace tw

/*
 * Each fixed step copies the live particles into a reused buffer, steers those that overlap water,
 * and writes the buffer back if one changed.
 */
#include "core/platforms/death_pfx_physics_override.h"

#include "platform/physics/physics2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layers.h"

namespace tw {

void DeathPFXPhysicsOverride::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("floatVelocity", floatVelocity);
    v("maxVelocityChange", maxVelocityChange);
}

void DeathPFXPhysicsOverride::Awake() {
    system_ = GetComponent<ParticleSystem>();
    // Clamping at 0 matters because a negative count cast to size_t would ask for a huge buffer.
    if (ParticleSystem* ps = system_.get()) particles_.reserve(static_cast<size_t>(std::max(0, ps->maxParticles)));
}

void DeathPFXPhysicsOverride::FixedUpdate() {
    ParticleSystem* ps = system_.get();
    if (!ps || ps->particleCount() == 0) return;
    const int count = ps->GetParticles(particles_);
    const LayerMask water = LayerMask::GetMask({"Water"});
    const bool local = ps->simulationSpace == ParticleSystemSimulationSpace::Local;
    const Transform* t = transform();
    // Particles of a local system move in its space; the float velocity is given in the world's.
    const Vector3 target = local ? t->InverseTransformDirection(floatVelocity) : floatVelocity;
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        Particle& p = particles_[static_cast<size_t>(i)];
        // The overlap test needs a world position, while the velocity stays in the system's own
        // space, like target.
        const Vector3 world = local ? t->TransformPoint(p.position) : p.position;
        if (!Physics2D::OverlapPoint({world.x, world.y}, water)) continue;
        // With a limit of 0.25, going from -1 to 1.5 upwards takes ten steps in water.
        p.velocity = Vector3::MoveTowards(p.velocity, target, maxVelocityChange);
        changed = true;
    }
    if (changed) ps->SetParticles(particles_, count);
}

}  // namespace tw

#pragma once
// Makes the death burst's particles float in water: every fixed step, each live particle inside
// a "Water" collider has its velocity eased towards floatVelocity.
#include <vector>

#include "platform/base/vector.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class DeathPFXPhysicsOverride : public Behaviour {
public:
    // Editor data.
    Vector3 floatVelocity{0.0f, 1.5f, 0.0f};  // world units per second
    float maxVelocityChange = 0.25f;          // per fixed step

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void FixedUpdate() override;

private:
    Ref<ParticleSystem> system_;
    std::vector<Particle> particles_;
};

}  // namespace tw

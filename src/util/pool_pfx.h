#pragma once
// A pooled particle effect that hands itself back to the name-keyed pool once its particles are
// all gone.
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"

namespace tw {

class PoolPFX : public Behaviour {
public:
    Ref<ParticleSystem> pfx;
    void Update() override;
    void Fields(FieldVisitor& v) override;
};

}  // namespace tw

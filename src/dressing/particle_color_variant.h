#pragma once
// A particle system whose particles start in the colour of its variant.
#include "dressing/color_variant.h"
#include "platform/render/particle_system.h"
#include "platform/scene/ref.h"

namespace tw {

class ParticleColorVariant : public ColorVariant {
public:
    void Awake() override;
    void RefreshColor(int variant) override;

private:
    Ref<ParticleSystem> target_;
};

}  // namespace tw

/*
 * Changes the particle system's start colour on refresh; a missing system or variant leaves the
 * present one in place.
 */
#include "dressing/particle_color_variant.h"

#include "platform/scene/game_object.h"

namespace tw {

void ParticleColorVariant::Awake() {
    target_ = GetComponent<ParticleSystem>();
    initialized = target_ != nullptr;
}

void ParticleColorVariant::RefreshColor(int v) {
    if (!target_) return;
    if (const Color* c = VariantColor(v)) target_->startColor = MinMaxGradient(*c);
}

}  // namespace tw

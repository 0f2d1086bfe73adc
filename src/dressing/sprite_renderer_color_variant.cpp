/*
 * Looks up the object's shape once on waking and recolours it whenever a variant that has a colour
 * is chosen.
 */
#include "dressing/sprite_renderer_color_variant.h"

#include "platform/scene/game_object.h"

namespace tw {

void SpriteRendererColorVariant::Awake() {
    target_ = GetComponent<ShapeRenderer>();
    initialized = target_ != nullptr;
}

void SpriteRendererColorVariant::RefreshColor(int v) {
    if (!target_) return;
    if (const Color* c = VariantColor(v)) target_->color = *c;
}

}  // namespace tw

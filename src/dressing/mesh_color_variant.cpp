/*
 * Sets the main colour of the renderer's material, leaving it alone when the renderer, material or
 * variant is missing.
 */
#include "dressing/mesh_color_variant.h"

#include "platform/scene/game_object.h"

namespace tw {

void MeshColorVariant::Awake() {
    target_ = GetComponent<Drawable>();
    initialized = target_ != nullptr;
}

void MeshColorVariant::RefreshColor(int v) {
    if (!target_) return;
    if (const Color* c = VariantColor(v))
        if (Material* m = target_->material()) m->SetColorMain(*c);
}

}  // namespace tw

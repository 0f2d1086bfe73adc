/*
 * Same pattern as the other tinted components, with a RawImage on the same object as the target.
 */
#include "dressing/raw_image_color_variant.h"

#include "platform/scene/game_object.h"

namespace tw {

void RawImageColorVariant::Awake() {
    target_ = GetComponent<RawImage>();
    initialized = target_ != nullptr;
}

void RawImageColorVariant::RefreshColor(int v) {
    if (!target_) return;
    if (const Color* c = VariantColor(v)) target_->color = *c;
}

}  // namespace tw

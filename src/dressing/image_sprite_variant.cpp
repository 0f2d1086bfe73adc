/*
 * Swaps the texture name on the image found in Awake.
 */
#include "dressing/image_sprite_variant.h"

#include "platform/scene/game_object.h"

namespace tw {

void ImageSpriteVariant::Fields(FieldVisitor& v) {
    ColorVariant::Fields(v);
    v("spriteVariants", spriteVariants);
}

void ImageSpriteVariant::Awake() {
    target_ = GetComponent<UiImage>();
    initialized = target_ != nullptr;
}

void ImageSpriteVariant::RefreshColor(int v) {
    if (!target_) return;
    // Bounds come from spriteVariants, not the inherited colour list: with three entries, index 3
    // warns and the old picture stays.
    if (v < 0 || v >= static_cast<int>(spriteVariants.size())) {
        WarnUnassigned();
        return;
    }
    target_->texture = spriteVariants[static_cast<size_t>(v)].mySprite;
}

}  // namespace tw

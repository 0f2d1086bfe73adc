/*
 * Finds the image once in Awake and tints it on refresh; without an image, refreshing does
 * nothing.
 */
#include "dressing/image_color_variant.h"

#include "platform/scene/game_object.h"

namespace tw {

void ImageColorVariant::Awake() {
    target_ = GetComponent<UiImage>();
    initialized = target_ != nullptr;
}

void ImageColorVariant::RefreshColor(int v) {
    if (!target_) return;
    if (const Color* c = VariantColor(v)) target_->color = *c;
}

}  // namespace tw

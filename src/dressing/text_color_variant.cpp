/*
 * Finds the label beside it on waking and gives it the variant's colour when there is one.
 */
#include "dressing/text_color_variant.h"

#include "platform/scene/game_object.h"

namespace tw {

void TextColorVariant::Awake() {
    target_ = GetComponent<Text>();
    initialized = target_ != nullptr;
}

void TextColorVariant::RefreshColor(int v) {
    if (!target_) return;
    if (const Color* c = VariantColor(v)) target_->color = *c;
}

}  // namespace tw

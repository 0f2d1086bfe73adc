#include "dressing/line_renderer_color_variant.h"

#include "platform/scene/game_object.h"

namespace tw {

void LineRendererColorVariant::Fields(FieldVisitor& v) {
    ColorVariant::Fields(v);
    v("gradientVariants", gradientVariants);
}

void LineRendererColorVariant::Awake() {
    target_ = GetComponent<LineRenderer>();
    initialized = target_ != nullptr;
}

// Only a variant the list has changes the line (no warning: a line without variants keeps its own).
void LineRendererColorVariant::RefreshColor(int v) {
    if (!target_ || v < 0 || v >= static_cast<int>(gradientVariants.size())) return;
    target_->colorGradient = gradientVariants[static_cast<size_t>(v)];
}

}  // namespace tw

/*
 * Shared half of the variant components: enabling one registers it, then passes the registry's
 * index for its category to the subclass's RefreshColor, which can fetch its colour back through
 * VariantColor.
 */
#include "dressing/color_variant.h"

#include "dressing/color_variant_manager.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"

namespace tw {

void ColorVariant::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("enumType", enumType);
    v("variants", variants);
    v("categoryIndex", categoryIndex);
}

void ColorVariant::OnEnable() {
    // The flag outlasts a disable, so enabling again skips registration and only reapplies the
    // look.
    if (!registered) registered = ColorVariantManager::Register(this, categoryIndex);
    if (!registered) {
        Debug::LogWarning("Colour variant on '" + gameObject()->name() + "': no category " +
                          std::to_string(categoryIndex));
        return;
    }
    RefreshColor(ColorVariantManager::IndexFor(categoryIndex));
}

void ColorVariant::OnDestroy() {
    if (registered) ColorVariantManager::Unregister(this);
    registered = false;
}

void ColorVariant::WarnUnassigned() const { Debug::LogWarning("Unassiganed variant color on " + gameObject()->name()); }

const Color* ColorVariant::VariantColor(int v) {
    if (v < 0 || v >= static_cast<int>(variants.size())) {
        WarnUnassigned();
        return nullptr;
    }
    // Chosen by position in the list; colorIndex plays no part.
    return &variants[static_cast<size_t>(v)].myColor;
}

}  // namespace tw

/*
 * Holds plain pointers to the components without owning them, so each has to be unregistered
 * before it is destroyed.
 */
#include "dressing/color_variant_manager.h"

#include <algorithm>

namespace tw {

bool ColorVariantManager::Register(ColorVariant* variant, int category) {
    if (category < 0 || category >= kColorVariantCategoryCount) return false;
    if (!initialized) {
        for (auto& list : allColorVariants) list.clear();
        variantTypeIndices.fill(0);
        initialized = true;
    }
    auto& list = allColorVariants[static_cast<size_t>(category)];
    // A component already in the list is not added twice, yet the call still succeeds.
    if (std::find(list.begin(), list.end(), variant) == list.end()) list.push_back(variant);
    return true;
}

void ColorVariantManager::Unregister(ColorVariant* variant) {
    // Searches every list because the caller passes no category; an absent pointer changes
    // nothing.
    for (auto& list : allColorVariants) std::erase(list, variant);
}

int ColorVariantManager::IndexFor(int category) {
    if (category < 0 || category >= kColorVariantCategoryCount) return 0;
    return variantTypeIndices[static_cast<size_t>(category)];
}

void ColorVariantManager::Reset() {
    for (auto& list : allColorVariants) list.clear();
    variantTypeIndices.fill(0);
    initialized = false;
}

}  // namespace tw

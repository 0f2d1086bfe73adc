#pragma once
// The registry of colour-variant components: one list per category and the variant selected in
// each (0 after initialisation; nothing changes it).
#include <array>
#include <vector>

#include "dressing/color_variant_categories.h"

namespace tw {

class ColorVariant;

class ColorVariantManager {
public:
    static inline std::array<std::vector<ColorVariant*>, kColorVariantCategoryCount> allColorVariants;
    static inline std::array<int, kColorVariantCategoryCount> variantTypeIndices{};
    static inline bool initialized = false;

    // Registers a component under a category (the first registration initialises the registry).
    // False for a category outside the table.
    static bool Register(ColorVariant* variant, int category);
    static void Unregister(ColorVariant* variant);
    static int IndexFor(int category);
    static void Reset();
};

}  // namespace tw

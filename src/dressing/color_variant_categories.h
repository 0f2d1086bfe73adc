#pragma once
// What a colour variant follows, and the variant lists of two of its categories.
#include <cstdint>

#include "platform/scene/fields.h"

namespace tw {

enum class ColorVariantCategories : int32_t { BubbleColorTypes = 0, RarityColorTypes = 1, EquippedBubbleTypes = 2 };
TW_ENUM(ColorVariantCategories, BubbleColorTypes, RarityColorTypes, EquippedBubbleTypes)
inline constexpr int kColorVariantCategoryCount = 3;

enum class BubbleColorTypes : int32_t { Red = 0, Yellow = 1, Green = 2, Blue = 3, Purple = 4, Pink = 5, Grey = 6, Dull = 7 };
TW_ENUM(BubbleColorTypes, Red, Yellow, Green, Blue, Purple, Pink, Grey, Dull)

enum class RarityColorTypes : int32_t { Common = 0, Rare = 1, Epic = 2 };
TW_ENUM(RarityColorTypes, Common, Rare, Epic)

}  // namespace tw

#pragma once
// What a character eats. The value indexes the food art and the food particle effects.
#include "platform/scene/fields.h"

namespace tw {

enum class FoodType : int { Steak = 0, Apple = 1 };
TW_ENUM(FoodType, Steak, Apple)

}  // namespace tw

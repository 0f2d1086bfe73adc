#pragma once
// The axis an edge-shrinking scroll works along.
#include "platform/scene/fields.h"

namespace tw {

enum class Directions : int { Horizontal = 0, Vertical = 1 };
TW_ENUM(Directions, Horizontal, Vertical)

}  // namespace tw

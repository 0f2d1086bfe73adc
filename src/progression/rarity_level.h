#pragma once
// How hard a character is to come by. COMMON..LEGENDARY index the per-rarity tables of the
// sanctuary and of the end-of-round draw; NON_UNLOCKABLE characters (challenge rewards) are never
// drawn at random; HIDDEN ones are dropped from the catalogue when it is arranged.
#include "platform/scene/fields.h"

namespace tw {

enum class RarityLevel : int { COMMON = 0, RARE = 1, LEGENDARY = 2, NON_UNLOCKABLE = 3, HIDDEN = 4, NUM_ELEMENTS = 5 };
TW_ENUM(RarityLevel, COMMON, RARE, LEGENDARY, NON_UNLOCKABLE, HIDDEN, NUM_ELEMENTS)

}  // namespace tw

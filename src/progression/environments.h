#pragma once
// The three worlds a round is played in; also the sanctuary habitat a character lives in.
// The numbers are stored and sorted on (MarlUtils::OrderIndex), so never renumber them.
#include "platform/scene/fields.h"

namespace tw {

enum class Environments : int { NONE = 0, SAVANNAH = 1, ARCTIC = 2, JUNGLE = 3 };
TW_ENUM(Environments, NONE, SAVANNAH, ARCTIC, JUNGLE)

}  // namespace tw

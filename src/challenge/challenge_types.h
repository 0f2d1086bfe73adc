#pragma once
// The challenge series. The member name, first letter upper-cased, names the series' stored
// progress ("FloorIsLavaChallenge", "CaveChallenge").
#include <cstdint>

#include "platform/scene/fields.h"

namespace tw {

enum class challengeTypes : int32_t { none = 0, FloorIsLava = 1, Cave = 2, size = 3 };
TW_ENUM(challengeTypes, none, FloorIsLava, Cave, size)

}  // namespace tw

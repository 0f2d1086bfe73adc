#pragma once
// The round's state. The numbers are read by content and the harness, so never renumber them.
#include "platform/scene/fields.h"

namespace tw {

enum class GameStates : int { SOR = 0, EOR = 1, PLAYING = 2, CHARSELECT_CAROUSEL = 3, MAIN_MENU = 4, NUM_ELEMENTS = 5 };
TW_ENUM(GameStates, SOR, EOR, PLAYING, CHARSELECT_CAROUSEL, MAIN_MENU, NUM_ELEMENTS)

}  // namespace tw

#pragma once
// Clips the children of its object to its rectangle (scroll views, carousels).
#include "platform/gui/rect_transform.h"

namespace tw {

class RectMask final : public Behaviour {};

}  // namespace tw

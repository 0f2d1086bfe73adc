#pragma once
// The first touch read as a mouse: what the sanctuary's tap handling needs.
#include "platform/base/vector.h"

namespace tw {

class InputUtil {
public:
    // At least one touch, and the first one began this frame.
    static bool MousePressed();
    // At least one touch, and the first one ended or was cancelled this frame.
    static bool MouseReleased();
    // At least one touch, and the first one moved this frame.
    static bool MouseDrag();
    // The first touch's screen position, (0, 0) without touches.
    static Vector2 MousePosition();
};

}  // namespace tw

#pragma once
// What Box2D can take. It works in metres in single precision: past these, shapes lose their
// area or mass to rounding (and its asserts abort), and bodies lose their place.
#include <cmath>

#include "platform/base/vector.h"

namespace tw {

struct PhysicsLimits {
    static constexpr float kMaxCoordinate = 1.0e6f;  // positions, offsets and points, from the origin
    static constexpr float kMaxExtent = 1.0e5f;      // sizes and radii
    static constexpr float kMaxScale = 1.0e4f;       // an object's scale on any axis

    static bool Coordinate(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }
    static bool Coordinate(Vector2 v) { return Coordinate(v.x) && Coordinate(v.y); }
    static bool Extent(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxExtent; }
    static bool Extent(Vector2 v) { return Extent(v.x) && Extent(v.y); }
    static bool Scale(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxScale; }
};

}  // namespace tw

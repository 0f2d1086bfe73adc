#pragma once
// A half-line in 3D: cameras make them through screen points, 3D picking casts them.
#include "platform/base/vector.h"

namespace tw {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // normalised
    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace tw

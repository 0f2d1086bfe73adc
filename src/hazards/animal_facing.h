#pragma once
// Turning an animal so that its right axis points along a direction in the xy plane. A plain
// turn about z would leave an animal heading left upside down, so past the vertical it is also
// turned about y: the right axis still matches exactly and its back stays on top.
#include <cmath>

#include "platform/base/quaternion.h"
#include "platform/base/vector.h"
#include "platform/scene/transform.h"

namespace tw::hazards {

inline Quaternion RightAlong(Vector3 direction) {
    const float angle = std::atan2(direction.y, direction.x) * 57.29578f;
    if (std::fabs(angle) <= 90.0f) return Quaternion::Euler(0, 0, angle);
    return Quaternion::Euler(0, 180, 0) * Quaternion::Euler(0, 0, 180.0f - angle);
}

// Leaves the transform as it is for a direction of zero length.
inline void SetRight(Transform* t, Vector3 direction) {
    direction.z = 0;
    if (!t || direction.sqrMagnitude() < 1e-12f) return;
    t->SetRotation(RightAlong(direction));
}

}  // namespace tw::hazards

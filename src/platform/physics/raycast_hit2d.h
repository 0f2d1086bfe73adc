#pragma once
// The result of a 2D ray, box or circle cast. Reads as false when nothing was hit.
#include "platform/base/vector.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/ref.h"

namespace tw {

class Rigidbody2D;

struct RaycastHit2D {
    Vector2 point;     // on the surface hit (the cast's origin when it started inside)
    Vector2 normal;    // of that surface, unit, facing the cast (against the cast when it started inside)
    Vector2 centroid;  // where the cast's shape (or the ray's tip) was at the hit
    float distance = 0.0f;
    float fraction = 0.0f;  // distance divided by the distance asked for
    Ref<Collider2D> collider;

    explicit operator bool() const { return static_cast<bool>(collider); }
    Rigidbody2D* rigidbody() const;
    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace tw

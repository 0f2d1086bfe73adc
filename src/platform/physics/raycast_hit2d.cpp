/*
 * Each accessor resolves the stored collider reference anew and asks that collider for the answer,
 * so an empty reference gives null in all three.
 */
#include "platform/physics/raycast_hit2d.h"

#include "platform/physics/rigidbody2d.h"

namespace tw {

Rigidbody2D* RaycastHit2D::rigidbody() const {
    Collider2D* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

GameObject* RaycastHit2D::gameObject() const {
    Collider2D* c = collider.get();
    return c ? c->gameObject() : nullptr;
}

Transform* RaycastHit2D::transform() const {
    Collider2D* c = collider.get();
    return c ? c->transform() : nullptr;
}

}  // namespace tw

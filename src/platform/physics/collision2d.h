#pragma once
// What a collision callback receives. Seen from the receiving side: `collider`, `rigidbody` and
// `gameObject` are the other object's; `otherCollider` and `otherRigidbody` are the receiver's
// own. Contact normals point from the other collider towards the receiver (a body landing on the
// ground sees normals pointing up), and relativeVelocity is the other body's velocity minus the
// receiver's.
#include <vector>

#include "platform/base/vector.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/ref.h"

namespace tw {

struct ContactPoint2D {
    Vector2 point;                // world, halfway between the two surfaces
    Vector2 normal;               // unit, from the other collider towards the receiver
    float separation = 0.0f;      // negative when the shapes overlap
    float normalImpulse = 0.0f;   // what the solver pushed with in the last step
    float tangentImpulse = 0.0f;
};

class Collision2D {
public:
    Ref<Collider2D> collider;        // the other object's collider
    Ref<Collider2D> otherCollider;   // the receiver's own collider
    Ref<Rigidbody2D> rigidbody;      // the other collider's body (null when it is static)
    Ref<Rigidbody2D> otherRigidbody; // the receiver's body
    Ref<GameObject> gameObject;      // the other collider's object
    std::vector<ContactPoint2D> contacts;  // empty on exit
    Vector2 relativeVelocity;
    // Set to false in OnCollisionEnter2D (or Stay) to switch this contact off for the rest of the
    // touch: nothing pushes, IsTouching says no and no Stay follows; the exit still comes.
    bool enabled = true;

    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint2D& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace tw

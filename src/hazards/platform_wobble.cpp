#include "hazards/platform_wobble.h"

#include <algorithm>

#include "platform/base/mathf.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/time.h"

namespace tw {

namespace {
// The position object of the body behind a collision: the object carrying its physics body.
Transform* BodyTransform(const Collision2D& c) {
    if (c.rigidbody) return c.rigidbody->transform();
    return c.gameObject ? c.gameObject->transform() : nullptr;
}
}  // namespace

void PlatformWobble::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("maxRotationAngle", maxRotationAngle);
    v("rotationSpeed", rotationSpeed);
    v("rotationObj", rotationObj);
    v("collisionObjects", collisionObjects);
    v("activeCollisions", activeCollisions);
    v("colliderSize", colliderSize);
    v("colliderXOffset", colliderXOffset);
    v("rot", rot);
}

void PlatformWobble::Start() {
    if (Collider2D* c = GetComponent<Collider2D>()) {
        colliderSize = c->bounds().size().x;
        colliderXOffset = c->offset().x;
    }
}

void PlatformWobble::OnEnable() {
    rot = Vector3::zero();
    collisionObjects.clear();
    activeCollisions = 0;
    Apply(true);
}

void PlatformWobble::OnCollisionEnter2D(Collision2D& collision) {
    if (!collision.gameObject || collision.gameObject->layer() != Layers::NameToLayer("Player")) return;
    Ref<Transform> body = BodyTransform(collision);
    if (body && std::find(collisionObjects.begin(), collisionObjects.end(), body) == collisionObjects.end())
        collisionObjects.push_back(body);
    activeCollisions = static_cast<int>(collisionObjects.size());
}

void PlatformWobble::OnCollisionExit2D(Collision2D& collision) {
    Ref<Transform> body = BodyTransform(collision);
    if (auto it = std::find(collisionObjects.begin(), collisionObjects.end(), body); body && it != collisionObjects.end())
        collisionObjects.erase(it);
    activeCollisions = static_cast<int>(collisionObjects.size());
}

float PlatformWobble::TargetAngle() const {
    float sum = 0.0f;
    int n = 0;
    for (const auto& t : collisionObjects)
        if (Transform* body = t.get()) {
            sum += body->position().x;
            ++n;
        }
    if (n == 0 || colliderSize <= 0.0f) return 0.0f;
    const float mean = sum / static_cast<float>(n);
    const float left = transform()->position().x + colliderXOffset - colliderSize / 2.0f;
    // Lerp clamps: the left edge tips it by +max, the right edge by -max.
    return Mathf::Lerp(maxRotationAngle, -maxRotationAngle, (mean - left) / colliderSize);
}

void PlatformWobble::FixedUpdate() {
    rot.z = Mathf::MoveTowards(rot.z, TargetAngle(), rotationSpeed * Time::deltaTime);
    Apply(false);
}

void PlatformWobble::Apply(bool instantly) {
    Transform* t = rotationObj.get();
    if (!t) return;
    // A tipping part with a kinematic body is turned by the body, so the bodies standing on it
    // ride along; turning its transform would jump it away under them.
    if (auto* rb = t->gameObject()->GetComponent<Rigidbody2D>(); rb && rb->isKinematic() && !instantly) {
        const float parent = t->parent() ? t->parent()->eulerAngles().z : 0.0f;
        rb->MoveRotation(parent + rot.z);
        return;
    }
    t->SetLocalEulerAngles(rot);
}

}  // namespace tw

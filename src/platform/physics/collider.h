#pragma once
// Collider: a 3D shape for picking with rays (taps in the sanctuary), placed by its object's world
// transform and filtered by its object's layer. Nothing collides in 3D; these only answer
// Physics::Raycast. BoxCollider and SphereCollider derive from it.
#include "platform/base/ray.h"
#include "platform/base/rect.h"
#include "platform/scene/component.h"

namespace tw {

struct RaycastHit;

class Collider : public Behaviour {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
    virtual Bounds bounds() const = 0;  // world, axis-aligned
    // The nearest point where the ray enters the shape within maxDistance. A ray that starts
    // inside the shape does not hit it.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;

private:
    bool isTrigger_ = false;
};

}  // namespace tw

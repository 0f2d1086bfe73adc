#pragma once
// A sphere around `center` (in the object's own axes); its radius grows with the object's
// largest scale.
#include "platform/physics/collider.h"

namespace tw {

class SphereCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c) { center_ = c; }
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; }

    Vector3 worldCenter() const;
    float worldRadius() const;
    Bounds bounds() const override;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    void Fields(FieldVisitor& v) override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace tw

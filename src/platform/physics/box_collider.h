#pragma once
// A box of `size` around `center`, both in the object's own (scaled, turned) axes.
#include "platform/physics/collider.h"

namespace tw {

class BoxCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c) { center_ = c; }
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s) { size_ = s; }

    Bounds bounds() const override;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    void Fields(FieldVisitor& v) override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

}  // namespace tw

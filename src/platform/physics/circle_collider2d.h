#pragma once
// A circle around the offset; its radius grows with the larger of the object's x and y scales.
#include "platform/physics/collider2d.h"

namespace tw {

class CircleCollider2D final : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius) { SetShapeValue(radius_, radius); }

    void GetWorldShape(ColliderShape2D& out) const override;
    void Fields(FieldVisitor& v) override;

private:
    float radius_ = 0.5f;
};

}  // namespace tw

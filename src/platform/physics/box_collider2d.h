#pragma once
// A rectangle of `size`, centred on the offset, turning with its object.
#include "platform/physics/collider2d.h"

namespace tw {

class BoxCollider2D final : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size) { SetShapeValue(size_, size); }

    void GetWorldShape(ColliderShape2D& out) const override;
    void Fields(FieldVisitor& v) override;

private:
    Vector2 size_{1.0f, 1.0f};
};

}  // namespace tw

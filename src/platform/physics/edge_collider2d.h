#pragma once
// A line through a list of points (in the object's own axes, plus the offset), solid from both
// sides. The points may be replaced every frame; the shape is rebuilt before the next step.
#include <vector>

#include "platform/physics/collider2d.h"

namespace tw {

class EdgeCollider2D final : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);
    int pointCount() const { return static_cast<int>(points_.size()); }
    int edgeCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }

    void GetWorldShape(ColliderShape2D& out) const override;
    void Fields(FieldVisitor& v) override;

private:
    std::vector<Vector2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

}  // namespace tw

#pragma once
// Collider2D: the shape an object shows to 2D physics. It moves with the nearest Rigidbody2D on
// its object or above it; with none, it is static (moving its transform still moves it). The
// shape follows the object's position, rotation about z and scale. BoxCollider2D,
// CircleCollider2D and EdgeCollider2D derive from it.
#include <cstdint>
#include <vector>

#include "platform/base/rect.h"
#include "platform/base/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/layers.h"

namespace tw {

class Rigidbody2D;
namespace detail {
struct WorldImpl;
struct ColliderLink;
}  // namespace detail

// A collider's outline in world space.
struct ColliderShape2D {
    enum class Kind { Box, Circle, Edges };
    Kind kind = Kind::Box;
    Vector2 center;               // box and circle
    Vector2 halfSize;             // box
    float angle = 0.0f;           // box, radians
    float radius = 0.0f;          // circle
    std::vector<Vector2> points;  // edges: a line through these points
};

class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    // A trigger reports overlaps (OnTrigger...2D) and stops nothing.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    Vector2 offset() const { return offset_; }  // in the object's own axes, scaled with it
    void SetOffset(Vector2 offset);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    Rigidbody2D* attachedRigidbody() const;  // null for a static collider
    Bounds bounds() const;                   // world box around the shape, at the object's z
    bool OverlapPoint(Vector2 worldPoint) const;  // edges contain no points
    // Touching as of the last physics step: a contact that is not switched off, or an overlap
    // with or of a trigger.
    bool IsTouching(const Collider2D* other) const;
    bool IsTouchingLayers(LayerMask mask = LayerMask::Everything()) const;

    virtual void GetWorldShape(ColliderShape2D& out) const = 0;
    // Bumped by every change of the shape's own values (not of the transform).
    uint32_t shapeVersion() const { return shapeVersion_; }

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider2D();
    void ShapeChanged();
    template <class T>
    void SetShapeValue(T& field, const T& value) {
        if (field == value) return;
        field = value;
        ShapeChanged();
    }

private:
    friend struct detail::WorldImpl;
    bool isTrigger_ = false;
    Vector2 offset_;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    uint32_t shapeVersion_ = 1;
    detail::ColliderLink* link_ = nullptr;
    detail::WorldImpl* world_ = nullptr;
};

}  // namespace tw

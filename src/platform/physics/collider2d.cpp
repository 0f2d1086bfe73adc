/*
 * Holds the behaviour shared by 2D colliders and the box, circle and edge shapes. Setters compare
 * before storing, and a real change raises the shape version and marks the attached world dirty.
 * GetWorldShape works out the outline from the current transform on each call; bounds and
 * OverlapPoint build on it and so need no physics step, while the touch queries ask the world.
 * Fields passes values through range checks and then through the same setters.
 */
#include "platform/physics/collider2d.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/physics_limits.h"
#include "platform/physics/detail/physics_world_impl.h"

namespace tw {

namespace {
Vector2 WorldPoint(const Transform* t, Vector2 local) { return t->TransformPoint(Vector3(local)).xy(); }

// The cast to long prints a whole number; std::to_string on a float would add six decimals.
std::string OutOfRange(const char* what, float limit) {
    return std::string(what) + " out of the physics engine's range (at most " + std::to_string(static_cast<long>(limit)) +
           " either way)";
}
}  // namespace

// Counted so that a world keeps a link ready for every collider that may switch on.
Collider2D::Collider2D() { ++detail::Census().colliders; }

// Detaches here as well as in OnDisable, so a world that still has this collider is told before it
// is gone.
Collider2D::~Collider2D() {
    if (world_) world_->Detach(this);
    --detail::Census().colliders;
}

// A scene without a physics world attaches nothing.
void Collider2D::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::For(gameObject()->scene())) w->impl().Attach(this);
}

void Collider2D::OnDisable() {
    if (world_) world_->Detach(this);
}

// The version rises even with no world, so a change made while detached can still be noticed by
// comparing versions.
void Collider2D::ShapeChanged() {
    ++shapeVersion_;
    if (world_) world_->structureDirty = true;
}

void Collider2D::SetIsTrigger(bool trigger) { SetShapeValue(isTrigger_, trigger); }
void Collider2D::SetOffset(Vector2 offset) { SetShapeValue(offset_, offset); }
void Collider2D::SetFriction(float friction) { SetShapeValue(friction_, std::max(0.0f, friction)); }
void Collider2D::SetBounciness(float bounciness) { SetShapeValue(bounciness_, std::max(0.0f, bounciness)); }

Rigidbody2D* Collider2D::attachedRigidbody() const { return GetComponentInParent<Rigidbody2D>(); }

Bounds Collider2D::bounds() const {
    ColliderShape2D s;
    GetWorldShape(s);
    Vector2 lo, hi;
    switch (s.kind) {
        case ColliderShape2D::Kind::Box: {
            float c = std::cos(s.angle), n = std::sin(s.angle);
            // Half extents of the upright box around a turned one: halfSize (2, 1) at 90 degrees
            // has cosine 0 and sine 1, giving (1, 2).
            Vector2 e{std::fabs(c) * s.halfSize.x + std::fabs(n) * s.halfSize.y,
                      std::fabs(n) * s.halfSize.x + std::fabs(c) * s.halfSize.y};
            lo = s.center - e;
            hi = s.center + e;
            break;
        }
        case ColliderShape2D::Kind::Circle:
            lo = s.center - Vector2(s.radius, s.radius);
            hi = s.center + Vector2(s.radius, s.radius);
            break;
        case ColliderShape2D::Kind::Edges:
            if (s.points.empty()) {
                // With no points there is nothing to enclose, so the box shrinks to the object's
                // position with zero size.
                lo = hi = transform()->position().xy();
                break;
            }
            // Starts from a real point; starting from zero would pull the world origin into the
            // box.
            lo = hi = s.points.front();
            for (Vector2 p : s.points) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
            break;
    }
    float z = transform()->position().z;
    return Bounds(Vector3((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, z), Vector3(hi.x - lo.x, hi.y - lo.y, 0.0f));
}

bool Collider2D::OverlapPoint(Vector2 p) const {
    ColliderShape2D s;
    GetWorldShape(s);
    switch (s.kind) {
        case ColliderShape2D::Kind::Box: {
            Vector2 d = p - s.center;
            float c = std::cos(s.angle), n = std::sin(s.angle);
            // Turns the point back by the box's angle so that it can be compared with the half
            // sizes. For halfSize (2, 1) at 90 degrees, an offset of (0, 1.5) becomes (1.5, 0),
            // which is inside. Points on the border count as inside.
            Vector2 local{c * d.x + n * d.y, -n * d.x + c * d.y};
            return std::fabs(local.x) <= s.halfSize.x && std::fabs(local.y) <= s.halfSize.y;
        }
        case ColliderShape2D::Kind::Circle: return (p - s.center).sqrMagnitude() <= s.radius * s.radius;
        case ColliderShape2D::Kind::Edges: return false;
    }
    return false;
}

bool Collider2D::IsTouching(const Collider2D* other) const { return world_ && world_->Touching(this, other); }

bool Collider2D::IsTouchingLayers(LayerMask mask) const { return world_ && world_->TouchingLayers(this, mask); }

void Collider2D::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    // The visitor works on copies, and the setters below store them, so a visit that changes
    // nothing leaves the shape version alone.
    bool trigger = isTrigger_;
    Vector2 offset = offset_;
    float friction = friction_, bounciness = bounciness_;
    v("isTrigger", trigger);
    v("offset", offset);
    // An offset out of range is reported and the old one kept; the other fields are still applied.
    if (!PhysicsLimits::Coordinate(offset)) {
        v.Invalid("offset", OutOfRange("offset", PhysicsLimits::kMaxCoordinate));
        offset = offset_;
    }
    v("friction", friction);
    v("bounciness", bounciness);
    SetIsTrigger(trigger);
    SetOffset(offset);
    SetFriction(friction);
    SetBounciness(bounciness);
}

// ---- the three shapes ----------------------------------------------------------------------------

void BoxCollider2D::GetWorldShape(ColliderShape2D& out) const {
    const Transform* t = transform();
    Vector3 s = t->lossyScale();
    out.kind = ColliderShape2D::Kind::Box;
    out.center = WorldPoint(t, offset());
    // A mirrored object has a negative scale, hence the absolute values: size (2, 1) at scale (-3,
    // 1) gives half sizes (3, 0.5).
    out.halfSize = {std::fabs(size_.x * s.x) * 0.5f, std::fabs(size_.y * s.y) * 0.5f};
    out.angle = detail::Angle2D(t);
}

void BoxCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    Vector2 size = size_;
    v("size", size);
    if (!PhysicsLimits::Extent(size)) {
        v.Invalid("size", OutOfRange("size", PhysicsLimits::kMaxExtent));
        size = size_;
    }
    SetSize(size);
}

void CircleCollider2D::GetWorldShape(ColliderShape2D& out) const {
    const Transform* t = transform();
    Vector3 s = t->lossyScale();
    out.kind = ColliderShape2D::Kind::Circle;
    out.center = WorldPoint(t, offset());
    // A circle cannot stretch into an ellipse, so the larger scale wins: radius 0.5 at scale (2,
    // -3) gives 1.5.
    out.radius = std::fabs(radius_) * std::max(std::fabs(s.x), std::fabs(s.y));
}

void CircleCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    float radius = radius_;
    v("radius", radius);
    if (!PhysicsLimits::Extent(radius)) {
        v.Invalid("radius", OutOfRange("radius", PhysicsLimits::kMaxExtent));
        radius = radius_;
    }
    SetRadius(radius);
}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    if (points == points_) return;
    points_ = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::GetWorldShape(ColliderShape2D& out) const {
    const Transform* t = transform();
    out.kind = ColliderShape2D::Kind::Edges;
    // The caller may pass a shape used before, so old points must go first.
    out.points.clear();
    out.points.reserve(points_.size());
    // The offset is added before the transform, so it is scaled and turned with the object.
    for (Vector2 p : points_) out.points.push_back(WorldPoint(t, p + offset()));
}

void EdgeCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    std::vector<Vector2> points = points_;
    v("points", points);
    // One bad point rejects the whole list. The break is needed as well as saving repeated
    // reports: the assignment replaces the vector this loop is walking, so its iterators no longer
    // hold.
    for (Vector2 p : points)
        if (!PhysicsLimits::Coordinate(p)) {
            v.Invalid("points", OutOfRange("a point", PhysicsLimits::kMaxCoordinate));
            points = points_;
            break;
        }
    SetPoints(std::move(points));
}

}  // namespace tw

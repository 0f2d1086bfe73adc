/*
 * Holds the settings of a spring joint and tells the physics world when they change. The connected
 * body, the anchors and the collision flag go through Changed, which raises version_; distance,
 * frequency and damping only set structureDirty. The joint is attached to the scene's world on
 * enable and detached on disable or destruction.
 */
#include "platform/physics/spring_joint2d.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/physics_world_impl.h"

namespace tw {

SpringJoint2D::~SpringJoint2D() {
    if (world_) world_->Detach(this);
}

void SpringJoint2D::Awake() {
    if (!GetComponent<Rigidbody2D>()) gameObject()->AddComponent<Rigidbody2D>();
}

void SpringJoint2D::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::For(gameObject()->scene())) w->impl().Attach(this);
}

void SpringJoint2D::OnDisable() {
    if (world_) world_->Detach(this);
}

// Box2D fixes a joint's bodies, anchors and collision flag at creation, so these changes are
// marked apart from mere tuning by a new version_.
void SpringJoint2D::Changed() {
    ++version_;
    if (world_) world_->structureDirty = true;
}

void SpringJoint2D::SetConnectedBody(Rigidbody2D* body) {
    if (connectedBody_.get() == body) return;
    connectedBody_ = body;
    Changed();
}

void SpringJoint2D::SetAnchor(Vector2 a) {
    // An equal value leaves version_ alone, which matters because Fields calls this setter every
    // time.
    if (a == anchor_ || !std::isfinite(a.x) || !std::isfinite(a.y)) return;
    anchor_ = a;
    Changed();
}

void SpringJoint2D::SetConnectedAnchor(Vector2 a) {
    if (a == connectedAnchor_ || !std::isfinite(a.x) || !std::isfinite(a.y)) return;
    connectedAnchor_ = a;
    Changed();
}

void SpringJoint2D::SetEnableCollision(bool on) {
    if (on == enableCollision_) return;
    enableCollision_ = on;
    Changed();
}

// Tuning values change the Box2D joint in place at the next reconcile.
void SpringJoint2D::SetDistance(float d) {
    if (!std::isfinite(d)) return;
    distance_ = std::max(0.0f, d);
    if (world_) world_->structureDirty = true;
}

void SpringJoint2D::SetFrequency(float hz) {
    if (!std::isfinite(hz)) return;
    // A negative frequency becomes 0, which makes the joint a rigid rod.
    frequency_ = std::max(0.0f, hz);
    if (world_) world_->structureDirty = true;
}

void SpringJoint2D::SetDampingRatio(float r) {
    if (!std::isfinite(r)) return;
    dampingRatio_ = std::max(0.0f, r);
    if (world_) world_->structureDirty = true;
}

float SpringJoint2D::currentLength() const {
    return link_ && link_->b2joint ? link_->b2joint->GetCurrentLength() : 0.0f;
}

void SpringJoint2D::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    // The reference is visited in place, so its id is noted first and compared afterwards. Anchors
    // and the flag are visited as copies, letting their setters compare old with new.
    ObjectId body = connectedBody_.id();
    Vector2 anchor = anchor_, connected = connectedAnchor_;
    bool collide = enableCollision_;
    v("connectedBody", connectedBody_);
    v("anchor", anchor);
    v("connectedAnchor", connected);
    v("distance", distance_);
    v("frequency", frequency_);
    v("dampingRatio", dampingRatio_);
    v("enableCollision", collide);
    if (!(connectedBody_.id() == body)) Changed();
    SetAnchor(anchor);
    SetConnectedAnchor(connected);
    SetEnableCollision(collide);
    // These three were visited in place; passing them back through their setters clamps negatives,
    // so a distance of -1 becomes 0.
    SetDistance(distance_);
    SetFrequency(frequency_);
    SetDampingRatio(dampingRatio_);
}

}  // namespace tw

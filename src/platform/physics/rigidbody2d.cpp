/*
 * Keeps a body's settings, velocities, summed forces and move requests on the component and hands
 * them to the physics world. Most setters check the value, store it and call Changed, which marks
 * it in dirty_ and passes it on at once if a body exists and the world is not stepping. Position
 * and rotation go through the transform instead. Enabling attaches the component to its scene's
 * world and disabling detaches it, so world_ and link_ are tested before use, and the getters fall
 * back on stored values or the transform.
 */
#include "platform/physics/rigidbody2d.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/log.h"
#include "platform/physics/detail/physics_world_impl.h"

namespace tw {

namespace {
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// Box2D aborts on positions that are not numbers; such a request is refused with a message.
bool Refused(const Rigidbody2D& rb, const char* what, bool finite) {
    if (!finite) Debug::LogError("'" + rb.name() + "': Rigidbody2D " + what + " ignored: not a finite number");
    return !finite;
}
}  // namespace

Rigidbody2D::Rigidbody2D() { ++detail::Census().rigidbodies; }

// The world is told here too, so that destroying a component that is still attached does not leave
// it holding a dangling pointer.
Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->Detach(this);
    --detail::Census().rigidbodies;
}

void Rigidbody2D::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::For(gameObject()->scene())) w->impl().Attach(this);
}

void Rigidbody2D::OnDisable() {
    if (world_) world_->Detach(this);
}

// Bits add up in dirty_, so changes made before a body exists, or while the world is locked, wait
// together. Box2D does not allow bodies to be altered in the middle of a step, hence the locked()
// test before ApplyBody.
void Rigidbody2D::Changed(unsigned what) {
    dirty_ |= what;
    if (!world_ || !link_) return;
    world_->structureDirty = true;
    if (link_->body && !world_->locked()) world_->ApplyBody(*link_);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    Changed(kType);
}

void Rigidbody2D::SetSimulated(bool on) {
    if (on == simulated_) return;
    simulated_ = on;
    Changed(kSimulated);
}

// While the world is locked the step's result may not be in the transform yet, so a collision
// callback gets the body's own place. At other times the transform decides.
Vector2 Rigidbody2D::position() const {
    if (world_ && world_->locked() && link_ && link_->body) return detail::FromB2(link_->body->GetPosition());
    return transform()->position().xy();
}

void Rigidbody2D::SetPosition(Vector2 p) {
    if (Refused(*this, "position", Finite(p))) return;
    // The z of the transform is kept, since 2D physics has no say in it.
    Vector3 cur = transform()->position();
    transform()->SetPosition({p.x, p.y, cur.z});
    if (world_) world_->structureDirty = true;
}

float Rigidbody2D::rotation() const {
    if (world_ && world_->locked() && link_ && link_->body) return link_->body->GetAngle() * Mathf::Rad2Deg;
    return detail::Angle2D(transform()) * Mathf::Rad2Deg;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (Refused(*this, "rotation", std::isfinite(degrees))) return;
    float now = detail::Angle2D(transform()) * Mathf::Rad2Deg;
    // Turns by the difference only, about the world's z axis, so a tilt about x or y survives.
    // With the object at 30 and 90 asked for, a turn of 60 degrees is put in front of the present
    // rotation.
    transform()->SetRotation(Quaternion::AngleAxis(degrees - now, Vector3::forward()) * transform()->rotation());
    if (world_) world_->structureDirty = true;
}

// Only records the target: no dirty bit is set and the transform stays put. A second call before
// the target is used replaces the first.
void Rigidbody2D::MovePosition(Vector2 p) {
    if (Refused(*this, "MovePosition", Finite(p))) return;
    moveTarget_ = p;
    hasMoveTarget_ = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (Refused(*this, "MoveRotation", std::isfinite(degrees))) return;
    moveRotation_ = degrees;
    hasMoveRotation_ = true;
}

Vector2 Rigidbody2D::velocity() const {
    if (bodyType_ == RigidbodyType2D::Static) return {};
    // With kVelocity still set the body has the old velocity, so the stored one is returned. A
    // value set inside a collision callback therefore reads back correctly straight away.
    if (link_ && link_->body && !(dirty_ & kVelocity)) return detail::FromB2(link_->body->GetLinearVelocity());
    return velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    if (Refused(*this, "velocity", Finite(v))) return;
    velocity_ = v;
    Changed(kVelocity);
}

float Rigidbody2D::angularVelocity() const {
    if (bodyType_ == RigidbodyType2D::Static) return 0.0f;
    // Same rule as velocity(); Box2D works in radians per second, this class in degrees.
    if (link_ && link_->body && !(dirty_ & kAngular)) return link_->body->GetAngularVelocity() * Mathf::Rad2Deg;
    return angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (Refused(*this, "angular velocity", std::isfinite(degreesPerSecond))) return;
    angularVelocity_ = degreesPerSecond;
    Changed(kAngular);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (Refused(*this, "gravity scale", std::isfinite(scale))) return;
    gravityScale_ = scale;
    Changed(kGravity);
}

void Rigidbody2D::SetMass(float mass) {
    // Written as !(mass > 0) so that NaN, which fails every comparison, is refused as well. The
    // previous mass stays in force.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Debug::LogError("'" + name() + "': a Rigidbody2D's mass must be above zero (got " + std::to_string(mass) + ")");
        return;
    }
    mass_ = mass;
    Changed(kMass);
}

void Rigidbody2D::SetDrag(float drag) {
    if (Refused(*this, "drag", std::isfinite(drag))) return;
    drag_ = std::max(0.0f, drag);
    Changed(kDamping);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (Refused(*this, "angular drag", std::isfinite(drag))) return;
    angularDrag_ = std::max(0.0f, drag);
    Changed(kDamping);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D c) {
    // Drops bits outside the three known ones, so that Fields can compare constraints_ with a
    // value rebuilt from its list.
    constraints_ = c & RigidbodyConstraints2D::FreezeAll;
    Changed(kFlags);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    // Touches the rotation bit alone: FreezePositionX (1) becomes 5 when frozen and 1 again when
    // released.
    SetConstraints(freeze ? constraints_ | RigidbodyConstraints2D::FreezeRotation
                          : constraints_ & ~RigidbodyConstraints2D::FreezeRotation);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
    detection_ = mode;
    Changed(kFlags);
}

// Requests add up until they are applied: two calls with (1, 0) leave (2, 0) waiting. Forces and
// impulses have separate sums.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (Refused(*this, "force", Finite(force))) return;
    (mode == ForceMode2D::Impulse ? impulse_ : force_) += force;
    Changed(kForces);
}

void Rigidbody2D::AddRelativeForce(Vector2 force, ForceMode2D mode) {
    // Turns the force from the body's axes into the world's: at 90 degrees, (1, 0) becomes (0, 1).
    // AddForce does the check for finite numbers.
    float a = rotation() * Mathf::Deg2Rad;
    float c = std::cos(a), s = std::sin(a);
    AddForce({c * force.x - s * force.y, s * force.x + c * force.y}, mode);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 point, ForceMode2D mode) {
    if (Refused(*this, "force", Finite(force) && Finite(point))) return;
    // The lever arm is measured from the centre of mass, which can lie away from the object's
    // position when colliders are off centre. Without a body the position has to stand in for it.
    Vector2 center = link_ && link_->body ? detail::FromB2(link_->body->GetWorldCenter()) : position();
    Vector2 r = point - center;
    // The z part of the cross product, positive for a counterclockwise turn: an arm of (2, 0) and
    // a force of (0, 3) give 6.
    float torque = r.x * force.y - r.y * force.x;
    if (mode == ForceMode2D::Impulse) {
        impulse_ += force;
        angularImpulse_ += torque;
    } else {
        force_ += force;
        torque_ += torque;
    }
    Changed(kForces);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (Refused(*this, "torque", std::isfinite(torque))) return;
    (mode == ForceMode2D::Impulse ? angularImpulse_ : torque_) += torque;
    Changed(kForces);
}

bool Rigidbody2D::IsAwake() const {
    // A waiting WakeUp already counts as awake, while a waiting Sleep shows only once the body
    // itself sleeps.
    if (link_ && link_->body) return link_->body->IsAwake() || (sleepRequest_ > 0);
    return bodyType_ != RigidbodyType2D::Static;
}

void Rigidbody2D::WakeUp() {
    // WakeUp and Sleep share this one slot, so the later call wins.
    sleepRequest_ = 1;
    Changed(kSleep);
}

void Rigidbody2D::Sleep() {
    sleepRequest_ = -1;
    Changed(kSleep);
}

bool Rigidbody2D::IsTouching(const Collider2D* collider) const {
    // Null is turned away here because IsTouchingLayers passes a null collider to mean that no
    // particular one is wanted.
    return collider && world_ && world_->BodyTouching(link_, collider, LayerMask::Everything());
}

bool Rigidbody2D::IsTouchingLayers(LayerMask mask) const {
    return world_ && world_->BodyTouching(link_, nullptr, mask);
}

int Rigidbody2D::attachedColliderCount() const {
    int n = 0;
    // Walks the children on every call. Comparing attachedRigidbody() leaves out colliders that
    // belong to another Rigidbody2D further down.
    for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>())
        if (c->isActiveAndEnabled() && c->attachedRigidbody() == this) ++n;
    return n;
}

void Rigidbody2D::Fields(FieldVisitor& v) {
    // The visitor may write to what it is given, so it gets copies. Values that differ afterwards
    // go through the setters, which check them and mark them dirty; a mass of -1 is refused and
    // the old one kept. Untouched fields mark nothing.
    RigidbodyType2D type = bodyType_;
    bool simulated = simulated_;
    float mass = mass_, drag = drag_, angularDrag = angularDrag_, gravity = gravityScale_;
    CollisionDetectionMode2D detection = detection_;
    std::vector<RigidbodyConstraints2D> frozen;
    // Splits the mask into single flags: FreezeAll (7) is listed as three entries. Combined names
    // still work when read, as the entries are joined with OR below.
    for (auto c : {RigidbodyConstraints2D::FreezePositionX, RigidbodyConstraints2D::FreezePositionY,
                   RigidbodyConstraints2D::FreezeRotation})
        if ((constraints_ & c) != RigidbodyConstraints2D::None) frozen.push_back(c);

    v("bodyType", type);
    v("simulated", simulated);
    v("useFullKinematicContacts", fullKinematicContacts_);
    v("mass", mass);
    v("drag", drag);
    v("angularDrag", angularDrag);
    v("gravityScale", gravity);
    v("collisionDetection", detection);
    v("constraints", frozen);  // a list, e.g. ["FreezeRotation"]

    RigidbodyConstraints2D c = RigidbodyConstraints2D::None;
    for (auto f : frozen) c = c | f;
    if (type != bodyType_) SetBodyType(type);
    if (simulated != simulated_) SetSimulated(simulated);
    if (mass != mass_) SetMass(mass);
    if (drag != drag_) SetDrag(drag);
    if (angularDrag != angularDrag_) SetAngularDrag(angularDrag);
    if (gravity != gravityScale_) SetGravityScale(gravity);
    if (detection != detection_) SetCollisionDetectionMode(detection);
    if (c != constraints_) SetConstraints(c);
}

}  // namespace tw

#pragma once
// Rigidbody2D: puts its object under 2D physics. The body follows the transform both ways: moving
// the transform (or any parent) teleports the body before the next step, and each step writes the
// body's place back to the transform. Colliders on the object and on its children (down to the
// next Rigidbody2D) make up its shape. Changes asked for while the physics world is stepping
// (from collision callbacks) are kept and applied right after the step.
#include <cstdint>

#include "platform/base/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/layers.h"

namespace tw {

class Collider2D;
namespace detail {
struct WorldImpl;
struct BodyLink;
}  // namespace detail

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
TW_ENUM(RigidbodyType2D, Dynamic, Kinematic, Static)

enum class RigidbodyConstraints2D : unsigned {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
TW_ENUM(RigidbodyConstraints2D, None, FreezePositionX, FreezePositionY, FreezePosition, FreezeRotation, FreezeAll)
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints2D operator~(RigidbodyConstraints2D a) {
    return static_cast<RigidbodyConstraints2D>(~static_cast<unsigned>(a) & 7u);
}

enum class ForceMode2D { Force, Impulse };
TW_ENUM(ForceMode2D, Force, Impulse)

enum class CollisionDetectionMode2D { Discrete, Continuous };
TW_ENUM(CollisionDetectionMode2D, Discrete, Continuous)

class Rigidbody2D final : public Component {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic) { SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
    // A body that is not simulated takes no part in collisions, triggers or queries.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);
    // A kinematic body normally only meets dynamic bodies (and triggers). With this on it also gets
    // collision messages (without any push) from static and kinematic colliders.
    bool useFullKinematicContacts() const { return fullKinematicContacts_; }
    void SetUseFullKinematicContacts(bool on) { fullKinematicContacts_ = on; }

    // World position and rotation (degrees about z). Setting them moves the transform, so the body
    // is teleported there before the next step.
    Vector2 position() const;
    void SetPosition(Vector2 position);
    float rotation() const;
    void SetRotation(float degrees);
    // Moves there during the next step (a kinematic body pushes what is in its way).
    void MovePosition(Vector2 position);
    // Forgets a MovePosition not yet carried out by the physics step.
    void CancelMovePosition() { hasMoveTarget_ = false; }
    void MoveRotation(float degrees);

    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);

    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float mass() const { return mass_; }
    void SetMass(float mass);  // kilograms, above zero; the inertia follows the colliders' shapes
    float drag() const { return drag_; }
    void SetDrag(float drag);  // linear damping
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    RigidbodyConstraints2D constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints2D constraints);
    bool freezeRotation() const {
        return (constraints_ & RigidbodyConstraints2D::FreezeRotation) != RigidbodyConstraints2D::None;
    }
    void SetFreezeRotation(bool freeze);
    CollisionDetectionMode2D collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddRelativeForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);  // in the body's axes
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    void WakeUp();
    void Sleep();

    // Any of its colliders touches that collider / a collider on one of the layers.
    bool IsTouching(const Collider2D* collider) const;
    bool IsTouchingLayers(LayerMask mask = LayerMask::Everything()) const;
    int attachedColliderCount() const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct detail::WorldImpl;
    enum Dirty : unsigned {
        kType = 1u << 0,
        kGravity = 1u << 1,
        kDamping = 1u << 2,
        kMass = 1u << 3,
        kFlags = 1u << 4,  // constraints, detection mode
        kSimulated = 1u << 5,
        kVelocity = 1u << 6,
        kAngular = 1u << 7,
        kForces = 1u << 8,
        kSleep = 1u << 9,
        kAll = 0x3FFu,
    };
    void Changed(unsigned what);

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    bool fullKinematicContacts_ = false;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.0f;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;

    // What the body has when there is none yet, and what waits to be applied to it.
    Vector2 velocity_;
    float angularVelocity_ = 0.0f;  // degrees per second
    Vector2 force_, impulse_;
    float torque_ = 0.0f, angularImpulse_ = 0.0f;
    bool hasMoveTarget_ = false, hasMoveRotation_ = false;
    Vector2 moveTarget_;
    float moveRotation_ = 0.0f;
    int sleepRequest_ = 0;  // 1 wake, -1 sleep
    unsigned dirty_ = kAll;

    detail::BodyLink* link_ = nullptr;
    detail::WorldImpl* world_ = nullptr;
};

}  // namespace tw

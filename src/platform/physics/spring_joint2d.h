#pragma once
// SpringJoint2D: pulls a point on this object's body towards a point on another body (or a fixed
// point in the world) as a spring of rest length `distance`. A frequency of 0 makes it a rigid rod.
// The distance is never worked out by itself; set it. The object needs a Rigidbody2D (one is
// added when it has none). When the connected body is destroyed the joint stops holding.
#include "platform/base/vector.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

namespace detail {
struct WorldImpl;
struct JointLink;
}  // namespace detail

class SpringJoint2D final : public Behaviour {
public:
    ~SpringJoint2D() override;

    Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody2D* body);
    Vector2 anchor() const { return anchor_; }  // in this body's own axes
    void SetAnchor(Vector2 anchor);
    // In the connected body's own axes, or in the world when there is no connected body.
    Vector2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vector2 anchor);
    float distance() const { return distance_; }
    void SetDistance(float distance);
    float frequency() const { return frequency_; }  // Hz
    void SetFrequency(float hertz);
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float ratio);
    bool enableCollision() const { return enableCollision_; }  // between the two bodies
    void SetEnableCollision(bool on);

    Rigidbody2D* attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }
    // The length between the two anchors now (0 before the joint exists).
    float currentLength() const;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct detail::WorldImpl;
    void Changed();

    Ref<Rigidbody2D> connectedBody_;
    Vector2 anchor_;
    Vector2 connectedAnchor_;
    float distance_ = 1.0f;
    float frequency_ = 1.0f;
    float dampingRatio_ = 0.0f;
    bool enableCollision_ = false;
    uint32_t version_ = 1;
    detail::JointLink* link_ = nullptr;
    detail::WorldImpl* world_ = nullptr;
};

}  // namespace tw

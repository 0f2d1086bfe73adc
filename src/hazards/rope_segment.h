#pragma once
// One link of a rope made of small bodies. Each link pulls its neighbours back towards it with a
// force that grows with the square of the stretch (and more again once stretched past
// `maxDistance`), passing the pull down the chain, and draws a line to its neighbours. The two
// player bodies carry one each, so a rope can tie them together.
#include <memory>
#include <vector>

#include "platform/base/vector.h"
#include "platform/scene/component.h"

namespace tw {

class LineRenderer;
class Material;
class Rigidbody2D;

class RopeSegment : public Behaviour {
public:
    static constexpr float kLineWidth = 0.25f;
    static constexpr float kColliderRadius = 0.1f;
    static constexpr float kGravityScale = 2.5f;

    // Class-wide: while set, links switch themselves off (and the spring rope keeps its ends).
    static inline bool disableSegmentsHack = false;

    // Editor data.
    std::vector<Ref<RopeSegment>> connectedTo;  // up to two neighbours
    Vector3 offset;                             // local attachment point
    float distance = 0.5f;
    float stiffnes = 0.05f;
    float drag = 0.0f;
    float maxDistance = 0.0f;  // 0: twice `distance`, set by Init
    std::shared_ptr<Material> lineRendMaterial;

    // Run-time state.
    float distanceSqr = 0.0f;
    Ref<LineRenderer> m_lineRend;
    Ref<Rigidbody2D> m_rigidBody;
    bool hasBeenPulled = false;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    void Init();
    void Pull(int numPulls);

    Vector2 AttachPoint() const;  // in the world
    Rigidbody2D* Body() const;
};

}  // namespace tw

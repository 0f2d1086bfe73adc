#pragma once
// A rope of springs tying the two player bodies together: a chain of small bodies on the "Rope"
// layer, joined by spring joints from the first body through every link to the second, drawn as
// one line. Built before its first frame.
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace tw {

class LineRenderer;
class Rigidbody2D;
class SpringJoint2D;

class RopeController : public Behaviour {
public:
    static constexpr float kLineWidth = 0.5f;

    // Editor data.
    int numRopeSegments = 8;
    float totalRopeLength = 4.0f;
    float ropeMass = 0.1f;
    float ropeLinearDrag = 0.5f;
    float ropeFrequency = 4.0f;
    std::vector<Ref<Rigidbody2D>> players;  // the two bodies it ties

    // Run-time state.
    std::vector<Ref<GameObject>> ropeSegments;
    Ref<LineRenderer> m_lineRend;
    Ref<GameObject> ropeParent;
    bool ropeNeedsUpdate = false;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    // "Rope Segment (i)".
    static std::string SegmentName(int index);
    // The springs it made: the first body's, the second body's, then one per link from the second
    // link on.
    const std::vector<Ref<SpringJoint2D>>& springs() const { return springs_; }

private:
    SpringJoint2D* AddSpring(GameObject* on, Vector2 anchor, Rigidbody2D* to);
    std::vector<Ref<SpringJoint2D>> springs_;
    Vector3 firstEnd_, secondEnd_;  // the line's end points as last drawn
};

}  // namespace tw

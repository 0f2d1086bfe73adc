#pragma once
// A rope of pulling links (RopeSegment) between two ends, built before its first frame. Without
// ends of its own it ties the two player bodies, through the rope segments they carry.
#include <memory>
#include <vector>

#include "platform/base/vector.h"
#include "platform/scene/component.h"

namespace tw {

class Material;
class RopeSegment;

class CustomRopeSegmentSpawn : public Behaviour {
public:
    static constexpr float kStartHeight = 1.5f;
    static constexpr float kSpacing = 0.95f;

    // Editor data.
    int ropeSegments = 8;
    float ropeLength = 4.0f;
    float ropeStretchLength = 6.0f;
    float stiffness = 1.0f;
    float ropeDrag = 0.5f;
    Vector3 offSet;
    std::vector<Ref<RopeSegment>> players;  // the two ends
    std::shared_ptr<Material> LineRendererMaterial;

    // Run-time state: the links it made, first end to second.
    std::vector<Ref<RopeSegment>> ropeSegmentArr;

    void Fields(FieldVisitor& v) override;
    void Start() override;

    // The rope segments of the two player bodies: the main runner's first.
    static std::vector<Ref<RopeSegment>> PlayerEnds(Scene* scene);
};

}  // namespace tw

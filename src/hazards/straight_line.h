#pragma once
// A line drawing through the positions of the objects under a container (the container itself
// is not a point), each moved by `offset`; with `loop` the first point is repeated at the end.
// Drawn when it becomes active and, with `autoUpdate`, every frame.
#include <vector>

#include "platform/base/vector.h"
#include "platform/scene/component.h"

namespace tw {

class LineRenderer;

class StraightLine : public Behaviour {
public:
    Ref<Transform> pointContainer;  // none: its own object
    bool autoUpdate = false;
    bool loop = false;
    Vector3 offset;
    Ref<LineRenderer> lineRenderer;  // none: its own line drawing
    std::vector<Vector3> points;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
    void OnEnable() override;
    void Update() override;

    void UpdatePosition();
};

}  // namespace tw

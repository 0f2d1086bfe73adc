#pragma once
// A chain of cubic Bezier segments in the object's local 2D offsets, sampled into a polyline.
// Coin paths lay coins along it and the rolling rock follows it. Points along the curve are
// spaced evenly in sample index, not in length, and ignore the object's rotation and scale.
#include <vector>

#include "platform/base/color.h"
#include "platform/base/vector.h"
#include "platform/scene/component.h"

namespace tw {

class BezierCurve : public Behaviour {
public:
    static constexpr int kDefaultSmoothness = 15;
    static constexpr float kStep = 4.0f;  // spacing of the authoring helpers

    // Editor data.
    std::vector<Vector2> controlPoints;  // segment k runs from point k to k + 1
    std::vector<Vector2> handlerPoints;  // handles 2k and 2k + 1 shape segment k
    int smoothness = kDefaultSmoothness;  // samples per segment
    bool initialized = false;
    bool continous = true;
    Color col = Color::FromBytes(255, 69, 0);  // the gizmo colour

    // The sampled polyline, rebuilt by drawCurve.
    std::vector<Vector2> pts;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    // A world position along the curve for f in [0, 1] (clamped).
    Vector3 GetPointOnCurve(float f);
    void drawCurve();
    // Authoring: a first segment (once), one more segment, one segment less.
    void Init();
    void addControlPoint();
    void removeControlPoint();

    // The cubic Bezier point at t of the segment p0 -> p1 with handles h0, h1.
    static Vector2 PointAt(Vector2 p0, Vector2 h0, Vector2 h1, Vector2 p1, float t);

private:
    void SampleSegment(Vector2 p0, Vector2 h0, Vector2 h1, Vector2 p1);
};

}  // namespace tw

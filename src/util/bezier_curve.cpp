/*
 * Samples a chain of cubic curves into a list of points and answers position queries by
 * interpolating between those samples. Neighbouring segments share a control point, and each
 * segment owns two handler points. The editing methods keep both lists in step and resample
 * afterwards; code that changes the lists directly must call drawCurve itself, because a query
 * resamples only when the list is empty.
 */
#include "util/bezier_curve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/log.h"
#include "platform/scene/game_object.h"

namespace tw {

void BezierCurve::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("controlPoints", controlPoints);
    v("handlerPoints", handlerPoints);
    v("smoothness", smoothness);
    v("initialized", initialized);
    v("continous", continous);
    v("col", col);
}

void BezierCurve::Methods(MethodTable& m) {
    m.Add("drawCurve", &BezierCurve::drawCurve);
    m.Add("Init", &BezierCurve::Init);
    m.Add("addControlPoint", &BezierCurve::addControlPoint);
    m.Add("removeControlPoint", &BezierCurve::removeControlPoint);
}

// The four weights sum to one: t = 0 gives p0, t = 1 gives p1, and t = 0.5 weighs the points 1/8,
// 3/8, 3/8 and 1/8.
Vector2 BezierCurve::PointAt(Vector2 p0, Vector2 h0, Vector2 h1, Vector2 p1, float t) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + h0 * (3.0f * u * u * t) + h1 * (3.0f * u * t * t) + p1 * (t * t * t);
}

// Adds smoothness + 1 points for a smoothness of 1 or more. Both ends are stored, so a joint
// between segments appears twice in the list.
void BezierCurve::SampleSegment(Vector2 p0, Vector2 h0, Vector2 h1, Vector2 p1) {
    pts.push_back(p0);
    for (int i = 1; i < smoothness; ++i)
        pts.push_back(PointAt(p0, h0, h1, p1, static_cast<float>(i) / static_cast<float>(smoothness)));
    pts.push_back(p1);
}

void BezierCurve::drawCurve() {
    col = Color::FromBytes(255, 69, 0);
    pts.clear();
    const size_t n = controlPoints.size();
    if (n < 2) return;
    const size_t segments = n == 2 ? 1 : n - 1;
    for (size_t k = 0; k < segments; ++k) {
        // Segment k reads handlers 2k and 2k + 1, so segment 1 needs four of them. Segments
        // sampled before a shortage stay in the list.
        if (handlerPoints.size() < 2 * k + 2) {
            Debug::LogError("BezierCurve on '" + gameObject()->name() + "': segment " + std::to_string(k) +
                            " needs handlerPoints " + std::to_string(2 * k) + " and " + std::to_string(2 * k + 1) +
                            " but there are " + std::to_string(handlerPoints.size()) + "; the curve stops there");
            return;
        }
        SampleSegment(controlPoints[k], handlerPoints[2 * k], handlerPoints[2 * k + 1], controlPoints[k + 1]);
    }
}

Vector3 BezierCurve::GetPointOnCurve(float f) {
    if (pts.empty()) drawCurve();
    const Vector3 origin = transform()->position();
    if (pts.empty()) return origin;
    f = std::clamp(f, 0.0f, 1.0f);
    // The fraction runs over sample indexes, not distance: with 5 samples, f = 0.6 gives 2.4,
    // which is 40% of the way from sample 2 to sample 3.
    const float g = f * static_cast<float>(pts.size() - 1);
    const auto i = static_cast<size_t>(std::floor(g));
    const Vector3 a = Vector3(pts[i]) + origin;
    // At f = 1 the index is the last sample and has no successor to blend with.
    if (i + 1 >= pts.size()) return a;
    const Vector3 b = Vector3(pts[i + 1]) + origin;
    return a + (b - a) * (g - static_cast<float>(i));
}

void BezierCurve::Init() {
    // Keeps a repeated call from overwriting points that were edited since the first.
    if (initialized) return;
    initialized = true;
    smoothness = kDefaultSmoothness;
    continous = true;
    controlPoints = {{0, 0}, {kStep, 0}};
    handlerPoints = {{0, kStep}, {kStep, kStep}};
    drawCurve();
}

void BezierCurve::addControlPoint() {
    if (controlPoints.empty() || handlerPoints.empty()) {
        Debug::LogError("BezierCurve on '" + gameObject()->name() + "': addControlPoint needs a first segment (Init)");
        return;
    }
    const Vector2 c = controlPoints.back();
    const Vector2 h = handlerPoints.back();
    // Puts the new handlers on the other side of the joint from the last one, so the curve passes
    // through without a corner. After Init, with a positive kStep, the last handler is at kStep
    // and the new ones go to -kStep.
    const float y = c.y < h.y ? c.y - kStep : c.y + kStep;
    handlerPoints.push_back({c.x, y});
    controlPoints.push_back({c.x + kStep, c.y});
    handlerPoints.push_back({c.x + kStep, y});
    drawCurve();
}

void BezierCurve::removeControlPoint() {
    // The first segment always stays, since a curve needs two control points.
    if (controlPoints.size() <= 2) return;
    controlPoints.pop_back();
    handlerPoints.resize(handlerPoints.size() >= 2 ? handlerPoints.size() - 2 : 0);
    drawCurve();
}

}  // namespace tw

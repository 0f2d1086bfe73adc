/*
 * Draws lines and trails as flat ribbons turned towards the camera. Both renderers collect world
 * points, work out a width and colour for each, and pass them to EmitStrip, which builds the mesh
 * and sends it through DrawContext::Triangles. A line grades width and colour by distance along
 * it, a trail by the age of its points. LateUpdate records and expires those points; Draw only
 * reads them and adds the object's present position as the head.
 */
#include "platform/render/line_renderer.h"

#include <cmath>

#include "platform/render/shape_builder.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace tw {

// widths and colors need an entry for each point. The mesh buffers are kept per thread so that
// their storage is reused from call to call.
void EmitStrip(DrawContext& ctx, const std::vector<Vector3>& pts, const std::vector<float>& widths,
               const std::vector<Color>& colors, bool loop, int capVertices, Color tint, BlendMode blend) {
    size_t n = pts.size();
    if (n < 2) return;
    thread_local std::vector<Vector3> pos;
    thread_local std::vector<Color> col;
    thread_local std::vector<int> idx;
    pos.clear();
    col.clear();
    idx.clear();
    auto toCamera = [&](Vector3 p) {
        return ctx.orthographic ? -ctx.cameraForward : (ctx.cameraPosition - p).normalized();
    };
    // The direction across the ribbon, at right angles to both the line and the view. A line
    // running straight at the camera has none, so world up stands in.
    auto side = [&](Vector3 dir, Vector3 p) {
        Vector3 s = Vector3::Cross(dir, toCamera(p));
        float m = s.magnitude();
        return m > 1e-6f ? s / m : Vector3{0, 1, 0};
    };
    for (size_t i = 0; i < n; ++i) {
        size_t prevI = i == 0 ? (loop ? n - 1 : 0) : i - 1;
        size_t nextI = i + 1 == n ? (loop ? 0 : n - 1) : i + 1;
        Vector3 dIn = (pts[i] - pts[prevI]).normalized(), dOut = (pts[nextI] - pts[i]).normalized();
        // An open end, or a repeated point, has no direction on one side and borrows the other's.
        if (dIn.sqrMagnitude() < 1e-12f) dIn = dOut;
        if (dOut.sqrMagnitude() < 1e-12f) dOut = dIn;
        Vector3 s = side((dIn + dOut).normalized().sqrMagnitude() > 1e-12f ? (dIn + dOut).normalized() : dOut, pts[i]);
        Vector3 sSeg = side(dOut.sqrMagnitude() > 0 ? dOut : dIn, pts[i]);
        // A corner's offset is longer than half the width so that the segments keep their width:
        // at a right angle the dot product is 0.707 and the factor 1.41. The 0.35 floor limits the
        // factor at sharp corners to about 2.86.
        float miter = 1.0f / std::max(0.35f, std::fabs(Vector3::Dot(s, sSeg)));
        float half = widths[i] * 0.5f * miter;
        // One screen pixel at this depth, used for the transparent rim that softens the edge.
        float px = ctx.UnitsPerPixel(pts[i]);
        Color c = colors[i], clear = c;
        clear.a = 0;
        // Four vertices across: feather, edge, edge, feather.
        pos.push_back(pts[i] + s * (half + px));
        pos.push_back(pts[i] + s * half);
        pos.push_back(pts[i] - s * half);
        pos.push_back(pts[i] - s * (half + px));
        col.insert(col.end(), {clear, c, c, clear});
    }
    size_t segs = loop ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
        // Point i owns vertices 4i to 4i + 3; the modulo ties a loop's last segment back to point
        // 0.
        int a = static_cast<int>(i * 4), b = static_cast<int>(((i + 1) % n) * 4);
        for (int k = 0; k < 3; ++k) idx.insert(idx.end(), {a + k, b + k, a + k + 1, b + k, b + k + 1, a + k + 1});
    }
    if (!loop && capVertices > 0) {
        // Half discs at both ends.
        for (int end = 0; end < 2; ++end) {
            size_t i = end == 0 ? 0 : n - 1;
            Vector3 dir = end == 0 ? (pts[0] - pts[1]).normalized() : (pts[n - 1] - pts[n - 2]).normalized();
            Vector3 s = side(dir, pts[i]);
            float r = widths[i] * 0.5f;
            int center = static_cast<int>(pos.size());
            pos.push_back(pts[i]);
            col.push_back(colors[i]);
            int steps = capVertices + 1;
            for (int k = 0; k <= steps; ++k) {
                // The angle sweeps from one edge, out along dir, to the other edge. One cap vertex
                // makes 2 steps, 3 rim points and 2 triangles.
                float a = Mathf::PI * k / steps;
                pos.push_back(pts[i] + s * (std::cos(a) * r) + dir * (std::sin(a) * r));
                col.push_back(colors[i]);
                if (k > 0) idx.insert(idx.end(), {center, center + k, center + k + 1});
            }
        }
    }
    ctx.Triangles(pos.data(), col.data(), nullptr, pos.size(), idx.data(), idx.size(), nullptr, blend, tint);
}

void LineRenderer::SetPosition(int i, Vector3 p) {
    if (i >= 0 && i < positionCount()) positions[static_cast<size_t>(i)] = p;
}
Vector3 LineRenderer::GetPosition(int i) const {
    return i >= 0 && i < positionCount() ? positions[static_cast<size_t>(i)] : Vector3{};
}

void LineRenderer::WorldPoints(std::vector<Vector3>& out) const {
    out.resize(positions.size());
    if (useWorldSpace) {
        out = positions;
        return;
    }
    Matrix4x4 m = LocalToWorldMatrix(transform());
    for (size_t i = 0; i < positions.size(); ++i) out[i] = m.MultiplyPoint3x4(positions[i]);
}

Bounds LineRenderer::bounds() const {
    std::vector<Vector3> w;
    WorldPoints(w);
    if (w.empty()) return Bounds(transform()->position(), {0, 0, 0});
    Bounds b(w[0], {0, 0, 0});
    for (const Vector3& p : w) b.Encapsulate(p);
    float pad = std::max(startWidth, endWidth) * widthMultiplier;
    b.extents += Vector3{pad, pad, pad};
    return b;
}

void LineRenderer::Draw(DrawContext& ctx) {
    WorldPoints(world_);
    size_t n = world_.size();
    if (n < 2) return;
    widths_.resize(n);
    colors_.resize(n);
    // Distance along the line decides where the gradient and width are.
    std::vector<float> along(n, 0.0f);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vector3::Distance(world_[i], world_[i - 1]);
    // A loop counts its closing segment too: around a unit square the total is 4 and the last
    // point sits at 0.75, not 1.
    float total = loop ? along[n - 1] + Vector3::Distance(world_[n - 1], world_[0]) : along[n - 1];
    for (size_t i = 0; i < n; ++i) {
        // When all points coincide there is no length to divide by, so the index spreads t over
        // 0..1.
        float t = total > 0 ? along[i] / total : static_cast<float>(i) / (n - 1);
        widths_[i] = Mathf::Lerp(startWidth, endWidth, t) * widthMultiplier;
        colors_[i] = colorGradient.Evaluate(t);
    }
    EmitStrip(ctx, world_, widths_, colors_, loop, numCapVertices, tint(),
              blend());
}

void LineRenderer::Fields(FieldVisitor& v) {
    Drawable::Fields(v);
    v("positions", positions);
    v("useWorldSpace", useWorldSpace);
    v("loop", loop);
    v("startWidth", startWidth);
    v("endWidth", endWidth);
    v("widthMultiplier", widthMultiplier);
    v("colorGradient", colorGradient);
    v("numCapVertices", numCapVertices);
}

Vector3 TrailRenderer::GetPosition(int i) const {
    return i >= 0 && i < positionCount() ? points_[static_cast<size_t>(i)].position : Vector3{};
}

// Points are stored oldest first, so the expired ones form a prefix. They go on expiring while
// emitting is off.
void TrailRenderer::LateUpdate() {
    double now = Time::time;
    size_t dead = 0;
    while (dead < points_.size() && now - points_[dead].born > time) ++dead;
    points_.erase(points_.begin(), points_.begin() + static_cast<long>(dead));
    if (!emitting) return;
    Vector3 p = transform()->position();
    if (points_.empty() || Vector3::Distance(points_.back().position, p) >= minVertexDistance) points_.push_back({p, now});
}

Bounds TrailRenderer::bounds() const {
    Bounds b(transform()->position(), {0, 0, 0});
    for (const Point& p : points_) b.Encapsulate(p.position);
    float pad = std::max(startWidth, endWidth) * widthMultiplier;
    b.extents += Vector3{pad, pad, pad};
    return b;
}

void TrailRenderer::Draw(DrawContext& ctx) {
    world_.clear();
    std::vector<double> born;
    for (const Point& p : points_) {
        world_.push_back(p.position);
        born.push_back(p.born);
    }
    // The head follows the object between recorded points.
    Vector3 head = transform()->position();
    // The head is added for this draw only and not stored; the distance test avoids a zero-length
    // last segment.
    if (emitting && (world_.empty() || Vector3::Distance(world_.back(), head) > 1e-4f)) {
        world_.push_back(head);
        born.push_back(Time::time);
    }
    size_t n = world_.size();
    if (n < 2) return;
    widths_.resize(n);
    colors_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // 0 for a fresh point, 1 for one about to expire: with time 2, a point born 0.5 ago gives
        // 0.25 and a width a quarter of the way to endWidth.
        float age = time > 0 ? Mathf::Clamp01(static_cast<float>((Time::time - born[i]) / time)) : 1.0f;
        widths_[i] = Mathf::Lerp(startWidth, endWidth, age) * widthMultiplier;
        colors_[i] = colorGradient.Evaluate(age);
    }
    EmitStrip(ctx, world_, widths_, colors_, false, numCapVertices, tint(),
              blend());
}

void TrailRenderer::Fields(FieldVisitor& v) {
    Drawable::Fields(v);
    v("time", time);
    v("startWidth", startWidth);
    v("endWidth", endWidth);
    v("widthMultiplier", widthMultiplier);
    v("minVertexDistance", minVertexDistance);
    v("colorGradient", colorGradient);
    v("emitting", emitting);
    v("numCapVertices", numCapVertices);
}

}  // namespace tw

/*
 * Makes flat outlines and turns them into coloured world triangles. An outline comes from one of
 * the shape functions or from the caller, is put in counter-clockwise order, and goes to Emit,
 * which draws the fill, the outline ring and the feather in that order. OffsetOutline supplies the
 * shifted copies that the rings lie between, and Triangulate cuts up fills that are not convex.
 * Both depend on counter-clockwise order, since it decides which side is outside and which corners
 * bulge. Outlines are closed implicitly: the last point joins the first and is not repeated.
 */
#include "platform/render/shape_builder.h"

#include <cmath>

#include "platform/scene/transform.h"

namespace tw {

Matrix4x4 LocalToWorldMatrix(const Transform* t) {
    Matrix4x4 m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    // Each parent multiplies from the left, so a point passes through the object's own transform
    // first and the root's last. Nothing is cached; the whole chain is walked on every call.
    for (const Transform* p = t->parent(); p; p = p->parent())
        m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
    return m;
}

namespace ShapeBuilder {

void Rectangle(Vector2 c, Vector2 s, std::vector<Vector2>& out) {
    float hx = s.x * 0.5f, hy = s.y * 0.5f;
    out = {{c.x - hx, c.y - hy}, {c.x + hx, c.y - hy}, {c.x + hx, c.y + hy}, {c.x - hx, c.y + hy}};
}

void RoundedRectangle(Vector2 c, Vector2 s, float r, int seg, std::vector<Vector2>& out) {
    float hx = s.x * 0.5f, hy = s.y * 0.5f;
    // The radius cannot exceed half the shorter side, or the corner arcs would overlap: a 4 by 2
    // rectangle asked for radius 3 gets 1. A negative radius becomes 0 and yields the plain
    // rectangle.
    r = std::max(0.0f, std::min(r, std::min(hx, hy)));
    if (r <= 1e-6f) return Rectangle(c, s, out);
    out.clear();
    seg = std::max(1, seg);
    // The centres start at the bottom right and run counter-clockwise, in step with the start
    // angles below: k = 0 sweeps from -90 to 0 degrees, k = 1 from 0 to 90. Changing one order
    // without the other would cross the outline.
    const Vector2 centers[4] = {{c.x + hx - r, c.y - hy + r}, {c.x + hx - r, c.y + hy - r},
                                {c.x - hx + r, c.y + hy - r}, {c.x - hx + r, c.y - hy + r}};
    for (int k = 0; k < 4; ++k) {
        float start = -Mathf::PI / 2 + k * Mathf::PI / 2;
        // Both ends of the arc are included, giving seg + 1 points per corner; the straight sides
        // appear where one arc's last point joins the next arc's first.
        for (int i = 0; i <= seg; ++i) {
            float a = start + (Mathf::PI / 2) * i / seg;
            out.push_back({centers[k].x + std::cos(a) * r, centers[k].y + std::sin(a) * r});
        }
    }
}

void Ellipse(Vector2 c, Vector2 radii, int seg, std::vector<Vector2>& out) {
    out.clear();
    seg = std::max(3, seg);
    for (int i = 0; i < seg; ++i) {
        float a = 2 * Mathf::PI * i / seg;
        out.push_back({c.x + std::cos(a) * radii.x, c.y + std::sin(a) * radii.y});
    }
}

int SegmentsFor(float radiusPixels, int minimum, int maximum) {
    // About one segment per 5 pixels of arc.
    int n = static_cast<int>(std::ceil(2 * Mathf::PI * std::max(0.0f, radiusPixels) / 5.0f));
    // A radius of 20 pixels gives 125.7 / 5, rounded up to 26; a radius of 100 gives 126, which
    // the default maximum cuts to 96.
    return std::max(minimum, std::min(maximum, n));
}

// Shoelace sum, positive for counter-clockwise order. The unit square from (0,0) through (1,0),
// (1,1) and (0,1) adds 0 + 1 + 1 + 0, and half of that is 1.
static float SignedArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vector2& u = p[i];
        const Vector2& v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

bool MakeCounterClockwise(std::vector<Vector2>& pts) {
    float a = SignedArea(pts);
    // Empty and collinear outlines end here with their points left as they were, as no winding can
    // be told from them.
    if (std::fabs(a) < 1e-12f) return false;
    if (a < 0) std::reverse(pts.begin(), pts.end());
    return true;
}

void Triangulate(const std::vector<Vector2>& pts, std::vector<int>& out) {
    out.clear();
    size_t n = pts.size();
    if (n < 3) return;
    // Ear clipping: v holds the indices of the corners still left. Each pass finds a bulging
    // corner whose triangle contains no other remaining corner, emits that triangle and drops the
    // corner, so n points give n - 2 triangles. With clockwise input of more than three points
    // every bulging corner would look reflex.
    std::vector<int> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<int>(i);
    auto cross = [](Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    auto inside = [&](Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
        // Points on an edge count as inside, so an ear that merely touches another corner is
        // refused.
        return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
    };
    size_t guard = 0;
    while (v.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t i = 0; i < v.size(); ++i) {
            int ia = v[(i + v.size() - 1) % v.size()], ib = v[i], ic = v[(i + 1) % v.size()];
            Vector2 a = pts[ia], b = pts[ib], c = pts[ic];
            // Zero is skipped too, so a straight corner is not cut off as a triangle without area.
            if (cross(a, b, c) <= 0) continue;  // reflex corner
            bool ear = true;
            for (int k : v) {
                if (k == ia || k == ib || k == ic) continue;
                if (inside(pts[k], a, b, c)) { ear = false; break; }
            }
            if (!ear) continue;
            out.insert(out.end(), {ia, ib, ic});
            v.erase(v.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple: give up on the rest rather than loop
    }
    // The last three corners need no test. After an early stop more than three remain, and that
    // part stays unfilled.
    if (v.size() == 3) out.insert(out.end(), {v[0], v[1], v[2]});
}

void OffsetOutline(const std::vector<Vector2>& p, float d, std::vector<Vector2>& out) {
    size_t n = p.size();
    // out must be a different vector from p: the loop still reads neighbours of points it has
    // already written.
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Vector2 prev = p[(i + n - 1) % n], cur = p[i], next = p[(i + 1) % n];
        Vector2 e0 = (cur - prev).normalized(), e1 = (next - cur).normalized();
        Vector2 n0{e0.y, -e0.x}, n1{e1.y, -e1.x};  // outward for counter-clockwise outlines
        Vector2 m = (n0 + n1).normalized();
        // Where the outline folds straight back the two normals cancel and have no middle
        // direction, so one edge's normal stands in.
        if (m.sqrMagnitude() < 1e-12f) m = n1;
        float c = Vector2::Dot(m, n1);
        // Dividing by the cosine moves both edges by exactly d: at a right angle c is 0.707 and
        // the corner moves 1.41 d. The floor of 0.35 stops needle-sharp corners at about 2.86 d. A
        // negative d moves the outline inward.
        float len = d / std::max(c, 0.35f);  // miter, limited at sharp corners
        out[i] = cur + m * len;
    }
}

namespace {
void Ring(DrawContext& ctx, const Matrix4x4& m, const std::vector<Vector2>& inner, const std::vector<Vector2>& outer,
          Color innerColor, Color outerColor, Color tint, BlendMode blend) {
    size_t n = inner.size();
    thread_local std::vector<Vector3> pos;
    thread_local std::vector<Color> col;
    thread_local std::vector<int> idx;
    pos.clear();
    col.clear();
    idx.clear();
    // Inner and outer points alternate, point i sitting at 2i and 2i + 1, so both outlines must
    // have the same number of points.
    for (size_t i = 0; i < n; ++i) {
        pos.push_back(m.MultiplyPoint3x4({inner[i].x, inner[i].y, 0}));
        pos.push_back(m.MultiplyPoint3x4({outer[i].x, outer[i].y, 0}));
        col.push_back(innerColor);
        col.push_back(outerColor);
    }
    for (size_t i = 0; i < n; ++i) {
        int a = static_cast<int>(i * 2), b = static_cast<int>(((i + 1) % n) * 2);
        // Clockwise in local space, the same winding Emit gives its fills and feather.
        idx.insert(idx.end(), {a, b, a + 1, b, b + 1, a + 1});
    }
    ctx.Triangles(pos.data(), col.data(), nullptr, pos.size(), idx.data(), idx.size(), nullptr, blend, tint);
}
}  // namespace

void Emit(DrawContext& ctx, const Matrix4x4& m, const std::vector<Vector2>& outline, const Style& s, Color tint,
          BlendMode blend) {
    size_t n = outline.size();
    if (n < 3) return;
    // Kept per thread to save allocations and refilled for each batch, so their contents hold only
    // until the ctx.Triangles call returns.
    thread_local std::vector<Vector3> pos;
    thread_local std::vector<Color> col;
    thread_local std::vector<int> idx;
    thread_local std::vector<Vector2> a, b;
    if (s.fill) {
        pos.clear();
        col.clear();
        idx.clear();
        if (s.convex) {
            // The fan starts at the average of the points, which lies inside a convex outline. The
            // fill colour is sampled there and at each outline point, and blends in between, so a
            // radial gradient keeps its middle colour.
            Vector2 c{0, 0};
            for (const Vector2& p : outline) c += p;
            c = c / static_cast<float>(n);
            pos.push_back(m.MultiplyPoint3x4({c.x, c.y, 0}));
            col.push_back(s.fill(c));
            for (size_t i = 0; i < n; ++i) {
                pos.push_back(m.MultiplyPoint3x4({outline[i].x, outline[i].y, 0}));
                col.push_back(s.fill(outline[i]));
                // The centre holds index 0, hence the shift by one.
                int i1 = static_cast<int>(i) + 1, i2 = static_cast<int>((i + 1) % n) + 1;
                idx.insert(idx.end(), {0, i2, i1});
            }
        } else {
            for (const Vector2& p : outline) {
                pos.push_back(m.MultiplyPoint3x4({p.x, p.y, 0}));
                col.push_back(s.fill(p));
            }
            std::vector<int> tris;
            Triangulate(outline, tris);
            // Triangulate returns counter-clockwise triangles; swapping the last two indices
            // matches the fan's winding.
            for (size_t k = 0; k + 2 < tris.size(); k += 3) idx.insert(idx.end(), {tris[k], tris[k + 2], tris[k + 1]});
        }
        ctx.Triangles(pos.data(), col.data(), nullptr, pos.size(), idx.data(), idx.size(), nullptr, blend, tint);
    }
    const std::vector<Vector2>* edge = &outline;
    Color edgeColor{0, 0, 0, 0};
    bool haveEdge = false;
    if (s.outlineWidth > 0) {
        OffsetOutline(outline, s.outlineWidth, a);
        if (s.feather > 0 && s.fill) {
            // Soften the seam between fill and outline.
            OffsetOutline(outline, -s.feather * 0.5f, b);
            Color clearOutline = s.outlineColor;
            clearOutline.a = 0;
            Ring(ctx, m, b, outline, clearOutline, s.outlineColor, tint, blend);
        }
        Ring(ctx, m, outline, a, s.outlineColor, s.outlineColor, tint, blend);
        // The feather has to start at the outer rim of the ring, no longer at the shape itself.
        edge = &a;
        edgeColor = s.outlineColor;
        haveEdge = true;
    } else if (s.fill) {
        // The feather takes each edge point's own fill colour, faded out.
        edgeColor = Color{0, 0, 0, 0};
        haveEdge = true;
    }
    if (s.feather > 0 && haveEdge) {
        // b can be overwritten because the seam ring has already been emitted; a cannot, since
        // edge may point to it.
        OffsetOutline(*edge, s.feather, b);
        size_t k = edge->size();
        pos.clear();
        col.clear();
        idx.clear();
        for (size_t i = 0; i < k; ++i) {
            // Without an outline width, haveEdge is only true when a fill exists, so calling
            // s.fill here is valid.
            Color inner = s.outlineWidth > 0 ? edgeColor : s.fill((*edge)[i]);
            Color outer = inner;
            // Only the alpha drops, so the edge fades without shifting towards black.
            outer.a = 0;
            pos.push_back(m.MultiplyPoint3x4({(*edge)[i].x, (*edge)[i].y, 0}));
            pos.push_back(m.MultiplyPoint3x4({b[i].x, b[i].y, 0}));
            col.push_back(inner);
            col.push_back(outer);
        }
        for (size_t i = 0; i < k; ++i) {
            int p0 = static_cast<int>(i * 2), p1 = static_cast<int>(((i + 1) % k) * 2);
            idx.insert(idx.end(), {p0, p1, p0 + 1, p1, p1 + 1, p0 + 1});
        }
        // The fade works through alpha, so it blends that way whatever mode the shape itself uses.
        ctx.Triangles(pos.data(), col.data(), nullptr, pos.size(), idx.data(), idx.size(), nullptr, BlendMode::Alpha, tint);
    }
}

}  // namespace ShapeBuilder
}  // namespace tw

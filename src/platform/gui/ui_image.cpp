/*
 * Draws interface pictures by building a convex outline and handing it to the painter, whole or
 * cut to a fill amount. UiImage::Populate finds the texture, fits the rectangle, traces the shape
 * and passes it to Emit, which clips it for straight fills or builds a fan for radial ones. With a
 * visible outline the shape is emitted twice, the smaller one on top. The point lists are members
 * so their storage is reused; Emit overwrites work_, so its input must be a different list.
 * RawImage needs none of this and draws a single quad.
 */
#include "platform/gui/ui_image.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/gui_draw.h"
#include "platform/render/shape_builder.h"
#include "platform/render/texture.h"

namespace tw {

const Texture* TextureSlot::Get(const std::string& name) {
    if (name != name_) {
        // The name is stored whatever the lookup returns, so a missing texture is not searched for
        // again on every draw.
        name_ = name;
        texture_ = name.empty() ? nullptr : Texture::Find(name);
    }
    return texture_.get();
}

namespace {

// Keeps the part of a convex polygon where dot(p, n) <= limit.
void ClipHalfPlane(const std::vector<Vector2>& in, Vector2 n, float limit, std::vector<Vector2>& out) {
    out.clear();
    size_t k = in.size();
    for (size_t i = 0; i < k; ++i) {
        Vector2 a = in[i], b = in[(i + 1) % k];
        float da = Vector2::Dot(a, n) - limit, db = Vector2::Dot(b, n) - limit;
        if (da <= 0) out.push_back(a);
        // The edge crosses the limit, so the crossing point is added. With da = -1 and db = 3, t
        // is -1 / -4 = 0.25, a quarter of the way from a to b.
        if ((da < 0) != (db < 0) && da != db) {
            float t = da / (da - db);
            out.push_back(a + (b - a) * t);
        }
    }
}

// Where a ray from c (inside the convex polygon) leaves it.
Vector2 RayExit(const std::vector<Vector2>& poly, Vector2 c, Vector2 d) {
    float best = 0;
    for (size_t i = 0, k = poly.size(); i < k; ++i) {
        Vector2 a = poly[i], e = poly[(i + 1) % k] - a;
        // Solves c + d * t = a + e * s with cross products: t is the distance along the ray, s the
        // position along the edge. A zero denominator means the two are parallel.
        float den = d.x * e.y - d.y * e.x;
        if (std::fabs(den) < 1e-12f) continue;
        Vector2 ac = a - c;
        float t = (ac.x * e.y - ac.y * e.x) / den;
        float s = (ac.x * d.y - ac.y * d.x) / den;
        // The slack on s keeps a ray through a corner from slipping between two edges. If nothing
        // is hit, best stays 0 and the result is c itself.
        if (t > 0 && s >= -1e-5f && s <= 1 + 1e-5f) best = std::max(best, t);
    }
    return c + d * best;
}

// The arc of a convex outline swept from angle `start` by `sweep` radians (negative: clockwise),
// as a chain of points seen from c.
void RadialChain(const std::vector<Vector2>& poly, Vector2 c, float start, float sweep, std::vector<Vector2>& out) {
    out.clear();
    const float twoPi = 2 * Mathf::PI;
    float dir = sweep < 0 ? -1.0f : 1.0f, span = std::fabs(sweep);
    out.push_back(RayExit(poly, c, {std::cos(start), std::sin(start)}));
    std::vector<std::pair<float, Vector2>> inside;
    for (const Vector2& p : poly) {
        float a = std::atan2(p.y - c.y, p.x - c.x);
        // Measures each corner's angle from the start in the direction of the sweep, so sorting
        // gives sweep order for either direction. Clockwise from -PI/2, a corner at PI gives
        // -3PI/2, which wraps to PI/2: a quarter turn in.
        float rel = std::fmod(dir * (a - start), twoPi);
        if (rel < 0) rel += twoPi;
        // Corners at either end of the sweep are left out, because the two ray exits already
        // supply those points.
        if (rel > 1e-5f && rel < span - 1e-5f) inside.push_back({rel, p});
    }
    std::sort(inside.begin(), inside.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [rel, p] : inside) out.push_back(p);
    float end = start + sweep;
    out.push_back(RayExit(poly, c, {std::cos(end), std::sin(end)}));
}

}  // namespace

Rect UiImage::DrawRect(const Texture* tex) const {
    RectTransform* rt = RectTransformOf(gameObject());
    Rect r = rt ? rt->rect() : Rect{};
    if (!preserveAspect) return r;
    float aspect = 1.0f;
    if (tex && tex->height() > 0) aspect = static_cast<float>(tex->width()) / tex->height();
    else if (shape != ImageShape::Circle) return r;
    float w = r.width, h = r.height;
    // Only the side that is too long shrinks: 200 by 100 at aspect 1 becomes 100 by 100 around the
    // same centre.
    if (w / std::max(h, 1e-6f) > aspect) w = h * aspect;
    else h = w / aspect;
    Vector2 c = r.center();
    return {c.x - w / 2, c.y - h / 2, w, h};
}

void UiImage::ShapeOutline(const Rect& r, float ppu, std::vector<Vector2>& out) const {
    Vector2 c = r.center(), s = r.size();
    switch (shape) {
        case ImageShape::Rectangle: ShapeBuilder::Rectangle(c, s, out); break;
        case ImageShape::RoundedRectangle:
        case ImageShape::Capsule: {
            float radius = shape == ImageShape::Capsule ? std::min(s.x, s.y) * 0.5f : cornerRadius;
            // The count for a full circle of this pixel radius is shared among four corners, with
            // at least two segments each.
            int seg = std::max(2, ShapeBuilder::SegmentsFor(radius * ppu) / 4);
            ShapeBuilder::RoundedRectangle(c, s, radius, seg, out);
            break;
        }
        case ImageShape::Circle:
            ShapeBuilder::Ellipse(c, s * 0.5f, ShapeBuilder::SegmentsFor(std::max(s.x, s.y) * 0.5f * ppu, 16), out);
            break;
    }
    // Corners that meet (capsule ends) repeat a point; the soft edge needs distinct points.
    float eps = 0.01f / std::max(ppu, 1e-3f);
    size_t k = 0;
    for (size_t i = 0; i < out.size(); ++i)
        if (k == 0 || (out[i] - out[k - 1]).sqrMagnitude() > eps * eps) out[k++] = out[i];
    while (k > 1 && (out[k - 1] - out[0]).sqrMagnitude() <= eps * eps) --k;
    out.resize(k);
}

void UiImage::Emit(GuiPainter& p, const std::vector<Vector2>& outline, const Rect& r, Color color, const Texture* tex) {
    if (type != ImageType::Filled || fillAmount >= 1.0f) {
        p.ConvexPolygon(outline, color, tex, r);
        return;
    }
    float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0.0f) return;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // ClipHalfPlane keeps what lies below the limit, so filling from the far side negates
            // both normal and limit. For x from 0 to 100 and amount 0.25, the limit is -75 and x
            // >= 75 remains.
            if (fillOrigin == 1) ClipHalfPlane(outline, {-1, 0}, -(r.xMax() - amount * r.width), work_);
            else ClipHalfPlane(outline, {1, 0}, r.xMin() + amount * r.width, work_);
            p.ConvexPolygon(work_, color, tex, r);
            break;
        case FillMethod::Vertical:
            if (fillOrigin == 1) ClipHalfPlane(outline, {0, -1}, -(r.yMax() - amount * r.height), work_);
            else ClipHalfPlane(outline, {0, 1}, r.yMin() + amount * r.height, work_);
            p.ConvexPolygon(work_, color, tex, r);
            break;
        case FillMethod::Radial360: {
            static const float starts[4] = {-Mathf::PI / 2, 0, Mathf::PI / 2, Mathf::PI};
            // Clamping keeps an out-of-range origin from indexing past the table.
            float start = starts[std::clamp(fillOrigin, 0, 3)];
            // Angles grow counter-clockwise, so a clockwise fill sweeps by a negative amount.
            float sweep = amount * 2 * Mathf::PI * (fillClockwise ? -1.0f : 1.0f);
            RadialChain(outline, r.center(), start, sweep, work_);
            p.Fan(r.center(), work_, color, tex, r);
            break;
        }
    }
}

void UiImage::Populate(GuiPainter& p, Color color, Color modulate) {
    const Texture* tex = tex_.Get(texture);
    Rect r = DrawRect(tex);
    if (r.width <= 0 || r.height <= 0) return;
    ShapeOutline(r, p.pixelsPerUnit(), outer_);
    if (outlineWidth > 0 && outlineColor.a > 0) {
        // The outline colour fills the whole shape; the inset shape goes on top.
        Emit(p, outer_, r, outlineColor * modulate, nullptr);
        float w = std::min(outlineWidth, std::min(r.width, r.height) * 0.5f);
        Rect in{r.x + w, r.y + w, r.width - 2 * w, r.height - 2 * w};
        // An outline at least half as wide as the shorter side covers everything, leaving no inner
        // shape to draw.
        if (in.width <= 0 || in.height <= 0) return;
        // ShapeOutline reads the member, so it is lowered for the inset and must be restored
        // before leaving. A radius of 16 with an outline of 4 becomes 12, which keeps the band
        // even around corners.
        float keep = cornerRadius;
        cornerRadius = std::max(0.0f, cornerRadius - w);
        ShapeOutline(in, p.pixelsPerUnit(), inner_);
        cornerRadius = keep;
        Emit(p, inner_, in, color, tex);
        return;
    }
    Emit(p, outer_, r, color, tex);
}

void UiImage::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("shape", shape);
    v("cornerRadius", cornerRadius);
    v("outlineWidth", outlineWidth);
    v("outlineColor", outlineColor);
    v("texture", texture);
    v("imageType", type);  // "type" names the component in content
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillAmount", fillAmount);
    v("fillClockwise", fillClockwise);
    v("preserveAspect", preserveAspect);
}

void RawImage::Populate(GuiPainter& p, Color color, Color) {
    RectTransform* rt = RectTransformOf(gameObject());
    const Texture* tex = tex_.Get(texture);
    if (!rt) return;
    p.Quad(rt->rect(), color, tex, uvRect);
}

void RawImage::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("texture", texture);
    v("uvRect", uvRect);
}

}  // namespace tw

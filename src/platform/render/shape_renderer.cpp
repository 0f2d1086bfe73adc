/*
 * Draws one flat shape, rebuilding its geometry on every Draw. The size on screen decides how many
 * segments round parts get, BuildOutline makes the points, and the fill colours are wrapped in a
 * function that ShapeBuilder::Emit samples at the vertices. The bounds used for culling are worked
 * out separately from the shape's fields, so a new shape kind needs handling in both places.
 */
#include "platform/render/shape_renderer.h"

#include <cmath>

#include "platform/render/shape_builder.h"
#include "platform/scene/transform.h"

namespace tw {

void ShapeRenderer::BuildOutline(std::vector<Vector2>& out, int seg) const {
    switch (shape) {
        case ShapeKind::Rectangle: ShapeBuilder::Rectangle(offset, size, out); break;
        case ShapeKind::RoundedRectangle:
            // seg counts a full turn, so each corner gets a quarter: 26 segments give 6 per corner
            // and 28 points in all.
            ShapeBuilder::RoundedRectangle(offset, size, cornerRadius, std::max(2, seg / 4), out);
            break;
        case ShapeKind::Circle: ShapeBuilder::Ellipse(offset, {size.x * 0.5f, size.x * 0.5f}, seg, out); break;
        case ShapeKind::Ellipse: ShapeBuilder::Ellipse(offset, size * 0.5f, seg, out); break;
        case ShapeKind::Capsule:
            // Half the shorter side as radius makes the two short ends full half circles.
            ShapeBuilder::RoundedRectangle(offset, size, std::min(size.x, size.y) * 0.5f, std::max(3, seg / 4), out);
            break;
        case ShapeKind::Polygon:
            out.clear();
            for (const Vector2& p : points) out.push_back(p + offset);
            break;
    }
    // Polygon points may come in either winding, and a size with one negative side mirrors the
    // rectangle; Emit needs them counter-clockwise.
    ShapeBuilder::MakeCounterClockwise(out);
}

Bounds ShapeRenderer::bounds() const {
    Vector2 lo{offset.x - size.x * 0.5f, offset.y - size.y * 0.5f}, hi{offset.x + size.x * 0.5f, offset.y + size.y * 0.5f};
    if (shape == ShapeKind::Circle) {
        lo.y = offset.y - size.x * 0.5f;
        hi.y = offset.y + size.x * 0.5f;
    }
    if (shape == ShapeKind::Polygon) {
        // Starting from the first point keeps the box from stretching to the offset; a polygon
        // without points shrinks to the offset alone.
        lo = hi = points.empty() ? offset : points[0] + offset;
        for (const Vector2& p : points) {
            lo = {std::min(lo.x, p.x + offset.x), std::min(lo.y, p.y + offset.y)};
            hi = {std::max(hi.x, p.x + offset.x), std::max(hi.y, p.y + offset.y)};
        }
    }
    // The outline lies outside the shape, and the small extra keeps the box from having no extent
    // at all.
    float pad = outlineWidth + 0.01f;
    lo = lo - Vector2{pad, pad};
    hi = hi + Vector2{pad, pad};
    Matrix4x4 m = LocalToWorldMatrix(transform());
    // All four corners are transformed, since under rotation any of them can become an extreme.
    Bounds b(m.MultiplyPoint3x4({lo.x, lo.y, 0}), {0, 0, 0});
    b.Encapsulate(m.MultiplyPoint3x4({hi.x, lo.y, 0}));
    b.Encapsulate(m.MultiplyPoint3x4({lo.x, hi.y, 0}));
    b.Encapsulate(m.MultiplyPoint3x4({hi.x, hi.y, 0}));
    return b;
}

void ShapeRenderer::Draw(DrawContext& ctx) {
    Matrix4x4 m = LocalToWorldMatrix(transform());
    Vector3 center = m.MultiplyPoint3x4({offset.x, offset.y, 0});
    // Geometric mean of the world lengths of the local x and y axes: scales of 2 and 8 count as 4.
    float unitScale = std::sqrt(Vector3(m.m[0][0], m.m[1][0], m.m[2][0]).magnitude() *
                                Vector3(m.m[0][1], m.m[1][1], m.m[2][1]).magnitude());
    // An object scaled to nothing would divide by zero below.
    if (unitScale < 1e-6f) return;
    // With 0.01 world units per pixel and a scale of 2, a pixel is 0.005 local units; a circle 0.2
    // wide then has a radius of 20 pixels and gets 26 segments.
    float pixel = ctx.UnitsPerPixel(center) / unitScale;  // one pixel in local units
    float radiusPx = std::max(size.x, shape == ShapeKind::Circle ? size.x : size.y) * 0.5f / pixel;
    int seg = segments > 0 ? segments : ShapeBuilder::SegmentsFor(radiusPx, 12, 96);
    BuildOutline(outline_, seg);
    if (outline_.size() < 3) return;

    ShapeBuilder::Style st;
    if (fill) {
        // The gradient spans the box of the actual points, without the outline, so it also fits
        // polygons whose size field is not used.
        Vector2 lo = outline_[0], hi = outline_[0];
        for (const Vector2& p : outline_) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        Color a = color, b = gradientColor;
        GradientDirection dir = gradient;
        Vector2 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
        st.fill = [=](Vector2 p) {
            switch (dir) {
                // The bottom gets color and the top gradientColor. A box without height would
                // divide by zero, so it uses color throughout.
                case GradientDirection::Vertical: return Color::Lerp(a, b, hi.y > lo.y ? (p.y - lo.y) / (hi.y - lo.y) : 0);
                case GradientDirection::Horizontal: return Color::Lerp(a, b, hi.x > lo.x ? (p.x - lo.x) / (hi.x - lo.x) : 0);
                case GradientDirection::Radial: {
                    // Each axis is scaled by its own half extent, so the second colour is reached
                    // on the rim of an ellipse as well as a circle.
                    float dx = half.x > 0 ? (p.x - c.x) / half.x : 0, dy = half.y > 0 ? (p.y - c.y) / half.y : 0;
                    return Color::Lerp(a, b, std::sqrt(dx * dx + dy * dy));
                }
                default: return a;
            }
        };
    }
    st.outlineColor = outlineColor;
    st.outlineWidth = outlineWidth;
    st.feather = antiAlias ? pixel : 0.0f;
    // Polygons may be concave, where a fan from the centre could spill outside the shape.
    st.convex = shape != ShapeKind::Polygon;
    ShapeBuilder::Emit(ctx, m, outline_, st, tint());
}

void ShapeRenderer::Fields(FieldVisitor& v) {
    Drawable::Fields(v);
    v("shape", shape);
    v("size", size);
    v("offset", offset);
    v("cornerRadius", cornerRadius);
    v("points", points);
    v("fill", fill);
    v("color", color);
    v("gradient", gradient);
    v("gradientColor", gradientColor);
    v("outlineWidth", outlineWidth);
    v("outlineColor", outlineColor);
    v("antiAlias", antiAlias);
    v("segments", segments);
}

}  // namespace tw

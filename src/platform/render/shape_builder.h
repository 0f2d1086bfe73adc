#pragma once
// Building flat 2D geometry: outlines of shapes, filled with a colour or a gradient, an outline
// ring, and a one-pixel feather on the outer edges so edges come out smooth even in the
// software renderer (which draws hard-edged triangles).
#include <functional>
#include <vector>

#include "platform/base/vector.h"
#include "platform/render/draw_list.h"
#include "platform/render/matrix4x4.h"

namespace tw {

class Transform;

Matrix4x4 LocalToWorldMatrix(const Transform* t);

namespace ShapeBuilder {

// Outlines, counter-clockwise (y up), in local units.
void Rectangle(Vector2 center, Vector2 size, std::vector<Vector2>& out);
void RoundedRectangle(Vector2 center, Vector2 size, float radius, int segmentsPerCorner, std::vector<Vector2>& out);
void Ellipse(Vector2 center, Vector2 radii, int segments, std::vector<Vector2>& out);
// Segments for a round edge of this radius in pixels: smooth, never wasteful.
int SegmentsFor(float radiusPixels, int minimum = 8, int maximum = 96);
// Makes a closed outline counter-clockwise; false when it has no area.
bool MakeCounterClockwise(std::vector<Vector2>& pts);
// Triangles of a simple polygon (convex or not), indices into pts.
void Triangulate(const std::vector<Vector2>& pts, std::vector<int>& out);

struct Style {
    std::function<Color(Vector2)> fill;  // colour at a local point; empty: no fill
    Color outlineColor = Color::black();
    float outlineWidth = 0.0f;  // local units, drawn outside the outline
    float feather = 0.0f;       // local units; 0 = hard edges
    bool convex = true;         // fans from the centre; false triangulates
};

// Emits a closed outline (counter-clockwise) as world triangles through ctx.
void Emit(DrawContext& ctx, const Matrix4x4& localToWorld, const std::vector<Vector2>& outline, const Style& style,
          Color tint, BlendMode blend = BlendMode::Alpha);

// Emits a strip of quads between two offset lines, for rings and lines.
void OffsetOutline(const std::vector<Vector2>& pts, float distance, std::vector<Vector2>& out);

}  // namespace ShapeBuilder
}  // namespace tw

#pragma once
// Flat shapes in the object's xy plane: rectangle, rounded rectangle, circle, ellipse, polygon
// and capsule, with a fill colour (or a two-colour gradient), an outline, and smooth edges.
#include <vector>

#include "platform/render/drawable.h"

namespace tw {

enum class ShapeKind { Rectangle, RoundedRectangle, Circle, Ellipse, Polygon, Capsule };
TW_ENUM(ShapeKind, Rectangle, RoundedRectangle, Circle, Ellipse, Polygon, Capsule)
enum class GradientDirection { None, Vertical, Horizontal, Radial };
TW_ENUM(GradientDirection, None, Vertical, Horizontal, Radial)

class ShapeRenderer : public Drawable {
public:
    ShapeKind shape = ShapeKind::Rectangle;
    Vector2 size{1, 1};           // width and height (a circle uses the width as its diameter)
    Vector2 offset{0, 0};         // centre relative to the object
    float cornerRadius = 0.25f;   // rounded rectangle
    std::vector<Vector2> points;  // polygon outline, any winding, convex or not
    bool fill = true;
    Color color = Color::white();
    GradientDirection gradient = GradientDirection::None;
    Color gradientColor = Color::black();  // at the top, the right, or the rim
    float outlineWidth = 0.0f;             // world units, outside the shape
    Color outlineColor = Color::black();
    bool antiAlias = true;
    int segments = 0;  // round edges; 0 picks from the size on screen

    Bounds bounds() const override;
    void Draw(DrawContext& ctx) override;
    void Fields(FieldVisitor& v) override;

    // The outline in local units (counter-clockwise); the number of segments for round parts.
    void BuildOutline(std::vector<Vector2>& out, int roundSegments) const;

private:
    std::vector<Vector2> outline_;
};

}  // namespace tw

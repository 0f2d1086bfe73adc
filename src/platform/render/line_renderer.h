#pragma once
// Line drawings and trails. Both are strips of quads facing the camera, with a width that runs
// from start to end, a colour gradient along their length, and soft edges.
#include <vector>

#include "platform/anim/gradient.h"
#include "platform/render/drawable.h"

namespace tw {

// Emits a polyline strip facing the camera (world points); widths and colours per point.
void EmitStrip(DrawContext& ctx, const std::vector<Vector3>& points, const std::vector<float>& widths,
               const std::vector<Color>& colors, bool loop, int capVertices, Color tint, BlendMode blend);

class LineRenderer : public Drawable {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;  // else the points are in the object's space
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f, widthMultiplier = 1.0f;
    Gradient colorGradient;  // along the line, 0 at the first point
    int numCapVertices = 0;  // round ends when above 0

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n))); }
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& p) { positions = p; }
    // Two-colour shortcuts, as the game writes them.
    Color startColor() const { return colorGradient.Evaluate(0); }
    Color endColor() const { return colorGradient.Evaluate(1); }
    void SetColors(Color start, Color end) { colorGradient = Gradient::Between(start, end); }

    Bounds bounds() const override;
    void Draw(DrawContext& ctx) override;
    void Fields(FieldVisitor& v) override;

private:
    void WorldPoints(std::vector<Vector3>& out) const;
    std::vector<Vector3> world_;
    std::vector<float> widths_;
    std::vector<Color> colors_;
};

class TrailRenderer : public Drawable {
public:
    float time = 0.5f;               // seconds a point lives
    float startWidth = 0.3f, endWidth = 0.0f, widthMultiplier = 1.0f;
    float minVertexDistance = 0.1f;
    Gradient colorGradient;          // 0 at the head (the object), 1 at the oldest point
    bool emitting = true;
    int numCapVertices = 0;

    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const;

    void LateUpdate() override;
    Bounds bounds() const override;
    void Draw(DrawContext& ctx) override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m) { m.Add("Clear", &TrailRenderer::Clear); }

private:
    struct Point {
        Vector3 position;
        double born;
    };
    std::vector<Point> points_;  // oldest first
    std::vector<Vector3> world_;
    std::vector<float> widths_;
    std::vector<Color> colors_;
};

}  // namespace tw

#pragma once
// What drawables hand to a backend: triangles in window pixels (origin top left, as SDL wants
// them), grouped into batches that share a texture and blend mode. DrawContext projects
// world-space triangles through the camera into a DrawList.
#include <cstdint>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/rect.h"
#include "platform/render/material.h"
#include "platform/render/matrix4x4.h"

namespace tw {

class Camera;
class Texture;

struct DrawVertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

struct DrawBatch {
    const Texture* texture = nullptr;
    BlendMode blend = BlendMode::Alpha;
    uint32_t firstIndex = 0, indexCount = 0;
};

class DrawList {
public:
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    std::vector<DrawBatch> batches;

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
    // Starts (or continues) a batch; returns the index of the next vertex.
    int Begin(const Texture* texture, BlendMode blend);
    size_t triangleCount() const { return indices.size() / 3; }
};

inline uint8_t ColorByte(float c) { return static_cast<uint8_t>(Mathf::Clamp01(c) * 255.0f + 0.5f); }

class DrawContext {
public:
    DrawContext(const Camera& camera, DrawList& out, int targetHeight);

    const Camera& camera;
    DrawList& out;
    Matrix4x4 view, proj;
    Rect pixelRect;  // the camera's viewport, origin bottom left
    int targetHeight;
    bool orthographic;
    Vector3 cameraPosition, cameraForward;
    float nearPlane;

    float Depth(Vector3 world) const { return view.MultiplyPoint3x4(world).z; }
    float UnitsPerPixel(Vector3 world) const;
    // A world point in window pixels (top-left origin); z is the view depth.
    Vector3 Project(Vector3 world) const { return ProjectView(view.MultiplyPoint3x4(world)); }
    Vector3 ProjectView(Vector3 viewPoint) const;

    // World-space triangles. colors and uv may be null (white, zero). Every colour is
    // multiplied by tint. Parts in front of the near plane are clipped away.
    void Triangles(const Vector3* positions, const Color* colors, const Vector2* uv, size_t vertexCount,
                   const int* indices, size_t indexCount, const Texture* texture, BlendMode blend,
                   Color tint = Color::white());

private:
    void WrapTextureCoordinates(size_t firstIndex);
    std::vector<Vector3> viewScratch_;
    std::vector<int> remap_;
};

}  // namespace tw

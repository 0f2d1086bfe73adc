#pragma once
// A mesh built in code: vertices, optional per-vertex colours and texture coordinates, and a
// triangle list (three indices per triangle). MeshFilter holds one; MeshRenderer draws it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/rect.h"
#include "platform/base/vector.h"

namespace tw {

class Mesh {
public:
    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<int>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    void SetVertices(std::vector<Vector3> v) { vertices_ = std::move(v); ++version_; }
    void SetColors(std::vector<Color> c) { colors_ = std::move(c); ++version_; }
    void SetUVs(std::vector<Vector2> uv) { uv_ = std::move(uv); ++version_; }
    // Indices out of range are dropped when drawing (and reported once).
    void SetTriangles(std::vector<int> t) { triangles_ = std::move(t); ++version_; }
    // The same, reusing the mesh's storage (meshes rebuilt every frame).
    std::vector<Vector3>& EditVertices() { ++version_; return vertices_; }
    std::vector<Color>& EditColors() { ++version_; return colors_; }
    std::vector<Vector2>& EditUVs() { ++version_; return uv_; }
    std::vector<int>& EditTriangles() { ++version_; return triangles_; }
    void Clear();

    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    uint32_t version() const { return version_; }

    // A unit quad in the xy plane centred on the origin, uv 0..1.
    static std::shared_ptr<Mesh> Quad();

private:
    std::vector<Vector3> vertices_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
    Bounds bounds_;
    uint32_t version_ = 0;
};

}  // namespace tw
